// Deeply nested user parameter files: descriptions below the level limit
// become nodes that are not valid, and nothing walks the document further.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "userconfig/config_node.h"
#include "userconfig/user_config_v1.h"

using namespace paramtrans;

namespace {

std::string repeat(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// `levels` descriptions, each SECTION's "Range" one level further down; the
// last is {"Value": 1}.
std::string sectionChain(int levels) {
    return repeat(R"({"ValueType": "SECTION", "Value": {"Value": 0}, "Range": )", levels - 1) + R"({"Value": 1})" +
           repeat("}", levels - 1);
}

// `levels` descriptions, each ARRAY holding the next one; the last is {"Value": 1}.
std::string arrayChain(int levels) {
    return repeat(R"({"ValueType": "ARRAY", "Array": [)", levels - 1) + R"({"Value": 1})" + repeat("]}", levels - 1);
}

// Follows `range` from a section at level 1 down to level `level`.
ConfigNodePtr sectionAtLevel(ConfigNodePtr node, int level) {
    for (int i = 1; i < level; ++i) {
        const auto section = asSectionNode(node);
        if (!section) return nullptr;
        node = section->range;
    }
    return node;
}

ConfigNodePtr arrayAtLevel(ConfigNodePtr node, int level) {
    for (int i = 1; i < level; ++i) {
        const auto array = asArrayNode(node);
        if (!array || array->items.size() != 1) return nullptr;
        node = array->items[0];
    }
    return node;
}

ConfigNodePtr nodeOf(const std::string& text) {
    const Json description = Json::parse(text);
    ConfigNodePtr node;
    parseNode(&description, node);
    return node;
}

}  // namespace

TEST(ConfigNodeDepth, SixtyFourLevelsAreReadInFull) {
    const auto deepestSection = asDoubleNode(sectionAtLevel(nodeOf(sectionChain(64)), 64));
    ASSERT_NE(deepestSection, nullptr);
    EXPECT_EQ(deepestSection->value, 1.0);

    const auto deepestItem = asDoubleNode(arrayAtLevel(nodeOf(arrayChain(64)), 64));
    ASSERT_NE(deepestItem, nullptr);
    EXPECT_EQ(deepestItem->value, 1.0);
}

TEST(ConfigNodeDepth, TheSixtyFifthLevelIsNotValid) {
    // The section at level 64 has both children, so it is valid; the
    // children themselves lie beyond the limit.
    const auto last = asSectionNode(sectionAtLevel(nodeOf(sectionChain(65)), 64));
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->range, nullptr);
    EXPECT_EQ(last->range->type, NodeType::DOUBLE);
    EXPECT_FALSE(last->range->valid);
    ASSERT_NE(last->value, nullptr);
    EXPECT_FALSE(last->value->valid);

    // An array beyond the limit reads none of its items.
    const ConfigNodePtr beyond = arrayAtLevel(nodeOf(arrayChain(70)), 65);
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(beyond->type, NodeType::ARRAY);
    EXPECT_FALSE(beyond->valid);
    EXPECT_TRUE(static_cast<const ArrayNode&>(*beyond).items.empty());
}

class ConfigNodeDeepFile : public testsupport::InTempDir {};

TEST_F(ConfigNodeDeepFile, HundredThousandLevelsReadWithoutCrashing) {
    const int depth = 100000;
    const std::string text =
        std::string(R"({"Version": "Copper", "DRC": {"Dishdown": {"Enable": true, "Senstivety": )") +
        sectionChain(depth) + R"(}, "CosmeticIsland": {"Enable": true, "SizeAbsolute": {"Value": )" +
        repeat(R"({"a": )", depth) + "1" + repeat("}", depth) + R"(}}, "Ignored": )" + repeat("[", depth) +
        repeat("]", depth) + R"(}, "Drill": {"DetectDrillSizeRange": {"ValueType": "DOUBLE_RANGE", "Value": [)" +
        repeat("[", depth) + repeat("]", depth) + R"(, 2]}}, "Line": {"Nick&Prot": {"Enable": false, "Nick&Prot": )" +
        arrayChain(depth) + "}}}";
    testsupport::writeFile("deep.json", text);

    Json document;
    ASSERT_TRUE(loadJsonFile("deep.json", document));
    const UserConfigV1 config = parseUserConfigV1(document);

    EXPECT_TRUE(config.DRC.Dishdown.enable);
    const auto last = asSectionNode(sectionAtLevel(config.DRC.Dishdown.Senstivety, 64));
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->range, nullptr);
    EXPECT_FALSE(last->range->valid);
    EXPECT_EQ(last->range->type, NodeType::SECTION);

    EXPECT_TRUE(config.DRC.CosmeticIsland.enable);
    ASSERT_NE(config.DRC.CosmeticIsland.SizeAbsolute, nullptr);
    EXPECT_FALSE(config.DRC.CosmeticIsland.SizeAbsolute->valid);

    ASSERT_NE(config.Drill.DetectDrillSizeRange, nullptr);
    EXPECT_FALSE(config.Drill.DetectDrillSizeRange->valid);

    const ConfigNodePtr beyond = arrayAtLevel(config.Line.NickProt.NickProts, 65);
    ASSERT_NE(beyond, nullptr);
    EXPECT_FALSE(beyond->valid);
    EXPECT_TRUE(static_cast<const ArrayNode&>(*beyond).items.empty());
}
