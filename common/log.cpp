/*
 * Routes log lines given without a file to kLogFile, and bounds long text meant for them.
 */
#include "common/log.h"

#include <cstring>

void TeskFilelog::put(const std::string& functionName, const std::string& message) {
    put(paramtrans::kLogFile, functionName, message);
}

// Assignment, by copy or move, transfers nothing; the target stays as it was.
TeskFilelog& TeskFilelog::operator=(const TeskFilelog&) { return *this; }
TeskFilelog& TeskFilelog::operator=(TeskFilelog&&) { return *this; }

namespace paramtrans {

std::string loggedText(const char* text) {
    const std::size_t size = std::strlen(text);
    // Exactly kLoggedTextBytes stays whole; one byte more ends in "... (1 more bytes)".
    if (size <= kLoggedTextBytes) return text;
    return std::string(text, kLoggedTextBytes) + "... (" + std::to_string(size - kLoggedTextBytes) + " more bytes)";
}

}  // namespace paramtrans
