/*
 * Checks how JSON descriptions become typed config nodes: finding members by name, building a
 * node, reading numbers and switches, and narrowing a node to its concrete kind. The table tests
 * parse a JSON text per row and stream it into the failure message, so a failing row can be told
 * from the others. Parsed trees are compared through describe, which writes a node and its
 * children as one line: a leading "!" stands for a node whose valid flag is off, "none" for a null
 * pointer. The tables are constant and each test builds its own nodes, so the tests can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "userconfig/config_node.h"
#include "userconfig_describe.h"

using namespace paramtrans;

namespace {

using testsupport::describe;

// Callers pass temporaries that die at the end of the calling statement, so the node can be
// inspected afterwards only because it keeps nothing pointing into the description.
ConfigNodePtr nodeOf(const Json& description) {
    ConfigNodePtr node;
    parseNode(&description, node);
    return node;
}

// Key lookup folds ASCII letters only and takes the first match in byte order
// (upper case sorts first); a parent with no members finds nothing.
struct LookupCase {
    const char* parent;
    const char* name;
    // Values in the parent texts must stay non-negative, since a negative number here means that
    // no match is expected.
    int expected;  // -1: not found
};

const LookupCase kLookupCases[] = {
    {R"({"Enable": 1, "enable": 2})", "enable", 1},
    {R"({"ENABLE": 1, "Enable": 2, "enable": 3})", "eNaBlE", 1},
    {R"({"p&g": 3})", "P&G", 3},
    {R"({"P&G ": 3})", "P&G", -1},
    {R"({" P&G": 3})", "P&G", -1},
    {R"({"\u00c9tat": 4})", "\u00e9tat", -1},
    {R"({"\u00c9tat": 4})", "\u00c9TAT", 4},
    {R"({"A": null, "a": 5})", "a", -1},
    {R"({"a": null})", "a", -1},
    {R"({})", "a", -1},
    {R"(null)", "a", -1},
    {R"([])", "a", -1},
    {R"([{"a": 1}])", "a", -1},
    {R"(7)", "a", -1},
    {R"("a")", "a", -1},
    {R"(true)", "a", -1},
};

}  // namespace

TEST(ConfigNodeLookup, FoldsAsciiLettersFirstMatchInByteOrder) {
    for (const auto& c : kLookupCases) {
        // Kept in a named variable because the pointer found below refers into it.
        const Json parent = Json::parse(c.parent);
        const Json* found = nullptr;
        EXPECT_NO_THROW(found = findChildNode(parent, c.name)) << c.parent;
        if (c.expected < 0) {
            EXPECT_EQ(found, nullptr) << c.parent << " " << c.name;
        } else {
            // ASSERT rather than EXPECT, because the next line dereferences the pointer; a failure
            // here ends the test and leaves the later rows unchecked.
            ASSERT_NE(found, nullptr) << c.parent << " " << c.name;
            EXPECT_EQ(found->get<int>(), c.expected) << c.parent << " " << c.name;
        }
    }
}

TEST(ConfigNodeLookup, PointsIntoTheParent) {
    const Json parent = Json::parse(R"({"Group": {"Entry": {"Enable": true}}})");
    const Json* group = findChildNode(parent, "group");
    ASSERT_NE(group, nullptr);
    // Equal addresses show that the result is the member itself and not a copy, so it is usable
    // only while the parent lives.
    EXPECT_EQ(group, &parent.at("Group"));
}

namespace {

// What parseNode builds from each description.
struct NodeCase {
    const char* description;
    // The kind, then the payload; a DOUBLE also shows its rank, which is "Default" when "Rank" is
    // absent or not text, while an empty text is kept and leaves a trailing blank.
    const char* expected;
};

// Names of kinds are not trimmed: "DOUBLE_RANGE " falls back to DOUBLE, whose value [1, 2] is no
// number, hence "!DOUBLE". Bare values are dropped only as array items; as a whole description or
// a section's child they give "!DOUBLE". In the nine-item array, 4, "x", the nested array and true
// vanish, and the five objects remain in order, three of them invalid: {}, the one with only a
// rank, and the one whose value is "x".
const NodeCase kNodeCases[] = {
    // The kind comes from "ValueType" in any letter case; anything else is DOUBLE.
    {R"({"Value": 5})", "DOUBLE 5 Default"},
    {R"({"ValueType": "DOUBLE", "Value": -2.5, "Rank": "critical"})", "DOUBLE -2.5 critical"},
    {R"({"valuetype": "double", "value": 1, "rank": "Cosmetic"})", "DOUBLE 1 Cosmetic"},
    {R"({"ValueType": 7, "Value": 2.5})", "DOUBLE 2.5 Default"},
    {R"({"ValueType": null, "Value": 2.5})", "DOUBLE 2.5 Default"},
    {R"({"ValueType": "BOOLEAN", "Value": true})", "!DOUBLE"},
    {R"({"ValueType": " ENUM", "Value": "High"})", "!DOUBLE"},
    {R"({"ValueType": "DOUBLE_RANGE ", "Value": [1, 2]})", "!DOUBLE"},
    {R"({"ValueType": "ARRAY", "Value": 1, "Array": null})", "!ARRAY"},
    // DOUBLE: a number only; "Rank" never spoils the node.
    {R"({"Value": "0.5"})", "!DOUBLE"},
    {R"({"Value": true})", "!DOUBLE"},
    {R"({"Value": null})", "!DOUBLE"},
    {R"({"Value": [1]})", "!DOUBLE"},
    {R"({"Value": 1, "Rank": 2})", "DOUBLE 1 Default"},
    {R"({"Value": 1, "Rank": null})", "DOUBLE 1 Default"},
    {R"({"Value": 1, "Rank": ""})", "DOUBLE 1 "},
    // BOOL and ENUM: their own JSON type only; text keeps its case.
    {R"({"ValueType": "bool", "Value": true})", "BOOL true"},
    {R"({"ValueType": "BOOL", "Value": false})", "BOOL false"},
    {R"({"ValueType": "BOOL", "Value": 1})", "!BOOL"},
    {R"({"ValueType": "Enum", "Value": "High"})", "ENUM High"},
    {R"({"ValueType": "ENUM", "Value": 3})", "!ENUM"},
    // DOUBLE_RANGE: exactly two numbers.
    {R"({"ValueType": "double_range", "Value": [1, 2]})", "DOUBLE_RANGE 1 2"},
    {R"({"ValueType": "DOUBLE_RANGE", "Value": [-0.5, 1e3]})", "DOUBLE_RANGE -0.5 1000"},
    {R"({"ValueType": "DOUBLE_RANGE", "Value": [1, 2, 3]})", "!DOUBLE_RANGE"},
    {R"({"ValueType": "DOUBLE_RANGE", "Value": [1, "2"]})", "!DOUBLE_RANGE"},
    {R"({"ValueType": "DOUBLE_RANGE", "Value": [true, 2]})", "!DOUBLE_RANGE"},
    {R"({"ValueType": "DOUBLE_RANGE", "Value": [1]})", "!DOUBLE_RANGE"},
    {R"({"ValueType": "DOUBLE_RANGE", "Value": {"0": 1, "1": 2}})", "!DOUBLE_RANGE"},
    // SECTION: both children present, whatever they are.
    {R"({"ValueType": "SECTION",
         "Range": {"ValueType": "DOUBLE_RANGE", "Value": [0, 10]},
         "Value": {"ValueType": "DOUBLE_RANGE", "Value": [1, 2]}})",
     "SECTION (DOUBLE_RANGE 0 10; DOUBLE_RANGE 1 2)"},
    {R"({"ValueType": "SECTION", "Range": {}, "Value": {}})", "SECTION (!DOUBLE; !DOUBLE)"},
    {R"({"ValueType": "SECTION", "Range": 3, "Value": [1, 2]})", "SECTION (!DOUBLE; !DOUBLE)"},
    {R"({"ValueType": "SECTION", "Range": {"Value": 1}})", "!SECTION"},
    {R"({"ValueType": "SECTION", "Range": null, "Value": {"Value": 1}})", "!SECTION"},
    {R"({"ValueType": "SECTION", "Value": {"Value": 1}})", "!SECTION"},
    // ARRAY: any JSON array; items kept in order. Nothing is built for a bare
    // value (null, a number, a text, an array); an object with neither "Value"
    // nor "Array" is an empty node of its kind, not valid.
    {R"({"ValueType": "ARRAY", "Array": []})", "ARRAY []"},
    {R"({"ValueType": "ARRAY", "Array": [null, null]})", "ARRAY []"},
    {R"({"ValueType": "ARRAY", "Array": [null, {"Value": 1}]})", "ARRAY [DOUBLE 1 Default]"},
    {R"({"ValueType": "ARRAY", "Array": [{"Value": 2, "Rank": "b"}, {}, 4, "x", [{"Value": 3}], true,
                                         {"Rank": "c"}, {"value": "x"}, {"Value": 1, "Rank": "a"}]})",
     "ARRAY [DOUBLE 2 b, !DOUBLE, !DOUBLE, !DOUBLE, DOUBLE 1 a]"},
    {R"({"ValueType": "ARRAY", "Array": [{"ValueType": "ARRAY", "ARRAY": [{"Value": 5}]}, {"Array": null}]})",
     "ARRAY [ARRAY [DOUBLE 5 Default], !DOUBLE]"},
    {R"({"ValueType": "ARRAY", "Array": [{"ValueType": "bool"}, {"ValueType": "Section", "Range": {}}, {}]})",
     "ARRAY [!BOOL, !SECTION, !DOUBLE]"},
    {R"({"ValueType": "ARRAY", "Array": [{"ValueType": "SECTION", "Range": {}, "Value": {}}]})",
     "ARRAY [SECTION (!DOUBLE; !DOUBLE)]"},
    {R"({"ValueType": "ARRAY", "Array": {"0": {"Value": 1}}})", "!ARRAY"},
    {R"({"ValueType": "ARRAY"})", "!ARRAY"},
    // A description written as a bare value has no members.
    {R"(5)", "!DOUBLE"},
    {R"("ENUM")", "!DOUBLE"},
    {R"([1, 2])", "!DOUBLE"},
    {R"(null)", "none"},
};

}  // namespace

TEST(ConfigNodeParse, BuildsTheKindTheDescriptionNames) {
    for (const auto& c : kNodeCases) {
        const Json description = Json::parse(c.description);
        ConfigNodePtr node;
        EXPECT_NO_THROW(parseNode(&description, node)) << c.description;
        // One string comparison covers kind, validity, payload and the order of children.
        EXPECT_EQ(describe(node), c.expected) << c.description;
    }
}

TEST(ConfigNodeParse, MissingDescriptionEmptiesThePointer) {
    ConfigNodePtr node = nodeOf(Json::parse(R"({"Value": 1})"));
    // The pointer must hold a node first, otherwise the check after the call would pass even if
    // parseNode left it untouched.
    ASSERT_NE(node, nullptr);
    parseNode(nullptr, node);
    EXPECT_EQ(node, nullptr);

    node = nodeOf(Json::parse(R"({"Value": 1})"));
    // A default-constructed Json holds a JSON null, which is a different input from the null
    // pointer above but must empty the node as well.
    const Json null;
    parseNode(&null, node);
    EXPECT_EQ(node, nullptr);
}

TEST(ConfigNodeParse, InvalidNodeStillKnowsItsKind) {
    // The kind is set before the payload is read: a section that stops at a
    // missing "Value" keeps the range it had already read.
    const auto node = nodeOf(Json::parse(R"({"ValueType": "SECTION", "Range": {"Value": 4}})"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->type, NodeType::SECTION);
    EXPECT_FALSE(node->valid);
    EXPECT_EQ(asSectionNode(node), nullptr);
    // The checked downcast has just refused this invalid node, so the partly read section is
    // reached by a plain cast, which is correct only if the object really is a SectionNode, as its
    // type says.
    const auto& section = static_cast<const SectionNode&>(*node);
    EXPECT_EQ(describe(section.range), "DOUBLE 4 Default");
    // A child that was never reached is a null pointer, unlike a child that was read and found
    // invalid.
    EXPECT_EQ(section.value, nullptr);
}

TEST(ConfigNodeParse, DefaultConstructedNodes) {
    const ConfigNode base;
    EXPECT_FALSE(base.valid);
    // Compared as a number: a base node starts with kind 0, whereas the concrete classes below set
    // their own kind on construction, before anything is parsed.
    EXPECT_EQ(static_cast<int>(base.type), 0);
    EXPECT_EQ(BoolNode().type, NodeType::BOOL);
    EXPECT_EQ(EnumNode().type, NodeType::ENUM);
    EXPECT_EQ(DoubleNode().type, NodeType::DOUBLE);
    EXPECT_EQ(DoubleRangeNode().type, NodeType::DOUBLE_RANGE);
    EXPECT_EQ(SectionNode().type, NodeType::SECTION);
    EXPECT_EQ(ArrayNode().type, NodeType::ARRAY);
    EXPECT_FALSE(ArrayNode().valid);
}

namespace {

// Numbers keep their value, whole ones beyond 32 bits included; anything
// that is not a number reads as 0.
struct ToDoubleCase {
    const char* value;
    double expected;
};

// The large values show up narrowing: cut to 32 bits, 4294967296 would read as 0 and 5000000000 as
// 705032704. 18446744073709551615 has no exact double; both sides round to 2^64, so exact
// comparison still works. Booleans and quoted digits are not numbers here, so true gives 0 and not
// 1.
const ToDoubleCase kToDoubleCases[] = {
    {"0", 0.0},
    {"7", 7.0},
    {"-1", -1.0},
    {"2.5", 2.5},
    {"-0.125", -0.125},
    {"1e300", 1e300},
    {"4294967295", 4294967295.0},
    {"4294967296", 4294967296.0},
    {"5000000000", 5000000000.0},
    {"-2147483649", -2147483649.0},
    {"-4294967297", -4294967297.0},
    {"18446744073709551615", 18446744073709551615.0},
    {"-9223372036854775808", -9223372036854775808.0},
    {"true", 0.0},
    {"false", 0.0},
    {"\"3\"", 0.0},
    {"null", 0.0},
    {"[1]", 0.0},
    {"{\"Value\": 1}", 0.0},
};

}  // namespace

TEST(ConfigNodeToDouble, NumbersKeepTheirValue) {
    for (const auto& c : kToDoubleCases) {
        EXPECT_EQ(toDouble(Json::parse(c.value)), c.expected) << c.value;
    }
}

// Repeats the wide values through parseNode, for a single number and for both ends of a range;
// -4294967297 cut to 32 bits would become -1.
TEST(ConfigNodeParse, WholeNumbersBeyond32BitsKeepTheirValue) {
    const auto value = asDoubleNode(nodeOf(Json::parse(R"({"Value": 4294967296})")));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->value, 4294967296.0);
    const auto range =
        asDoubleRangeNode(nodeOf(Json::parse(R"({"ValueType": "DOUBLE_RANGE", "Value": [5000000000, -4294967297]})")));
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->first, 5000000000.0);
    EXPECT_EQ(range->second, -4294967297.0);
}

namespace {

// "Enable" is taken only when it is a JSON boolean; otherwise the switch
// keeps what it held.
struct EnableCase {
    const char* entry;
    bool before;
    bool expected;
};

// The value held before is picked to expose a wrong read: {"Enable": 0} starts from true and must
// stay true, and {"Enable": null, "enable": true} starts from false because the null first match
// must not let the second one through.
const EnableCase kEnableCases[] = {
    {R"({"Enable": true})", false, true},
    {R"({"Enable": false})", true, false},
    {R"({"enable": true})", false, true},
    {R"({"Enable": false, "enable": true})", false, false},
    {R"({"Enable": null, "enable": true})", false, false},
    {R"({"Enable": 1})", false, false},
    {R"({"Enable": "true"})", false, false},
    {R"({"Enable": 0})", true, true},
    {R"({})", true, true},
    {R"(null)", false, false},
    {R"(true)", false, false},
    {R"([{"Enable": true}])", false, false},
};

}  // namespace

TEST(ConfigNodeEnable, TakesOnlyABoolean) {
    for (const auto& c : kEnableCases) {
        // A fresh switch for each row, since parseEnable writes through the reference and may
        // leave it as it was.
        bool enable = c.before;
        EXPECT_NO_THROW(parseEnable(enable, Json::parse(c.entry))) << c.entry;
        EXPECT_EQ(enable, c.expected) << c.entry;
    }
}

namespace {

using Downcast = bool (*)(const ConfigNodePtr&);

// Pairs a kind with the one downcast that should accept it; a new kind needs a row here and a text
// in both tables below.
struct DowncastCase {
    NodeType type;
    Downcast cast;
};

// The casts return pointers to different types, so each is wrapped in a captureless lambda that
// reduces it to a bool and fits one function pointer type.
const DowncastCase kDowncasts[] = {
    {NodeType::BOOL, [](const ConfigNodePtr& n) { return asBoolNode(n) != nullptr; }},
    {NodeType::ENUM, [](const ConfigNodePtr& n) { return asEnumNode(n) != nullptr; }},
    {NodeType::DOUBLE, [](const ConfigNodePtr& n) { return asDoubleNode(n) != nullptr; }},
    {NodeType::DOUBLE_RANGE, [](const ConfigNodePtr& n) { return asDoubleRangeNode(n) != nullptr; }},
    {NodeType::SECTION, [](const ConfigNodePtr& n) { return asSectionNode(n) != nullptr; }},
    {NodeType::ARRAY, [](const ConfigNodePtr& n) { return asArrayNode(n) != nullptr; }},
};

// The section is valid although both its children are invalid, because only their presence counts.
const char* const kValidOfEachKind[] = {
    R"({"ValueType": "BOOL", "Value": true})",
    R"({"ValueType": "ENUM", "Value": "Low"})",
    R"({"ValueType": "DOUBLE", "Value": 1})",
    R"({"ValueType": "DOUBLE_RANGE", "Value": [1, 2]})",
    R"({"ValueType": "SECTION", "Range": {}, "Value": {}})",
    R"({"ValueType": "ARRAY", "Array": []})",
};

// Naming a kind without any payload gives a node with that type but valid off.
const char* const kInvalidOfEachKind[] = {
    R"({"ValueType": "BOOL"})",         R"({"ValueType": "ENUM"})",    R"({"ValueType": "DOUBLE"})",
    R"({"ValueType": "DOUBLE_RANGE"})", R"({"ValueType": "SECTION"})", R"({"ValueType": "ARRAY"})",
};

}  // namespace

TEST(ConfigNodeDowncast, OnlyAValidNodeOfTheSameKind) {
    for (const char* text : kValidOfEachKind) {
        const ConfigNodePtr node = nodeOf(Json::parse(text));
        // Each valid node is tried against every cast, so an ENUM node must pass asEnumNode and be
        // refused by the other five.
        for (const auto& d : kDowncasts) EXPECT_EQ(d.cast(node), d.type == node->type) << text;
    }
    for (const char* text : kInvalidOfEachKind) {
        const ConfigNodePtr node = nodeOf(Json::parse(text));
        for (const auto& d : kDowncasts) EXPECT_FALSE(d.cast(node)) << text;
    }
    // An empty pointer is accepted as input and yields an empty result.
    for (const auto& d : kDowncasts) EXPECT_FALSE(d.cast(nullptr));
}

TEST(ConfigNodeDowncast, SharesOwnership) {
    ConfigNodePtr node = nodeOf(Json::parse(R"({"Value": 3})"));
    const auto d = asDoubleNode(node);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(static_cast<ConfigNode*>(d.get()), node.get());
    node.reset();
    EXPECT_EQ(d->value, 3.0);
    // After the reset the downcast pointer is the sole owner, so the cast shared the node's
    // ownership without leaving a further reference behind.
    EXPECT_EQ(d.use_count(), 1);
}
