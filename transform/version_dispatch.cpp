#include "transform/version_dispatch.h"

#include "common/log.h"
#include "common/log_messages.h"
#include "transform/layout_mappings.h"
#include "transform/mapping_support.h"
#include "userconfig/config_node.h"

namespace paramtrans {

const std::vector<UserConfigVersion> userConfigVersions = {
    {1, "Copper", importUserConfigV1},
    {2, "Paper", importUserConfigV2},
};

namespace {

constexpr const char* kImportFunction = log_text::kImportFunction;

// The layout of a lower-cased version text; null when no layout has it.
const UserConfigVersion* findLayout(const std::string& version) {
    for (const UserConfigVersion& entry : userConfigVersions) {
        const std::string name = foldAsciiLower(entry.name);
        if (name == version) return &entry;
    }
    return nullptr;
}

}  // namespace

void importUserConfigToSettings(const Json& document, InspectSettings& inspect, LearnSettings& learn) {
    const Json* version_json = findChildNode(document, "Version");
    if (version_json == nullptr || !version_json->is_string()) {
        TeskFilelog::put(kImportFunction, log_text::kVersionInvalid);
        return;
    }
    const std::string version = foldAsciiLower(version_json->get_ref<const std::string&>());
    const UserConfigVersion* layout = findLayout(version);
    if (layout == nullptr) {
        TeskFilelog::put(kImportFunction, log_text::kVersionInvalid);
        return;
    }

    // Recorded before the layout is read.
    inspect.Version = version;
    layout->import(document, inspect, learn);
    TeskFilelog::put(kImportFunction, log_text::kImported);
}

}  // namespace paramtrans
