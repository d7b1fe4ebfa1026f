#include "transform/layout_mappings.h"

#include "transform/mapping_support.h"

namespace paramtrans {
namespace {

template <class Config>
void mapToLearn(LearnSettings& learn, const Config& config) {
    applyContourizeMiddleThreshold(learn, config.General.ContourizeMiddleThreshold);
}

// The file read into the layout's struct, mapped onto the inspect settings,
// then onto the learn settings.
template <class Config, Config (*parse)(const Json&), void (*mapInspect)(InspectSettings&, const Config&),
          void (*mapLearn)(LearnSettings&, const Config&)>
void importLayout(const Json& document, InspectSettings& inspect, LearnSettings& learn) {
    const Config user_config = parse(document);
    mapInspect(inspect, user_config);
    mapLearn(learn, user_config);
}

}  // namespace

void mapUserConfigV1ToLearn(LearnSettings& learn, const UserConfigV1& config) { mapToLearn(learn, config); }
void mapUserConfigV2ToLearn(LearnSettings& learn, const UserConfigV2& config) { mapToLearn(learn, config); }

void importUserConfigV1(const Json& document, InspectSettings& inspect, LearnSettings& learn) {
    importLayout<UserConfigV1, parseUserConfigV1, mapUserConfigV1ToInspect, mapUserConfigV1ToLearn>(document, inspect,
                                                                                                    learn);
}
void importUserConfigV2(const Json& document, InspectSettings& inspect, LearnSettings& learn) {
    importLayout<UserConfigV2, parseUserConfigV2, mapUserConfigV2ToInspect, mapUserConfigV2ToLearn>(document, inspect,
                                                                                                    learn);
}

}  // namespace paramtrans
