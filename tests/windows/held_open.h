// Another program's handle on a file, with the sharing it grants.
#pragma once

#include <string>

#include <windows.h>

namespace testsupport {

class HeldOpen {
public:
    HeldOpen(const std::wstring& path, DWORD share)
        : h_(::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    }
    ~HeldOpen() {
        if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool isOpen() const { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

}  // namespace testsupport
