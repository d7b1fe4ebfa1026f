// Small file helpers shared by the log stand-in and the durable replace.
#pragma once

#include <string>

namespace paramtrans {

// Writes the whole text, retrying short writes; false on the first error.
bool writeAll(int fd, const std::string& text);

}  // namespace paramtrans
