// Path texts reach the station in UTF-8 or in the system code page, GB2312;
// a file that does not open under one name may be tried under the other
// (common/gb2312_retry.h says when).
#pragma once

#include <string>

namespace paramtrans {

// UTF-8 to GB2312; characters GB2312 lacks (and invalid input) are dropped.
std::string utf8ToGb2312(const char* text);
// GB2312 to UTF-8, dropping what cannot be converted.
std::string gb2312ToUtf8(const char* text);

// UTF-8 to GB2312 with nothing dropped: true and `out` set when every
// character converted; false when any did not (a character GB2312 lacks,
// invalid UTF-8) or the conversion is not available. Raises nothing.
// POSIX: Boost.Locale's from_utf with the `stop` method, its conversion_error
// caught; Windows: MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS) then
// WideCharToMultiByte(20936, WC_NO_BEST_FIT_CHARS) with the used-default flag
// (936 where 20936 is missing), only GB2312's assigned cells taken, and false
// under an ANSI code page other than 936, where GB2312 bytes name another file.
bool utf8ToGb2312Exactly(const char* text, std::string& out);

}  // namespace paramtrans
