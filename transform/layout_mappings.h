// The two layouts of the user parameter file applied to the settings objects:
// "Copper" (version id 1) and "Paper" (version id 2). Each layout has its own
// table of rows; the learn step and the import are the same for both.
#pragma once

#include "common/json_file.h"
#include "settings/inspect_settings.h"
#include "settings/learn_settings.h"
#include "userconfig/user_config_v1.h"
#include "userconfig/user_config_v2.h"

namespace paramtrans {

// "Copper": the 35 rows, in order: switches, thresholds, filter values and the
// rank-0 criteria of the inspect settings.
void mapUserConfigV1ToInspect(InspectSettings& inspect, const UserConfigV1& config);
// "Paper": the 66 steps, in order: switches, direct values, the merge type and
// the per-rank criteria of the inspect settings.
void mapUserConfigV2ToInspect(InspectSettings& inspect, const UserConfigV2& config);

// `General.ContourizeMiddleThreshold` into `Binarization.relativeLowThresh`.
void mapUserConfigV1ToLearn(LearnSettings& learn, const UserConfigV1& config);
void mapUserConfigV2ToLearn(LearnSettings& learn, const UserConfigV2& config);

// Reads the document as the layout and applies it to both objects.
void importUserConfigV1(const Json& document, InspectSettings& inspect, LearnSettings& learn);
void importUserConfigV2(const Json& document, InspectSettings& inspect, LearnSettings& learn);

}  // namespace paramtrans
