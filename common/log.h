// The library's one logging entry point: TeskFilelog::put(functionName, message).
#pragma once

#include "paramtrans/paramtrans.h"

namespace paramtrans {

// The station's log file, relative to the current folder.
inline constexpr const char* kLogFile = "DebugMessage/Velmora.log";

}  // namespace paramtrans
