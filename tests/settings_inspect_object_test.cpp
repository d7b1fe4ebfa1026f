#include <gtest/gtest.h>

#include <string>

#include "settings/inspect_settings.h"
#include "settings/rank_index.h"

using namespace paramtrans;

// Rank names match with ASCII letters folded, nothing else; the first name in
// byte order wins; no match gives -100.
TEST(InspectSettingsObject, GetRankValue) {
    struct Case {
        const char* name;
        int value;
    };
    const InspectSettings s;
    for (const Case& c : {Case{"critical", 1}, Case{"Critical", 1}, Case{"CRITICAL", 1}, Case{"Default", 0},
                          Case{"cosmetic", -1}, Case{"critical ", -100}, Case{"crit", -100}, Case{"", -100}}) {
        EXPECT_EQ(s.getRankValue(c.name), c.value) << '"' << c.name << '"';
    }

    InspectSettings other;
    other.RankOptions = {{"major", 3}, {"Major", 2}, {"\xc3\x89t\xc3\xa9", 7}, {"none", -100}};
    EXPECT_EQ(other.getRankValue("MAJOR"), 2);
    EXPECT_EQ(other.getRankValue("major"), 2);
    EXPECT_EQ(other.getRankValue("\xc3\x89T\xc3\xa9"), 7);
    EXPECT_EQ(other.getRankValue("\xc3\xa9t\xc3\xa9"), -100);  // bytes above 127 are not folded
    EXPECT_EQ(other.getRankValue("NONE"), -100);

    other.RankOptions.clear();
    EXPECT_EQ(other.getRankValue("critical"), -100);
}

// The index of a table, as the mapping and the writer use it, answers as the
// scan does, including which of several spellings of a name comes first, and
// finds for each value the first name in byte order that carries it.
TEST(InspectSettingsObject, GetRankValueAmongManyRanks) {
    struct Case {
        const char* name;
        int value;
    };
    const RankTable names = {{"major", 3},   {"Major", 2}, {"\xc3\x89t\xc3\xa9", 7},
                             {"none", -100}, {"aB", 5},    {"Ab", 6},
                             {"x1Y", 9},     {"zeta", 11}, {"Abx", 30},
                             {"aby", 31},    {"aBcd", 22}, {"abCD", 23},
                             {"", 40}};
    const Case cases[] = {
        {"MAJOR", 2},
        {"major", 2},
        {"mAJOR", 2},
        {"\xc3\x89T\xc3\xa9", 7},
        {"\xc3\xa9t\xc3\xa9", -100},
        {"NONE", -100},
        {"majo", -100},
        {"majors", -100},
        {"ab", 6},
        {"AB", 6},
        {"X1y", 9},
        {"ZETA", 11},
        {"ABY", 31},  // the first spelling that some name starts with ("Ab") leads nowhere
        {"ABCD", 22},
        {"", 40},
        {"pad", -100},
    };
    for (const bool many : {false, true}) {
        InspectSettings s;
        s.RankOptions = names;
        if (many) {
            for (int i = 0; i < 100; ++i) s.RankOptions["pad" + std::to_string(100 + i)] = 1000 + i;
        }
        const RankIndex index(s.RankOptions);
        for (const Case& c : cases) {
            EXPECT_EQ(s.getRankValue(c.name), c.value) << '"' << c.name << "\" among " << s.RankOptions.size();
            EXPECT_EQ(index.valueOf(c.name), c.value) << '"' << c.name << "\" among " << s.RankOptions.size();
        }
        EXPECT_EQ(*index.nameOf(2), "Major");
        EXPECT_EQ(*index.nameOf(6), "Ab");
        EXPECT_EQ(*index.nameOf(-100), "none");
        EXPECT_EQ(index.nameOf(4), nullptr);
    }
}

TEST(InspectSettingsObject, Defaults) {
    const InspectSettings s;
    // Set defaults include the false ones.
    for (const auto* flag : {&s.DebugView, &s.DrillDetector.blockEnable, &s.NonCircleDrillDetector.blockEnable,
                             &s.AnomalyColor.conductorEnable, &s.AnomalyColor.laminateEnable}) {
        EXPECT_TRUE(flag->has);
        EXPECT_FALSE(flag->value);
    }
    EXPECT_FALSE(s.OnlinePanelInfo.laminateThresh.has);
    EXPECT_FALSE(s.OnlinePanelInfo.conductorThresh.has);
    EXPECT_FALSE(s.OnlineAlign.refOffset.has);
    EXPECT_FALSE(s.OnlineAlign.errorFactor.has);
    EXPECT_FALSE(s.Registration.offsetThresh.has);
    EXPECT_FALSE(s.Binarization.absoluteLowThresh.has);
    EXPECT_FALSE(s.Binarization.laminateLowGrayLevel.has);
    EXPECT_FALSE(s.POA.searchSize.has);
    EXPECT_FALSE(s.Version.has);
    EXPECT_FALSE(s.TopologyDetector.unkeyedValue1.has);
    EXPECT_FALSE(s.TopologyDetector.unkeyedValue2.has);
    EXPECT_FALSE(s.loadRecord.loaded);

    // Floats hold the nearest 32-bit float, not the decimal.
    EXPECT_EQ(static_cast<double>(s.OnlineAlign.highThresh.value), static_cast<double>(0.7f));
    EXPECT_NE(static_cast<double>(s.OnlineAlign.highThresh.value), 0.7);
    EXPECT_EQ(s.OnlineAlign.initErrorSize.value.width, 1024);
    EXPECT_EQ(s.Registration.erodeKernel.value.height, 3);
    EXPECT_EQ(s.Binarization.relativeLowThresh.value, 40.0);

    EXPECT_EQ(s.RankOptions, (RankTable{{"cosmetic", -1}, {"critical", 1}, {"default", 0}}));
    EXPECT_EQ(s.RankOptions.begin()->first, "cosmetic");
    // One criterion under rank value 0 in each of the seven maps.
    for (std::size_t n :
         {s.TopologyDetector.criterions.size(), s.LineDetector.criterions.size(), s.CirclePadDetector.criterions.size(),
          s.RectangleDetector.criterions.size(), s.PolygonDetector.criterions.size(), s.AnomalyColor.criterions.size(),
          s.SpacingDetector.criterions.size()}) {
        EXPECT_EQ(n, 1u);
    }
    EXPECT_EQ(s.LineDetector.criterions.begin()->first, 0);
    EXPECT_EQ(s.AnomalyColor.criterions.begin()->first, 0);
}
