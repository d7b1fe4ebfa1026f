#include "userconfig/config_node.h"

#include <cstddef>

#include "common/ascii_case.h"

namespace paramtrans {
namespace {

// The kind name as parseNode reads it: upper-cased byte by byte, then equal.
bool kindIs(const std::string& text, const char* upperName) {
    const std::string_view name(upperName);
    if (text.size() != name.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (upperAscii(text[i]) != name[i]) return false;
    }
    return true;
}

// The member as a description, or JSON null when it is missing.
const Json& memberOrNull(const Json& description, const char* name) {
    static const Json kNull;
    const Json* member = findChildNode(description, name);
    return member ? *member : kNull;
}

// The kind a description names by "ValueType"; DOUBLE without a string there
// and for every name that is no other kind.
NodeType kindOf(const Json& description) {
    const Json* valueType = findChildNode(description, "ValueType");
    if (!valueType || !valueType->is_string()) return NodeType::DOUBLE;
    const std::string& kind = valueType->get_ref<const std::string&>();
    if (kindIs(kind, "BOOL")) return NodeType::BOOL;
    if (kindIs(kind, "ENUM")) return NodeType::ENUM;
    if (kindIs(kind, "DOUBLE_RANGE")) return NodeType::DOUBLE_RANGE;
    if (kindIs(kind, "SECTION")) return NodeType::SECTION;
    if (kindIs(kind, "ARRAY")) return NodeType::ARRAY;
    return NodeType::DOUBLE;
}

// The empty node of a kind, not valid. Nodes are never changed once built, so
// one per kind serves every array item that can never be valid.
ConfigNodePtr emptyNode(NodeType type) {
    static const ConfigNodePtr kBool = std::make_shared<BoolNode>();
    static const ConfigNodePtr kEnum = std::make_shared<EnumNode>();
    static const ConfigNodePtr kDouble = std::make_shared<DoubleNode>();
    static const ConfigNodePtr kRange = std::make_shared<DoubleRangeNode>();
    static const ConfigNodePtr kSection = std::make_shared<SectionNode>();
    static const ConfigNodePtr kArray = std::make_shared<ArrayNode>();
    switch (type) {
        case NodeType::BOOL:
            return kBool;
        case NodeType::ENUM:
            return kEnum;
        case NodeType::DOUBLE_RANGE:
            return kRange;
        case NodeType::SECTION:
            return kSection;
        case NodeType::ARRAY:
            return kArray;
        default:
            return kDouble;
    }
}

}  // namespace

BoolNode::BoolNode() { type = NodeType::BOOL; }

BoolNode::BoolNode(const Json& description) : BoolNode() {
    const Json& v = memberOrNull(description, "Value");
    if (!v.is_boolean()) return;
    value = v.get<bool>();
    valid = true;
}

EnumNode::EnumNode() { type = NodeType::ENUM; }

EnumNode::EnumNode(const Json& description) : EnumNode() {
    const Json& v = memberOrNull(description, "Value");
    if (!v.is_string()) return;
    value = v.get_ref<const std::string&>();
    valid = true;
}

DoubleNode::DoubleNode() { type = NodeType::DOUBLE; }

DoubleNode::DoubleNode(const Json& description) : DoubleNode() {
    const Json& v = memberOrNull(description, "Value");
    if (!v.is_number()) return;
    value = toDouble(v);
    const Json& r = memberOrNull(description, "Rank");
    rank = r.is_string() ? r.get_ref<const std::string&>() : std::string("Default");
    valid = true;
}

DoubleRangeNode::DoubleRangeNode() { type = NodeType::DOUBLE_RANGE; }

DoubleRangeNode::DoubleRangeNode(const Json& description) : DoubleRangeNode() {
    const Json& v = memberOrNull(description, "Value");
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return;
    first = toDouble(v[0]);
    second = toDouble(v[1]);
    valid = true;
}

SectionNode::SectionNode() { type = NodeType::SECTION; }

SectionNode::SectionNode(const Json& description, int level) : SectionNode() {
    const Json* r = findChildNode(description, "Range");
    if (!r) return;
    parseNode(r, range, level + 1);
    const Json* v = findChildNode(description, "Value");
    if (!v) return;
    parseNode(v, value, level + 1);
    valid = true;
}

ArrayNode::ArrayNode() { type = NodeType::ARRAY; }

ArrayNode::ArrayNode(const Json& description, int level) : ArrayNode() {
    const Json* a = findChildNode(description, "Array");
    if (!a || !a->is_array()) return;
    for (const Json& element : *a) {
        // A bare value (null, a number, a text) describes no node: nothing is
        // built for it, so a hostile array of millions costs no more than the
        // document itself.
        if (!element.is_object()) continue;
        ConfigNodePtr item;
        if (findChildNode(element, "Value") || findChildNode(element, "Array")) {
            parseNode(&element, item, level + 1);
        } else {
            // Every kind needs "Value" to be valid, ARRAY needs "Array": the
            // item is the empty node of its kind, one shared by all such items.
            item = emptyNode(kindOf(element));
        }
        items.push_back(std::move(item));
    }
    valid = true;
}

const Json* findChildNode(const Json& parent, std::string_view name) {
    // A parameter written as a bare value has no members: it reads as missing.
    if (!parent.is_object()) return nullptr;
    for (auto it = parent.begin(); it != parent.end(); ++it) {
        if (!equalFoldedAscii(it.key(), name)) continue;
        const Json& value = it.value();
        return value.is_null() ? nullptr : &value;
    }
    return nullptr;
}

namespace {

// The node of the kind `description` names: read in full up to the level
// limit, an empty node of that kind beyond it.
template <class Node, class... Level>
ConfigNodePtr makeNode(const Json& description, int level, Level... childLevel) {
    if (level > kMaxNodeLevel) return std::make_shared<Node>();
    return std::make_shared<Node>(description, childLevel...);
}

}  // namespace

void parseNode(const Json* description, ConfigNodePtr& out, int level) {
    if (!description || description->is_null()) {
        out.reset();
        return;
    }
    switch (kindOf(*description)) {
        case NodeType::BOOL:
            out = makeNode<BoolNode>(*description, level);
            break;
        case NodeType::ENUM:
            out = makeNode<EnumNode>(*description, level);
            break;
        case NodeType::DOUBLE_RANGE:
            out = makeNode<DoubleRangeNode>(*description, level);
            break;
        case NodeType::SECTION:
            out = makeNode<SectionNode>(*description, level, level);
            break;
        case NodeType::ARRAY:
            out = makeNode<ArrayNode>(*description, level, level);
            break;
        default:
            out = makeNode<DoubleNode>(*description, level);
            break;
    }
}

void parseEnable(bool& enable, const Json& entry) {
    const Json* e = findChildNode(entry, "Enable");
    if (e && e->is_boolean()) enable = e->get<bool>();
}

double toDouble(const Json& value) {
    if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<double>(value.get<std::int64_t>());
    if (value.is_number_float()) return value.get<double>();
    return 0.0;
}

namespace {

template <class Node>
std::shared_ptr<Node> downcast(const ConfigNodePtr& node, NodeType type) {
    if (!node || !node->valid || node->type != type) return nullptr;
    // Nodes are always made as their concrete kind, so the type code is proof.
    return std::static_pointer_cast<Node>(node);
}

}  // namespace

std::shared_ptr<ArrayNode> asArrayNode(ConfigNodePtr node) { return downcast<ArrayNode>(node, NodeType::ARRAY); }
std::shared_ptr<BoolNode> asBoolNode(ConfigNodePtr node) { return downcast<BoolNode>(node, NodeType::BOOL); }
std::shared_ptr<DoubleNode> asDoubleNode(ConfigNodePtr node) { return downcast<DoubleNode>(node, NodeType::DOUBLE); }
std::shared_ptr<DoubleRangeNode> asDoubleRangeNode(ConfigNodePtr node) {
    return downcast<DoubleRangeNode>(node, NodeType::DOUBLE_RANGE);
}
std::shared_ptr<EnumNode> asEnumNode(ConfigNodePtr node) { return downcast<EnumNode>(node, NodeType::ENUM); }
std::shared_ptr<SectionNode> asSectionNode(ConfigNodePtr node) {
    return downcast<SectionNode>(node, NodeType::SECTION);
}

}  // namespace paramtrans
