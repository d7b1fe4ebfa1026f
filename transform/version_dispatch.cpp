/*
 * Chooses the user-file layout from the document's "Version" text and runs its importer. The text
 * is folded to lower case and looked up in the version table, and the id found selects the
 * importer; both settings objects stay untouched until an id is known.
 */
#include "transform/version_dispatch.h"

#include "common/log.h"
#include "transform/copper_mapping.h"
#include "transform/mapping_support.h"
#include "transform/paper_mapping.h"
#include "userconfig/config_node.h"

namespace paramtrans {

const std::vector<UserConfigVersion> userConfigVersions = {
    {1, "Copper"},
    {2, "Paper"},
};

namespace {

constexpr const char* kImportFunction = "importUserConfigToSettings";

// The layout id of a lower-cased version text; 0 when no layout has it.
int findLayout(const std::string& version) {
    for (const UserConfigVersion& entry : userConfigVersions) {
        // Folding the table's name as well lets "PAPER" in a document match "Paper" here and give
        // 2.
        const std::string name = foldAsciiLower(entry.name);
        if (name == version) return entry.id;
    }
    return 0;
}

}  // namespace

void importUserConfigToSettings(const Json& document, InspectSettings& inspect, LearnSettings& learn) {
    const Json* version_json = findChildNode(document, "Version");
    if (version_json == nullptr || !version_json->is_string()) {
        TeskFilelog::put(kImportFunction, "User config version is invalid.");
        return;
    }
    const std::string version = foldAsciiLower(version_json->get_ref<const std::string&>());
    const int id = findLayout(version);
    if (id == 0) {
        TeskFilelog::put(kImportFunction, "User config version is invalid.");
        return;
    }

    // Recorded before the layout is read.
    inspect.Version = version;
    // An id added to userConfigVersions needs its own case: without one nothing is imported, yet
    // the success message is still logged.
    switch (id) {
        case 1:
            importUserConfigV1(document, inspect, learn);
            break;
        case 2:
            importUserConfigV2(document, inspect, learn);
            break;
    }
    TeskFilelog::put(kImportFunction, "Import user config to inspect settings success.");
}

}  // namespace paramtrans
