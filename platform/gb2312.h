// Path texts reach the station in UTF-8 or in the system code page, GB2312;
// a file that does not open under one name is tried under the other.
#pragma once

#include <string>

namespace paramtrans {

// UTF-8 to GB2312; characters GB2312 lacks (and invalid input) are dropped.
std::string utf8ToGb2312(const char* text);
// GB2312 to UTF-8, dropping what cannot be converted.
std::string gb2312ToUtf8(const char* text);

}  // namespace paramtrans
