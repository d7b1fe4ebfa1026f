#include "platform/gb2312.h"

#include <boost/locale/encoding.hpp>

namespace paramtrans {

std::string utf8ToGb2312(const char* text) {
    return boost::locale::conv::from_utf<char>(std::string(text), "gb2312", boost::locale::conv::skip);
}

std::string gb2312ToUtf8(const char* text) {
    return boost::locale::conv::to_utf<char>(std::string(text), "gb2312", boost::locale::conv::skip);
}

}  // namespace paramtrans
