/*
 * Sends two-argument log calls to the station's log file; assigning a TeskFilelog changes nothing.
 */
#include "common/log.h"

void TeskFilelog::put(const std::string& functionName, const std::string& message) {
    put(paramtrans::kLogFile, functionName, message);
}

TeskFilelog& TeskFilelog::operator=(const TeskFilelog&) { return *this; }
TeskFilelog& TeskFilelog::operator=(TeskFilelog&&) { return *this; }
