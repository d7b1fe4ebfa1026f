// The one reading procedure of both user parameter layouts. A layout is a
// description, in reading order, of its groups, each group's entries and
// direct parameters, and each entry's parameters, pointing at the members of
// the struct being filled.
#pragma once

#include <vector>

#include "userconfig/config_entries.h"

namespace paramtrans {

struct LayoutParameter {
    const char* key;
    ConfigNodePtr* node;
};

// A member of a group: an entry (its switch and parameters) or a direct
// parameter of the group (`node`).
struct LayoutMember {
    const char* key;
    ConfigEntry* entry = nullptr;
    std::vector<LayoutParameter> parameters;
    ConfigNodePtr* node = nullptr;
};

struct LayoutGroup {
    const char* key;
    std::vector<LayoutMember> members;
};

inline LayoutMember layoutEntry(const char* key, ConfigEntry& entry, std::vector<LayoutParameter> parameters = {}) {
    return LayoutMember{key, &entry, std::move(parameters), nullptr};
}

inline LayoutMember layoutParameter(const char* key, ConfigNodePtr& node) {
    return LayoutMember{key, nullptr, {}, &node};
}

// "General", the same in both layouts.
LayoutGroup generalLayout(GeneralGroup& general);

// Fills what the layout points at from the document. Whatever is missing is
// left untouched; an entry's parameters are read whatever its switch says.
void readLayout(const Json& document, const std::vector<LayoutGroup>& layout);

}  // namespace paramtrans
