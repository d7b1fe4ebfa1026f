// Reader and writer of the learn settings document "PCBLearnSettings.json".
#pragma once

#include "common/json_file.h"
#include "settings/learn_settings.h"

namespace paramtrans {

// Merges js into settings; a refused value ends the read at that key with an
// exception, what was read before it stays. Returns true otherwise.
bool parseLearnSettings(const Json& js, LearnSettings& settings);

// Empties js (null or an object) and fills it with the set values; nothing
// set leaves it null. Returns true.
bool serializeLearnSettings(const LearnSettings& settings, Json& js);

}  // namespace paramtrans
