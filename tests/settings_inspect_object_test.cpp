#include <gtest/gtest.h>

#include <string>

#include "settings/inspect_settings.h"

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
    for (std::size_t n : {s.TopologyDetector.criterions.size(), s.LineDetector.criterions.size(),
                          s.CirclePadDetector.criterions.size(), s.RectangleDetector.criterions.size(),
                          s.PolygonDetector.criterions.size(), s.AnomalyColor.criterions.size(),
                          s.SpacingDetector.criterions.size()}) {
        EXPECT_EQ(n, 1u);
    }
    EXPECT_EQ(s.LineDetector.criterions.begin()->first, 0);
    EXPECT_EQ(s.AnomalyColor.criterions.begin()->first, 0);
}
