// The accessors the mapping tables are written with, so each row can be
// checked against the layout and the settings line by line. Config is the
// layout struct whose user file a row reads.
#pragma once

#include "settings/inspect_settings.h"
#include "transform/mapping_rows.h"
#include "userconfig/config_node.h"

// clang-format off
// The "Enable" of the entry at path of the user file.
#define PARAMTRANS_SWITCH(Config, path) +[](const Config& c) { return c.path.enable; }
// The node at path of the user file.
#define PARAMTRANS_NODE(Config, path) +[](const Config& c) -> const ::paramtrans::ConfigNodePtr& { return c.path; }
// A field of the inspect settings.
#define PARAMTRANS_FIELD(path) +[](::paramtrans::InspectSettings& s) -> auto& { return s.path; }
// A field of the criterion of a rank.
#define PARAMTRANS_CRITERION(detector, path) \
    +[](::paramtrans::InspectSettings& s, int r) -> auto& { return s.detector.criterions[r].path; }
// A field of the first group of a criterion's list, the list cut or grown to
// exactly that one group first.
#define PARAMTRANS_FIRST_GROUP(detector, list, field) \
    +[](::paramtrans::InspectSettings& s, int r) -> auto& { \
        return ::paramtrans::rows::onlyFirstGroup(s.detector.criterions[r].list).field; \
    }
// clang-format on
