// The "Paper" layout (version id 2) applied to the settings objects.
#pragma once

#include "common/json_file.h"
#include "settings/inspect_settings.h"
#include "settings/learn_settings.h"
#include "userconfig/user_config_v2.h"

namespace paramtrans {

// The 66 steps, in order: switches, direct values, the merge type and the
// per-rank criteria of the inspect settings.
void mapUserConfigV2ToInspect(InspectSettings& inspect, const UserConfigV2& config);

// `General.ContourizeMiddleThreshold` into `Binarization.relativeLowThresh`.
void mapUserConfigV2ToLearn(LearnSettings& learn, const UserConfigV2& config);

// Reads the document as "Paper" and applies it to both objects.
void importUserConfigV2(const Json& document, InspectSettings& inspect, LearnSettings& learn);

}  // namespace paramtrans
