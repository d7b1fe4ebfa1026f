// The Win32 calls of the replace that can fail in ways Wine does not show
// (a scanner's hold on the temporary file at the moment of the rename, a full
// disk while the target is extended). The replace makes them through these
// pointers; tests point them elsewhere and put them back.
#pragma once

#include <windows.h>

namespace paramtrans {

struct ReplaceCalls {
    BOOL(WINAPI* moveFileEx)(LPCWSTR from, LPCWSTR to, DWORD flags);
    BOOL(WINAPI* setEndOfFile)(HANDLE file);
};

ReplaceCalls& replaceCalls();

}  // namespace paramtrans
