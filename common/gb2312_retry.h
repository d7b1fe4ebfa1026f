// When a file operation tries a path's GB2312 form after its own: only after
// the first attempt failed because the name does not exist, and only under a
// form that names the same file in the other code page.
#pragma once

#include <string>

namespace paramtrans {

// True and `converted` set when every character of path converted to GB2312
// (nothing dropped) and the result differs from path. A conversion that drops
// a character names another file, so it is never tried.
bool gb2312SecondName(const char* path, std::string& converted);

}  // namespace paramtrans
