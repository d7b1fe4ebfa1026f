// Reader and writer of the inspect settings document "PCBOnlineSettings.json".
#pragma once

#include "common/json_file.h"
#include "settings/inspect_settings.h"

namespace paramtrans {

// Merges js into settings: only keys present change a field. A value a field
// refuses ends the read at that key with an exception (the JSON library's
// type error, or std::out_of_range for a number beyond the field's type);
// what was read before it stays. Returns true otherwise.
bool parseInspectSettings(const Json& js, InspectSettings& settings);

// Replaces js with the document of the set values of settings. Returns true.
bool serializeInspectSettings(const InspectSettings& settings, Json& js);

}  // namespace paramtrans
