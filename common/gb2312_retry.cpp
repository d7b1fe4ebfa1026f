/*
 * Gives a path's GB2312 form for a second try, changing the caller's string only on success.
 */
#include "common/gb2312_retry.h"

#include <cstring>

#include "platform/gb2312.h"

namespace paramtrans {

bool gb2312SecondName(const char* path, std::string& converted) {
    std::string out;
    if (!utf8ToGb2312Exactly(path, out) || std::strcmp(out.c_str(), path) == 0) return false;
    converted.swap(out);
    return true;
}

}  // namespace paramtrans
