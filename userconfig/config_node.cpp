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

// Every kind needs "Value" to be valid, ARRAY needs "Array": an element with
// neither (a bare number, a string, an empty object) never gives a valid node,
// so none is built. A hostile file of millions of such items then costs no
// more than the document itself.
bool canBeValidItem(const Json& element) {
    return element.is_object() && (findChildNode(element, "Value") || findChildNode(element, "Array"));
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
        if (!canBeValidItem(element)) continue;
        ConfigNodePtr item;
        parseNode(&element, item, level + 1);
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
    // Without a "ValueType" string the kind is DOUBLE, which no test below names.
    static const std::string kDouble = "DOUBLE";
    const Json* valueType = findChildNode(*description, "ValueType");
    const std::string& kind = valueType && valueType->is_string() ? valueType->get_ref<const std::string&>() : kDouble;

    if (kindIs(kind, "BOOL")) {
        out = makeNode<BoolNode>(*description, level);
    } else if (kindIs(kind, "ENUM")) {
        out = makeNode<EnumNode>(*description, level);
    } else if (kindIs(kind, "DOUBLE_RANGE")) {
        out = makeNode<DoubleRangeNode>(*description, level);
    } else if (kindIs(kind, "SECTION")) {
        out = makeNode<SectionNode>(*description, level, level);
    } else if (kindIs(kind, "ARRAY")) {
        out = makeNode<ArrayNode>(*description, level, level);
    } else {
        out = makeNode<DoubleNode>(*description, level);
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
