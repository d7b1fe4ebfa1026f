// A short text of a user configuration node for the tests: its kind, "!" in
// front when it is not valid (its payload is then not shown), and what a valid
// node carries, children included.
#pragma once

#include <sstream>
#include <string>

#include "userconfig/config_node.h"

namespace testsupport {

inline std::string kindName(paramtrans::NodeType type) {
    using paramtrans::NodeType;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a kind is added.
    switch (type) {
        case NodeType::BOOL:
            return "BOOL";
        case NodeType::ENUM:
            return "ENUM";
        case NodeType::DOUBLE:
            return "DOUBLE";
        case NodeType::DOUBLE_RANGE:
            return "DOUBLE_RANGE";
        case NodeType::SECTION:
            return "SECTION";
        case NodeType::ARRAY:
            return "ARRAY";
    }
    // Reached only by a value outside the named kinds; the number then still shows up in a failed
    // comparison.
    return "type " + std::to_string(static_cast<int>(type));
}

// Works depth first: a section or array calls this again for its children, while null, invalid and
// single-value nodes end the recursion. An array of 30 with rank Critical and an invalid number
// reads "ARRAY [DOUBLE 30 Critical, !DOUBLE]".
inline std::string describe(const paramtrans::ConfigNodePtr& node) {
    using namespace paramtrans;
    if (!node) return "none";
    if (!node->valid) return "!" + kindName(node->type);
    std::ostringstream out;
    out << kindName(node->type);
    // The casts below are dereferenced unchecked, so each label must use the one that belongs to
    // its type.
    switch (node->type) {
        case NodeType::BOOL:
            out << ' ' << (asBoolNode(node)->value ? "true" : "false");
            break;
        case NodeType::ENUM:
            out << ' ' << asEnumNode(node)->value;
            break;
        case NodeType::DOUBLE:
            out << ' ' << asDoubleNode(node)->value << ' ' << asDoubleNode(node)->rank;
            break;
        case NodeType::DOUBLE_RANGE:
            out << ' ' << asDoubleRangeNode(node)->first << ' ' << asDoubleRangeNode(node)->second;
            break;
        case NodeType::SECTION:
            out << " (" << describe(asSectionNode(node)->range) << "; " << describe(asSectionNode(node)->value) << ')';
            break;
        case NodeType::ARRAY: {
            out << " [";
            // Empty before the first item, so an array without items gives "ARRAY []".
            const char* sep = "";
            for (const auto& item : asArrayNode(node)->items) {
                out << sep << describe(item);
                sep = ", ";
            }
            out << ']';
            break;
        }
    }
    return out.str();
}

}  // namespace testsupport
