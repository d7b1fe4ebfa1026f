/*
 * Breaks a time down into local calendar fields through localtime_s.
 */
#include "platform/local_time.h"

namespace paramtrans {

bool toLocalTime(std::time_t time, std::tm& out) { return ::localtime_s(&out, &time) == 0; }

}  // namespace paramtrans
