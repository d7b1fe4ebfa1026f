// The "Copper" layout (version id 1) applied to the settings objects.
#pragma once

#include "common/json_file.h"
#include "settings/inspect_settings.h"
#include "settings/learn_settings.h"
#include "userconfig/user_config_v1.h"

namespace paramtrans {

// The 35 rows, in order: switches, thresholds, filter values and the rank-0
// criteria of the inspect settings.
void mapUserConfigV1ToInspect(InspectSettings& inspect, const UserConfigV1& config);

// `General.ContourizeMiddleThreshold` into `Binarization.relativeLowThresh`.
void mapUserConfigV1ToLearn(LearnSettings& learn, const UserConfigV1& config);

// Reads the document as "Copper" and applies it to both objects.
void importUserConfigV1(const Json& document, InspectSettings& inspect, LearnSettings& learn);

}  // namespace paramtrans
