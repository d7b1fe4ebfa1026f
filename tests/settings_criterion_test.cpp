/*
 * Checks how the criterion records of the settings turn into JSON and back. A record is built with
 * its defaults, parse_criterion() merges a JSON value into it, and the overloaded written()
 * helpers serialise it again so that whole records can be compared as documents. Merging changes
 * only what the document names, while a non-empty list replaces the old one. Type errors leave the
 * record partly merged, so the tests also pin down the order in which keys are read.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "settings/criterion_records.h"

using namespace paramtrans;

namespace {

double widened(float v) { return static_cast<double>(v); }

// The overloads share one name so that templates such as expectMergeLeavesDefault() find the right
// writer from the record's type.
Json written(const LineCriterion& c) {
    Json node;
    serialize_line_criterion(c, node);
    return node;
}
Json written(const CircleCriterion& c) {
    Json node;
    serialize_circle_criterion(c, node);
    return node;
}
Json written(const RectangleCriterion& c) {
    Json node;
    serialize_rectangle_criterion(c, node);
    return node;
}
Json written(const TopologyCriterion& c) {
    Json node;
    serialize_topology_criterion(c, node);
    return node;
}
Json written(const PolygonCriterion& c) {
    Json node;
    serialize_polygon_criterion(c, node);
    return node;
}
Json written(const SpacingCriterion& c) {
    Json node;
    serialize_spacing_criterion(c, node);
    return node;
}
Json written(const AnomalyColorCriterion& c) {
    Json node;
    serialize_anomaly_color_criterion(c, node);
    return node;
}

// The nick/prot and size groups every new line, circle and rectangle criterion starts with.
Json nickProtStartGroups() {
    return Json::array({
        Json::object({{"begin", 0.0}, {"end", widened(0.1f)}, {"disAbsolute", widened(0.03f)}, {"disRatio", 0.25}}),
        Json::object({{"begin", widened(0.1f)},
                      {"end", widened(0.6f)},
                      {"disAbsolute", widened(0.03f)},
                      {"disRatio", widened(0.2f)}}),
    });
}
// The key is a parameter because a line criterion names its minimum-size ratio differently from
// the other size lists.
Json sizeStartGroups(const char* ratioKey) {
    return Json::array({
        Json::object({{"begin", 0.0}, {"end", widened(0.1f)}, {ratioKey, widened(0.3f)}}),
        Json::object({{"begin", widened(0.1f)}, {"end", widened(0.6f)}, {ratioKey, widened(0.2f)}}),
    });
}

// Works with the group type of any list that has these fields. The floats are compared exactly,
// which holds because parsed and default values end up as the same float as the literal. The
// length and area values must be unset, as no default supplies them.
template <class Group>
void expectGroup(const Group& g, float begin, float end, float disAbsolute, float disRatio) {
    EXPECT_TRUE(g.begin.has && g.end.has && g.disAbsolute.has && g.disRatio.has);
    EXPECT_EQ(g.begin.value, begin);
    EXPECT_EQ(g.end.value, end);
    EXPECT_EQ(g.disAbsolute.value, disAbsolute);
    EXPECT_EQ(g.disRatio.value, disRatio);
    EXPECT_FALSE(g.length.has);
    EXPECT_FALSE(g.area.has);
}

// Both records are compared in written form, so one check covers all the keys the writer knows;
// the input text is printed on failure to tell the looped cases apart.
template <class Criterion>
void expectMergeLeavesDefault(const char* text) {
    Criterion c;
    parse_criterion(Json::parse(text), c);
    EXPECT_EQ(written(c), written(Criterion())) << text;
}

}  // namespace

// What a new record writes: its start groups and set defaults, floats widened.
TEST(CriterionRecords, DefaultRecordsAsWritten) {
    // The dumped texts are compared instead of the Json values, because the library treats 80 and
    // 80.0 as equal while the text shows the difference.
    EXPECT_EQ(dumpJsonText(written(LineCriterion())),
              dumpJsonText(Json::object({{"nick", nickProtStartGroups()},
                                         {"prot", nickProtStartGroups()},
                                         {"minSize", sizeStartGroups("sizeRatio")},
                                         {"maxSize", sizeStartGroups("ratio")},
                                         {"minSizeAbsolute", widened(0.05f)}})));
    EXPECT_EQ(dumpJsonText(written(CircleCriterion())),
              dumpJsonText(Json::object({{"nick", nickProtStartGroups()},
                                         {"prot", nickProtStartGroups()},
                                         {"minSize", sizeStartGroups("ratio")},
                                         {"maxSize", sizeStartGroups("ratio")}})));
    EXPECT_EQ(dumpJsonText(written(RectangleCriterion())),
              dumpJsonText(Json::object({{"nick", nickProtStartGroups()}, {"prot", nickProtStartGroups()}})));

    const Json limit = Json::object({{"size", widened(0.01f)}, {"area", widened(2.5e-05f)}});
    EXPECT_EQ(dumpJsonText(written(TopologyCriterion())),
              dumpJsonText(Json::object({{"island", limit}, {"pinhole", limit}})));

    EXPECT_EQ(dumpJsonText(written(PolygonCriterion())),
              dumpJsonText(Json::object({{"highFreqNick", {{"dis", widened(0.02f)}}},
                                         {"highFreqProt", {{"dis", widened(0.02f)}}},
                                         {"lowFreqNick", {{"dis", widened(0.04f)}}},
                                         {"lowFreqProt", {{"dis", widened(0.04f)}}},
                                         {"etchTolerance", widened(0.02f)}})));
    EXPECT_EQ(dumpJsonText(written(SpacingCriterion())), dumpJsonText(Json::object({{"distance", widened(0.53f)}})));

    // "threshold" is an integer, with no fraction part in the file.
    const std::string color = dumpJsonText(written(AnomalyColorCriterion()));
    const Json colorLimit = Json::object({{"threshold", 80}, {"size", widened(0.01f)}, {"area", widened(2.5e-05f)}});
    EXPECT_EQ(color, dumpJsonText(Json::object({{"conductor", colorLimit}, {"laminate", colorLimit}})));
    // The line break right after 80 proves that neither ".0" nor another key follows the number.
    EXPECT_NE(color.find("\"threshold\": 80\n"), std::string::npos);
    EXPECT_NE(color.find("0.009999999776482582"), std::string::npos);
}

TEST(CriterionRecords, WidenedFloatReadsBackAsTheSameFloat) {
    LineCriterion c;
    // The record already holds the defaults, so the exact comparison shows that narrowing the
    // stored double gives 0.03f again and does not drift by a rounding step.
    parse_criterion(written(LineCriterion()), c);
    EXPECT_EQ(c.nick[0].disAbsolute.value, 0.03f);
    EXPECT_EQ(dumpJsonText(written(c)), dumpJsonText(written(LineCriterion())));
    // The long form must survive a second pass: a value shortened to 0.03 on the way would change
    // the file with each load and save.
    EXPECT_NE(dumpJsonText(written(c)).find("0.029999999329447746"), std::string::npos);
}

// A value that is no object, and a list given as an empty array, change nothing.
TEST(CriterionRecords, ValuesThatChangeNothing) {
    for (const char* text : {"{}", "null", "5", "[1, 2]", R"({"nick": []})", R"({"nick": 3})", R"({"nick": {}})",
                             R"({"minSize": "x"})", R"({"unknown": "x"})"}) {
        expectMergeLeavesDefault<LineCriterion>(text);
        expectMergeLeavesDefault<CircleCriterion>(text);
    }
    for (const char* text : {"{}", R"({"island": 3})", R"({"island": [1]})", R"({"Island": {"size": 5}})"}) {
        expectMergeLeavesDefault<TopologyCriterion>(text);
    }
}

// A non-empty array replaces the list; each element starts from its group type's defaults.
TEST(CriterionRecords, ListRebuiltFromArray) {
    LineCriterion line;
    // The empty object gives one group with the group type's range of 0 to 10. The two start
    // groups of a new record are gone, so their narrower ranges must not be expected after a list
    // has been given.
    parse_criterion(Json::parse(R"({"nick": [{}]})"), line);
    ASSERT_EQ(line.nick.size(), 1u);
    expectGroup(line.nick[0], 0.0f, 10.0f, 0.03f, 0.2f);
    // A list whose key is absent keeps its two start groups.
    EXPECT_EQ(line.prot.size(), 2u);

    CircleCriterion circle;
    parse_criterion(Json::parse(R"({"prot": [{}]})"), circle);
    ASSERT_EQ(circle.prot.size(), 1u);
    // The default distances depend on the group type: 3.0 and 0.33 here, against 0.03 and 0.2 for
    // a line.
    expectGroup(circle.prot[0], 0.0f, 10.0f, 3.0f, 0.33f);

    RectangleCriterion rectangle;
    // The element 7 is no object, yet it still yields a group with defaults. The list therefore
    // keeps the length of the array, and the second element stays at index 1.
    parse_criterion(Json::parse(R"({"nick": [7, {"begin": 0.5, "length": 2}]})"), rectangle);
    ASSERT_EQ(rectangle.nick.size(), 2u);
    expectGroup(rectangle.nick[0], 0.0f, 10.0f, 3.0f, 0.33f);
    EXPECT_EQ(rectangle.nick[1].begin.value, 0.5f);
    EXPECT_EQ(rectangle.nick[1].end.value, 10.0f);
    EXPECT_TRUE(rectangle.nick[1].length.has);
    EXPECT_EQ(rectangle.nick[1].length.value, 2.0f);
    EXPECT_FALSE(rectangle.nick[1].area.has);
}

// A line criterion's minimum-size ratio lives under "sizeRatio", its maximum-size
// ratio under "ratio"; a circle criterion uses "ratio" for both.
TEST(CriterionRecords, SizeRatioKeys) {
    struct Case {
        const char* text;
        float lineMin, lineMax, circleMin, circleMax;
    };
    // In the first case the line criterion finds no "sizeRatio" in its minimum-size element and
    // falls back to the group default 0.33, while "ratio" gives 0.5 for its maximum size. The
    // second case swaps the keys, and the circle criterion then finds neither of its ratios.
    const Case cases[] = {
        {R"({"minSize": [{"ratio": 0.5}], "maxSize": [{"ratio": 0.5}]})", 0.33f, 0.5f, 0.5f, 0.5f},
        {R"({"minSize": [{"sizeRatio": 0.5}], "maxSize": [{"sizeRatio": 0.5}]})", 0.5f, 0.33f, 0.33f, 0.33f},
    };
    for (const auto& c : cases) {
        LineCriterion line;
        CircleCriterion circle;
        parse_criterion(Json::parse(c.text), line);
        parse_criterion(Json::parse(c.text), circle);
        EXPECT_EQ(line.minSize.at(0).ratio.value, c.lineMin) << c.text;
        EXPECT_EQ(line.maxSize.at(0).ratio.value, c.lineMax) << c.text;
        EXPECT_EQ(circle.minSize.at(0).ratio.value, c.circleMin) << c.text;
        EXPECT_EQ(circle.maxSize.at(0).ratio.value, c.circleMax) << c.text;
    }
}

TEST(CriterionRecords, SubRecordKeysMergeOneByOne) {
    TopologyCriterion topology;
    // Within a sub-record an absent key keeps its default, so "size" alone leaves the area at
    // 2.5e-05. A boolean is accepted for a float: true becomes 1.0.
    parse_criterion(Json::parse(R"({"island": {"size": 2}, "pinhole": {"area": true}})"), topology);
    EXPECT_EQ(topology.island.size.value, 2.0f);
    EXPECT_EQ(topology.island.area.value, 2.5e-05f);
    EXPECT_EQ(topology.pinhole.size.value, 0.01f);
    EXPECT_EQ(topology.pinhole.area.value, 1.0f);

    PolygonCriterion polygon;
    // Setting the length does not clear the distance: the two are independent optional values, and
    // the default 0.04 stays beside the new 0.25.
    parse_criterion(Json::parse(R"({"lowFreqProt": {"length": 0.25}, "etchTolerance": 1})"), polygon);
    EXPECT_TRUE(polygon.lowFreqProt.length.has);
    EXPECT_EQ(polygon.lowFreqProt.length.value, 0.25f);
    EXPECT_EQ(polygon.lowFreqProt.dis.value, 0.04f);
    EXPECT_EQ(polygon.etchTolerance.value, 1.0f);

    SpacingCriterion spacing;
    parse_criterion(Json::parse(R"({"distance": 1})"), spacing);
    EXPECT_EQ(spacing.distance.value, 1.0f);
}

TEST(CriterionRecords, ThresholdIsAnInteger) {
    struct Case {
        const char* text;
        int threshold;
    };
    // Fractions are cut towards zero, so 80.9 gives 80 and -3.7 gives -3, not -4. Booleans count
    // as 1 and 0.
    for (const Case& c : {Case{"80.9", 80}, Case{"-3.7", -3}, Case{"true", 1}, Case{"false", 0}, Case{"12", 12}}) {
        AnomalyColorCriterion color;
        // The case text is spliced in without quotes, so it reaches the parser as a JSON number or
        // boolean.
        parse_criterion(Json::parse(std::string(R"({"laminate": {"threshold": )") + c.text + "}}"), color);
        EXPECT_EQ(color.laminate.threshold.value, c.threshold) << c.text;
        EXPECT_EQ(color.conductor.threshold.value, 80);
    }
}

// A refused value throws at its key: what came before it stays, the group being
// read is lost, and nothing after it is read.
TEST(CriterionRecords, TypeErrorStopsTheMerge) {
    LineCriterion line;
    // The first element is complete and stays. The second has its begin accepted, then "x" throws
    // before the group joins the list. The third element, "prot" and "minSizeAbsolute" are never
    // reached.
    const Json js = Json::parse(R"({
        "nick": [{"begin": 0.5}, {"begin": 0.25, "disRatio": "x"}, {}],
        "prot": [{}], "minSizeAbsolute": 0.5})");
    try {
        parse_criterion(js, line);
        FAIL() << "no error";
    } catch (const Json::type_error& e) {
        EXPECT_STREQ(e.what(), "[json.exception.type_error.302] type must be number, but is string");
    }
    // One group, not three: the two start groups are dropped before the array's elements are read,
    // so an error cannot bring them back.
    ASSERT_EQ(line.nick.size(), 1u);
    EXPECT_EQ(line.nick[0].begin.value, 0.5f);
    EXPECT_EQ(line.prot.size(), 2u);
    EXPECT_EQ(line.minSizeAbsolute.value, 0.05f);

    struct Case {
        const char* text;
        const char* error;
    };
    // A null record changes nothing, but a null number inside a record is an error.
    const Case cases[] = {
        {R"({"distance": null})", "[json.exception.type_error.302] type must be number, but is null"},
        {R"({"distance": [1]})", "[json.exception.type_error.302] type must be number, but is array"},
        {R"({"distance": {"a": 1}})", "[json.exception.type_error.302] type must be number, but is object"},
    };
    for (const auto& c : cases) {
        SpacingCriterion spacing;
        try {
            parse_criterion(Json::parse(c.text), spacing);
            // ADD_FAILURE() lets the loop go on with the remaining cases, whereas FAIL() would
            // leave the test.
            ADD_FAILURE() << c.text;
        } catch (const Json::type_error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        EXPECT_EQ(spacing.distance.value, 0.53f);
    }

    AnomalyColorCriterion color;
    // Digits inside a string are not converted to a number.
    EXPECT_THROW(parse_criterion(Json::parse(R"({"conductor": {"threshold": "80"}})"), color), Json::type_error);
}

// An emptied list writes no key; a record left with nothing is written as null,
// and a group with nothing set as a null element; both load back as defaults.
TEST(CriterionRecords, EmptyListsAndUnsetGroups) {
    CircleCriterion circle;
    circle.nick.clear();
    circle.prot.clear();
    circle.minSize.clear();
    circle.maxSize.clear();
    // The writer only adds keys for lists that have elements. With none added the node stays in
    // its initial null state and does not become an empty object.
    EXPECT_TRUE(written(circle).is_null());
    RectangleCriterion rectangle;
    rectangle.nick.clear();
    rectangle.prot.clear();
    EXPECT_TRUE(written(rectangle).is_null());

    LineCriterion line;
    line.prot.clear();
    // Every optional value is built empty on purpose, because a default-constructed group would
    // already carry its range and distances.
    line.nick.assign(1, LineNickProtGroup{{}, {}, {}, {}, {}, {}});  // nothing set
    const Json node = written(line);
    EXPECT_FALSE(node.contains("prot"));
    ASSERT_TRUE(node["nick"].is_array());
    ASSERT_EQ(node["nick"].size(), 1u);
    EXPECT_TRUE(node["nick"][0].is_null());

    LineCriterion back;
    parse_criterion(node, back);
    ASSERT_EQ(back.nick.size(), 1u);
    expectGroup(back.nick[0], 0.0f, 10.0f, 0.03f, 0.2f);
    // An emptied list does not survive saving: the missing key reads as "not given", and a fresh
    // record keeps its start groups.
    EXPECT_EQ(back.prot.size(), 2u);  // start groups again
}

TEST(CriterionRecords, MinSizeAbsoluteAlwaysWritten) {
    LineCriterion line;
    line.minSizeAbsolute = OptionalValue<float>();
    const Json node = written(line);
    // Asserted before indexing, since operator[] on a const Json requires the key to exist.
    ASSERT_TRUE(node.contains("minSizeAbsolute"));
    // The unset value is written as 0.0, unlike the unset values of a group, which leave no key.
    EXPECT_EQ(node["minSizeAbsolute"].get<double>(), 0.0);
}
