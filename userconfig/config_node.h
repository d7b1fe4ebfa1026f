// The typed nodes of the user parameter file. Every parameter of the file is a
// small JSON object (a node description) whose "ValueType" names its kind; the
// nodes copy what they read, so the document may go once a layout is read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/json_file.h"

namespace paramtrans {

// The kind code; the names are the "ValueType" texts.
enum class NodeType : std::int32_t {
    BOOL = 1,
    ENUM = 2,
    DOUBLE = 3,
    DOUBLE_RANGE = 4,
    SECTION = 5,
    ARRAY = 6,
};

// Descriptions nested deeper than this (the parameter itself is level 1)
// become nodes that are not valid, so a hostile file cannot exhaust the stack.
constexpr int kMaxNodeLevel = 64;

// Base of the six kinds. `valid` turns true only once the whole payload has
// been read; `type` is set by each kind before it reads anything.
struct ConfigNode {
    bool valid = false;
    NodeType type = NodeType{};
};

using ConfigNodePtr = std::shared_ptr<ConfigNode>;

// Each kind has a default constructor (a node of that kind, not valid) and
// one that reads its description. `level` is the nesting level of the
// description; the two kinds with children pass level + 1 down.
struct BoolNode : ConfigNode {
    bool value = false;

    BoolNode();
    explicit BoolNode(const Json& description);
};

struct EnumNode : ConfigNode {
    std::string value;

    EnumNode();
    explicit EnumNode(const Json& description);
};

struct DoubleNode : ConfigNode {
    double value = 0.0;
    std::string rank;

    DoubleNode();
    explicit DoubleNode(const Json& description);
};

struct DoubleRangeNode : ConfigNode {
    double first = 0.0;
    double second = 0.0;

    DoubleRangeNode();
    explicit DoubleRangeNode(const Json& description);
};

struct SectionNode : ConfigNode {
    ConfigNodePtr range;
    ConfigNodePtr value;

    SectionNode();
    explicit SectionNode(const Json& description, int level = 1);
};

struct ArrayNode : ConfigNode {
    std::vector<ConfigNodePtr> items;

    ArrayNode();
    explicit ArrayNode(const Json& description, int level = 1);
};

// The common head of every entry struct: the entry's "Enable" switch.
struct ConfigEntry {
    bool enable = false;
};

// The member of `parent` whose key equals `name` with ASCII letters folded,
// the first in the document's key order (byte order). Null when no key
// matches, when the first match holds JSON null, or when `parent` is not an
// object. The result points into `parent` and lives as long as it does.
const Json* findChildNode(const Json& parent, std::string_view name);

// Replaces `out` with the node built from `description`; empties it when the
// description is missing (null pointer or JSON null). `level` is the
// description's nesting level; beyond kMaxNodeLevel the node is made of the
// kind named but reads nothing.
void parseNode(const Json* description, ConfigNodePtr& out, int level = 1);

// Stores the entry's "Enable" into `enable` when it is a JSON boolean;
// anything else leaves the switch as it was.
void parseEnable(bool& enable, const Json& entry);

// A number as double (whole numbers exactly as far as a double holds them);
// anything that is not a number gives 0.0.
double toDouble(const Json& value);

// The node as its kind when it is non-empty, valid and of that kind; an empty
// pointer otherwise. The result shares ownership with `node`.
std::shared_ptr<ArrayNode> asArrayNode(ConfigNodePtr node);
std::shared_ptr<BoolNode> asBoolNode(ConfigNodePtr node);
std::shared_ptr<DoubleNode> asDoubleNode(ConfigNodePtr node);
std::shared_ptr<DoubleRangeNode> asDoubleRangeNode(ConfigNodePtr node);
std::shared_ptr<EnumNode> asEnumNode(ConfigNodePtr node);
std::shared_ptr<SectionNode> asSectionNode(ConfigNodePtr node);

}  // namespace paramtrans
