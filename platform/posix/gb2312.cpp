/*
 * Converts text between UTF-8 and GB2312 through Boost.Locale. Two functions drop what cannot be
 * converted, while the strict one stops there and reports false.
 */
#include "platform/gb2312.h"

#include <exception>

#include <boost/locale/encoding.hpp>

namespace paramtrans {

std::string utf8ToGb2312(const char* text) {
    return boost::locale::conv::from_utf<char>(std::string(text), "gb2312", boost::locale::conv::skip);
}

std::string gb2312ToUtf8(const char* text) {
    return boost::locale::conv::to_utf<char>(std::string(text), "gb2312", boost::locale::conv::skip);
}

// A failed conversion throws before the assignment, so out keeps its previous content.
bool utf8ToGb2312Exactly(const char* text, std::string& out) {
    try {
        out = boost::locale::conv::from_utf<char>(std::string(text), "gb2312", boost::locale::conv::stop);
        return true;
    } catch (const std::exception&) {
        // conversion_error for what GB2312 lacks, invalid_charset_error without iconv support
        return false;
    }
}

}  // namespace paramtrans
