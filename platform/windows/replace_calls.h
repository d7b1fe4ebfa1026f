// The Win32 calls of a save that can fail in ways Wine does not show (a
// scanner's hold on the temporary file at the moment of the rename, a full
// disk while the target is extended, the load's open of a name past MAX_PATH
// that Windows parses). The load and the replace make them through these
// pointers; tests point them elsewhere and put them back.
#pragma once

#include <windows.h>

namespace paramtrans {

struct ReplaceCalls {
    BOOL(WINAPI* moveFileEx)(LPCWSTR from, LPCWSTR to, DWORD flags);
    BOOL(WINAPI* setEndOfFile)(HANDLE file);
    HANDLE(WINAPI* createFileForRead)
    (LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
     HANDLE templateFile);
};

ReplaceCalls& replaceCalls();

}  // namespace paramtrans
