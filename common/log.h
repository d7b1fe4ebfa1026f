// The library's one logging entry point: TeskFilelog::put(functionName, message).
#pragma once

#include <cstddef>
#include <string>

#include "paramtrans/paramtrans.h"

namespace paramtrans {

// The station's log file, relative to the current folder.
inline constexpr const char* kLogFile = "DebugMessage/Velmora.log";

// How much of an exception's text a log line keeps: the JSON library's
// messages quote what they read, which may be most of a file.
inline constexpr std::size_t kLoggedTextBytes = 1000;

// A text of at most kLoggedTextBytes bytes as it is; a longer one as its first
// kLoggedTextBytes bytes, then "... (N more bytes)" for the N bytes left out.
std::string loggedText(const char* text);

}  // namespace paramtrans
