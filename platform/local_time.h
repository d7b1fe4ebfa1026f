// Local-time conversion, which the runtimes spell differently.
#pragma once

#include <ctime>

namespace paramtrans {

// False when the time cannot be converted.
bool toLocalTime(std::time_t time, std::tm& out);

}  // namespace paramtrans
