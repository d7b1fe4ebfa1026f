// Text conversions the Windows sources share: narrow path texts are in the
// process's ANSI code page, as the runtime's file streams take them.
#pragma once

#include <string>

namespace paramtrans {

// Narrow text in code page `codePage` to UTF-16; bytes the code page does not
// map become what the system puts in their place, as the ANSI file calls do.
std::wstring toWide(const std::string& text, unsigned codePage);
// A narrow path text as the file calls take it.
std::wstring widePath(const std::string& nativePath);
// The full form of a path, made absolute against the current folder; a "\\?\"
// path stays as it is.
std::wstring fullPath(const std::wstring& path);
// A full path in the form Windows does not parse ("\\?\", "\\?\UNC\"), which
// it does not hold to MAX_PATH.
std::wstring unparsedForm(const std::wstring& full);
// The one name every open of a settings file uses, the status query, the read
// and the replace alike: the unparsed form of its full path, so that a file
// the replace can reach past MAX_PATH is the file the load reads.
std::wstring openName(const std::string& nativePath);
// The text of a Win32 error code, without the final line end.
std::string errorText(unsigned long code);

}  // namespace paramtrans
