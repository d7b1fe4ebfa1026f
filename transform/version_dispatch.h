// The "Version" of the user parameter file: which layout it is written in.
#pragma once

#include <string>
#include <vector>

#include "common/json_file.h"
#include "settings/inspect_settings.h"
#include "settings/learn_settings.h"

namespace paramtrans {

struct UserConfigVersion {
    int id;
    std::string name;
    // Reads the document in this layout and applies it to both objects.
    void (*import)(const Json& document, InspectSettings& inspect, LearnSettings& learn);
};

// {1, "Copper"}, {2, "Paper"}, each with its import; never changed after the
// library is loaded. A layout is one line here.
extern const std::vector<UserConfigVersion> userConfigVersions;

// Checks "Version", stores it lower-cased in `inspect.Version` and applies
// the layout's parameters to both objects; logs the outcome. An unknown or
// missing version changes nothing.
void importUserConfigToSettings(const Json& document, InspectSettings& inspect, LearnSettings& learn);

}  // namespace paramtrans
