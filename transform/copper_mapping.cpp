/*
 * Carries a parsed "Copper" user configuration over into the inspect and learn settings. Most of
 * the work is data: a static table pairs each user switch with the settings switches it sets and
 * the rows that convert its values, and applyMapping walks that table in order. Nick, prot and
 * size lists do not fit a plain row, so two templates rebuild them from the user's arrays and join
 * the table through macros. Order matters, because the island and pinhole rules read settings that
 * earlier entries have just written. An import parses the document first, then fills the inspect
 * settings and finally the learn settings.
 */
#include "transform/copper_mapping.h"

#include <vector>

#include "transform/mapping_rows.h"

namespace paramtrans {
namespace {

// An item of a nick/prot or size array: a SECTION whose "Range" and "Value"
// are both DOUBLE_RANGE nodes, converted as a whole.
struct RangeItem {
    // The span of sizes the item applies to, already divided by 1000.
    float begin = 0, end = 0;
    float lowRatio = 0;   // 1 - first of the value
    float highRatio = 0;  // second of the value - 1
};

// Converts one array item and returns false unless all of it is usable. A range of 50 to 100 with
// a value of 0.8 to 1.2 gives begin 0.05, end 0.1, lowRatio 0.2 and highRatio 0.2. On false, out
// may already be partly overwritten, so callers pass a fresh RangeItem for each item and skip it
// on failure.
bool readRangeItem(const ConfigNodePtr& item, RangeItem& out) {
    const auto section = asSectionNode(item);
    if (!section) return false;
    const auto range = asDoubleRangeNode(section->range);
    const auto value = asDoubleRangeNode(section->value);
    if (!range || !value) return false;
    out.begin = divide1000ToFloat(range->first);
    out.end = divide1000ToFloat(range->second);
    out.lowRatio = oneMinusToFloat(value->first);
    out.highRatio = minusOneToFloat(value->second);
    // Tests the converted floats rather than the source doubles, because narrowing to float can
    // overflow a number that was finite as a double. One bad number rejects the whole item, so no
    // group is built from half of it.
    return isWritable(out.begin) && isWritable(out.end) && isWritable(out.lowRatio) && isWritable(out.highRatio);
}

// An empty result stands both for a node that is not a DOUBLE and for a number that cannot be
// written after conversion. Callers test has before copying it, so an unusable general value never
// replaces a group's own default.
OptionalValue<float> generalValue(const ConfigNodePtr& node) {
    if (const auto n = asDoubleNode(node)) {
        const float value = divide1000ToFloat(n->value);
        if (isWritable(value)) return value;
    }
    return {};
}

// Nick/prot lists: one nick and one prot group per counting item, the
// entry's general values as their absolute limits where usable.
template <class Criterion>
void rebuildNickProtLists(const NickProtListsEntry& entry, Criterion& criterion) {
    using Group = typename decltype(criterion.nick)::value_type;
    // Both general values belong to the entry rather than to an item, so they are converted once
    // here and shared by every group built below.
    const OptionalValue<float> general_nick_value = generalValue(entry.GeneralNick);
    const OptionalValue<float> general_prot_value = generalValue(entry.GeneralProt);
    // Cleared before the array is looked at: the user's list replaces the loaded one and is never
    // merged with it. If NickProts is not an array, both lists therefore end up empty. With the
    // entry's switch off this function is not called at all, and the loaded lists stay.
    criterion.nick.clear();
    criterion.prot.clear();
    const auto array = asArrayNode(entry.NickProts);
    if (!array) return;
    for (const ConfigNodePtr& node : array->items) {
        RangeItem item;
        // An unusable item is dropped alone and the loop goes on, so three items with a bad second
        // one give two groups in each list. The order of the array is kept, and repeated or
        // overlapping ranges are neither merged nor sorted.
        if (!readRangeItem(node, item)) continue;
        Group group;
        group.begin = item.begin;
        group.end = item.end;
        if (general_nick_value.has) group.disAbsolute = general_nick_value;
        // The nick group takes the low side of the item's value and the prot group the high side.
        // A value of 0.9 to 1.3 gives a nick ratio of 0.1 and a prot ratio of 0.3.
        group.disRatio = item.lowRatio;
        criterion.nick.push_back(group);
        if (general_prot_value.has) group.disAbsolute = general_prot_value;
        group.disRatio = item.highRatio;
        criterion.prot.push_back(group);
    }
}

// Size lists: one minimum and one maximum group per counting item.
template <class Criterion>
void rebuildSizeLists(const ConfigNodePtr& sizes, Criterion& criterion) {
    using Group = typename decltype(criterion.minSize)::value_type;
    // As with the nick and prot lists, the old groups go first, so a node that is not an array
    // leaves both size lists empty instead of keeping what was loaded.
    criterion.minSize.clear();
    criterion.maxSize.clear();
    const auto array = asArrayNode(sizes);
    if (!array) return;
    for (const ConfigNodePtr& node : array->items) {
        RangeItem item;
        // Skipping here, before either push, keeps the two lists the same length, with minSize[i]
        // and maxSize[i] built from the same item.
        if (!readRangeItem(node, item)) continue;
        Group low;
        low.begin = item.begin;
        low.end = item.end;
        // Stored as a distance from 1 and not as the user's factor: a lower bound of 0.8 becomes
        // 0.2 here, and an upper bound of 1.2 becomes 0.2 in the maximum group.
        low.ratio = item.lowRatio;
        criterion.minSize.push_back(low);
        Group high;
        high.begin = item.begin;
        high.end = item.end;
        high.ratio = item.highRatio;
        criterion.maxSize.push_back(high);
    }
}

#include "transform/row_macros.h"

// The lists of the rank-0 criterion of a detector, from a user entry.
#define PARAMTRANS_NICK_PROT_LISTS(entry, detector) \
    lists(+[](InspectSettings& s, const MappedConfig& c) { rebuildNickProtLists(c.entry, s.detector.criterions[0]); })
// Takes the path of the array node itself, such as Line.Width.Widths, whereas the nick and prot
// macro takes the whole entry because it also needs the general values. The plus sign turns the
// lambda into a plain function pointer, from which lists can deduce the configuration type. For
// the same reason the lambda may capture nothing.
#define PARAMTRANS_SIZE_LISTS(array, detector) \
    lists(+[](InspectSettings& s, const MappedConfig& c) { rebuildSizeLists(c.array, s.detector.criterions[0]); })

// The initializers are positional and must follow the member order of SmallerOfTwo: two filter
// switches, two filter sizes, then the topology switch and size. With both switches on, a cosmetic
// size of 0.05 and a critical size of 0.03, the topology size becomes 0.03. The table row keeps
// only a pointer to this object, so it has to live as long as the table does.
const SmallerOfTwo kIslandRule = {
    PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.cosmeticIslandEnable),
    PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.criticalIslandEnable),
    PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.cosmeticIsland),
    PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.criticalIsland),
    PARAMTRANS_FIELD(TopologyDetector.islandEnable),
    PARAMTRANS_FIELD(TopologyDetector.criterions[0].island.size),
};

// Works on the pinhole settings in the same way. If either filter switch is off, the rule turns
// the topology switch off and leaves the topology size as it was.
const SmallerOfTwo kPinholeRule = {
    PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.cosmeticPinholeEnable),
    PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.criticalPinholeEnable),
    PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.cosmeticPinhole),
    PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.criticalPinhole),
    PARAMTRANS_FIELD(TopologyDetector.pinholeEnable),
    PARAMTRANS_FIELD(TopologyDetector.criterions[0].pinhole.size),
};

// The 35 steps: an entry's lists come before its other rows.
const std::vector<MappingEntry<UserConfigV1>>& copperEntries() {
    using MappedConfig = UserConfigV1;  // the layout the macros read
    // Built once, on the first call. Each rule must stay behind the cosmetic and critical entries
    // it compares; placed earlier, it would compare the sizes loaded from the settings file
    // instead of the user's. An entry whose switch is off writes false to its settings switches
    // and skips its rows, so the old numbers remain. The conversion has to match the unit:
    // absolute sizes and distances are divided by 1000, so 75 becomes 0.075, while ratios pass
    // through unscaled. A direct row has no switch and is applied on every run.
    static const std::vector<MappingEntry<MappedConfig>> entries = {
        entry(PARAMTRANS_SWITCH(DRC.CosmeticIsland),
              {PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.cosmeticIslandEnable)},
              {number(PARAMTRANS_NODE(DRC.CosmeticIsland.SizeAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.cosmeticIsland)))}),
        entry(PARAMTRANS_SWITCH(DRC.CriticalIsland),
              {PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.criticalIslandEnable)},
              {number(PARAMTRANS_NODE(DRC.CriticalIsland.SizeAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.criticalIsland)))}),
        direct(rule<MappedConfig>(kIslandRule)),
        entry(PARAMTRANS_SWITCH(DRC.CosmeticPinhole),
              {PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.cosmeticPinholeEnable)},
              {number(PARAMTRANS_NODE(DRC.CosmeticPinhole.SizeAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.cosmeticPinhole)))}),
        entry(PARAMTRANS_SWITCH(DRC.CriticalPinhole),
              {PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.criticalPinholeEnable)},
              {number(PARAMTRANS_NODE(DRC.CriticalPinhole.SizeAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.criticalPinhole)))}),
        direct(rule<MappedConfig>(kPinholeRule)),
        entry(PARAMTRANS_SWITCH(DRC.Space), {PARAMTRANS_FIELD(SpacingDetector.enable)},
              {number(PARAMTRANS_NODE(DRC.Space.MinimumSpace),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(SpacingDetector.criterions[0].distance)))}),
        // The switch gates the parameter but sets no settings switch.
        entry(PARAMTRANS_SWITCH(DRC.Dishdown), {},
              {name(PARAMTRANS_NODE(DRC.Dishdown.Senstivety), kSensitivityNames,
                    {to(toFloat, PARAMTRANS_FIELD(PostProcessing.OxideFilter.circleNick)),
                     to(toFloat, PARAMTRANS_FIELD(PostProcessing.OxideFilter.lineNick)),
                     to(toFloat, PARAMTRANS_FIELD(PostProcessing.OxideFilter.pinhole)),
                     to(toFloat, PARAMTRANS_FIELD(PostProcessing.OxideFilter.polygonNick))})}),
        direct(number(PARAMTRANS_NODE(General.ContourizeHighThreshold),
                      to(throughFloat, PARAMTRANS_FIELD(Binarization.multiHighThresh)))),
        direct(number(PARAMTRANS_NODE(General.ContourizeMiddleThreshold),
                      to(throughFloat, PARAMTRANS_FIELD(Binarization.relativeLowThresh)))),
        direct(number(PARAMTRANS_NODE(General.ContourizeLowThreshold),
                      to(throughFloat, PARAMTRANS_FIELD(Binarization.multiLowThresh)))),
        direct(name(PARAMTRANS_NODE(General.MergeType), kMergeTypeNames,
                    {to(truncateToInt, PARAMTRANS_FIELD(Summerize.mode))})),
        direct(number(PARAMTRANS_NODE(General.MergeDistance), to(divide1000, PARAMTRANS_FIELD(Summerize.distance)))),
        entry(PARAMTRANS_SWITCH(Line.NickProt),
              {PARAMTRANS_FIELD(LineDetector.nickEnable), PARAMTRANS_FIELD(LineDetector.protEnable)},
              {PARAMTRANS_NICK_PROT_LISTS(Line.NickProt, LineDetector)}),
        entry(PARAMTRANS_SWITCH(Line.Width),
              {PARAMTRANS_FIELD(LineDetector.minSizeEnable), PARAMTRANS_FIELD(LineDetector.maxSizeEnable)},
              {PARAMTRANS_SIZE_LISTS(Line.Width.Widths, LineDetector),
               number(PARAMTRANS_NODE(Line.Width.MinLineWidth),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(LineDetector.criterions[0].minSizeAbsolute)))}),
        // Copied as it is, not inverted.
        direct(number(PARAMTRANS_NODE(PAndG.LowFreqWHRatio),
                      to(toFloat, PARAMTRANS_FIELD(PolygonDetector.lowFreqWHRatio)))),
        entry(
            PARAMTRANS_SWITCH(PAndG.LowFreq),
            {PARAMTRANS_FIELD(PolygonDetector.lowFreqNickEnable), PARAMTRANS_FIELD(PolygonDetector.lowFreqProtEnable)},
            {number(PARAMTRANS_NODE(PAndG.LowFreq.Nick),
                    to(divide1000ToFloat, PARAMTRANS_FIELD(PolygonDetector.criterions[0].lowFreqNick.dis))),
             number(PARAMTRANS_NODE(PAndG.LowFreq.Prot),
                    to(divide1000ToFloat, PARAMTRANS_FIELD(PolygonDetector.criterions[0].lowFreqProt.dis)))}),
        entry(PARAMTRANS_SWITCH(PAndG.HighFreq),
              {PARAMTRANS_FIELD(PolygonDetector.highFreqNickEnable),
               PARAMTRANS_FIELD(PolygonDetector.highFreqProtEnable)},
              {number(PARAMTRANS_NODE(PAndG.HighFreq.Nick),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(PolygonDetector.criterions[0].highFreqNick.dis))),
               number(PARAMTRANS_NODE(PAndG.HighFreq.Prot),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(PolygonDetector.criterions[0].highFreqProt.dis)))}),
        // The tolerance is a ratio, unscaled.
        entry(
            PARAMTRANS_SWITCH(PAndG.Clearance), {PARAMTRANS_FIELD(ClearanceDetector.enable)},
            {number(PARAMTRANS_NODE(PAndG.Clearance.Size), to(divide1000, PARAMTRANS_FIELD(ClearanceDetector.minSize))),
             range(PARAMTRANS_NODE(PAndG.Clearance.Tolerance), to(unchanged, PARAMTRANS_FIELD(ClearanceDetector.lower)),
                   to(unchanged, PARAMTRANS_FIELD(ClearanceDetector.upper)))}),
        entry(PARAMTRANS_SWITCH(Pad.NickProt),
              {PARAMTRANS_FIELD(CirclePadDetector.nickEnable), PARAMTRANS_FIELD(CirclePadDetector.protEnable)},
              {PARAMTRANS_NICK_PROT_LISTS(Pad.NickProt, CirclePadDetector)}),
        // Maximum before minimum.
        entry(PARAMTRANS_SWITCH(Pad.Radius),
              {PARAMTRANS_FIELD(CirclePadDetector.maxSizeEnable), PARAMTRANS_FIELD(CirclePadDetector.minSizeEnable)},
              {PARAMTRANS_SIZE_LISTS(Pad.Radius.Radius, CirclePadDetector)}),
        entry(PARAMTRANS_SWITCH(SMT.NickProt),
              {PARAMTRANS_FIELD(RectangleDetector.nickEnable), PARAMTRANS_FIELD(RectangleDetector.protEnable)},
              {PARAMTRANS_NICK_PROT_LISTS(SMT.NickProt, RectangleDetector)}),
        entry(PARAMTRANS_SWITCH(Filter.DrillFilter), {PARAMTRANS_FIELD(DrillMatcher.drillFilterEnable)},
              {number(PARAMTRANS_NODE(Filter.DrillFilter.ConductorAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(DrillMatcher.conductorDrillFilterAbsolute))),
               number(PARAMTRANS_NODE(Filter.DrillFilter.ConductorRatio),
                      to(toFloat, PARAMTRANS_FIELD(DrillMatcher.conductorDrillFilterRatio))),
               number(PARAMTRANS_NODE(Filter.DrillFilter.LaminateAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(DrillMatcher.laminateDrillFilterAbsolute))),
               number(PARAMTRANS_NODE(Filter.DrillFilter.LaminateRatio),
                      to(toFloat, PARAMTRANS_FIELD(DrillMatcher.laminateDrillFilterRatio)))}),
        direct(range(PARAMTRANS_NODE(Drill.DetectDrillSizeRange),
                     to(divide1000ToFloat, PARAMTRANS_FIELD(DrillDetector.minDrillRadius)),
                     to(divide1000ToFloat, PARAMTRANS_FIELD(DrillDetector.maxDrillRadius)))),
        entry(PARAMTRANS_SWITCH(Drill.Missing), {PARAMTRANS_FIELD(DrillDetector.missingEnable)}),
        entry(
            PARAMTRANS_SWITCH(Drill.Size), {PARAMTRANS_FIELD(DrillDetector.radiusEnable)},
            {range(PARAMTRANS_NODE(Drill.Size.SizeRatioRange), to(toFloat, PARAMTRANS_FIELD(DrillDetector.radiusLower)),
                   to(toFloat, PARAMTRANS_FIELD(DrillDetector.radiusUpper)))}),
        entry(
            PARAMTRANS_SWITCH(Drill.NickProt), {PARAMTRANS_FIELD(DrillDetector.nickProtEnable)},
            {number(PARAMTRANS_NODE(Drill.NickProt.NickAbsolute),
                    to(divide1000ToFloat, PARAMTRANS_FIELD(DrillDetector.nickAbsolute))),
             number(PARAMTRANS_NODE(Drill.NickProt.NickRatio), to(toFloat, PARAMTRANS_FIELD(DrillDetector.nickRatio))),
             number(PARAMTRANS_NODE(Drill.NickProt.ProtAbsolute),
                    to(divide1000ToFloat, PARAMTRANS_FIELD(DrillDetector.protAbsolute))),
             number(PARAMTRANS_NODE(Drill.NickProt.ProtRatio),
                    to(toFloat, PARAMTRANS_FIELD(DrillDetector.protRatio)))}),
        entry(PARAMTRANS_SWITCH(Drill.Shift), {PARAMTRANS_FIELD(DrillDetector.shiftEnable)},
              {number(PARAMTRANS_NODE(Drill.Shift.Distance),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(DrillDetector.shiftThresh)))}),
        entry(PARAMTRANS_SWITCH(Drill.Breakage), {PARAMTRANS_FIELD(DrillDetector.breakageEnable)},
              {number(PARAMTRANS_NODE(Drill.Breakage.Distance),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(DrillDetector.breakageThresh)))}),
        entry(PARAMTRANS_SWITCH(Drill.RingThin), {PARAMTRANS_FIELD(DrillDetector.ringThinEnable)},
              {number(PARAMTRANS_NODE(Drill.RingThin.Distance),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(DrillDetector.ringThinThresh)))}),
        entry(PARAMTRANS_SWITCH(Drill.Island), {PARAMTRANS_FIELD(DrillDetector.islandEnable)},
              {number(PARAMTRANS_NODE(Drill.Island.SizeAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(DrillDetector.islandSizeAbsolute))),
               number(PARAMTRANS_NODE(Drill.Island.SizeRatio),
                      to(toFloat, PARAMTRANS_FIELD(DrillDetector.islandSizeRatio)))}),
        entry(PARAMTRANS_SWITCH(Drill.Block), {PARAMTRANS_FIELD(DrillDetector.blockEnable)},
              {number(PARAMTRANS_NODE(Drill.Block.AreaRatio),
                      to(toFloat, PARAMTRANS_FIELD(DrillDetector.blockAreaRatio)))}),
        entry(PARAMTRANS_SWITCH(NonCircleDrill.Missing), {PARAMTRANS_FIELD(NonCircleDrillDetector.missingEnable)}),
        entry(PARAMTRANS_SWITCH(NonCircleDrill.NickProt), {PARAMTRANS_FIELD(NonCircleDrillDetector.nickProtEnable)},
              {number(PARAMTRANS_NODE(NonCircleDrill.NickProt.NickAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(NonCircleDrillDetector.nickAbsolute))),
               number(PARAMTRANS_NODE(NonCircleDrill.NickProt.ProtAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(NonCircleDrillDetector.protAbsolute)))}),
        entry(PARAMTRANS_SWITCH(NonCircleDrill.Block), {PARAMTRANS_FIELD(NonCircleDrillDetector.blockEnable)},
              {number(PARAMTRANS_NODE(NonCircleDrill.Block.AreaRatio),
                      to(toFloat, PARAMTRANS_FIELD(NonCircleDrillDetector.blockAreaRatio)))}),
    };
    // The reference stays valid for the rest of the program because the table is a function-local
    // static.
    return entries;
}

#undef PARAMTRANS_NICK_PROT_LISTS
#undef PARAMTRANS_SIZE_LISTS
#include "transform/row_macros_end.h"

}  // namespace

// Changes inspect in place on top of what it already holds. A node of the wrong kind, or a number
// that cannot be written, leaves its plain field alone, so the loaded or default value survives;
// only the rebuilt lists start from nothing.
void mapUserConfigV1ToInspect(InspectSettings& inspect, const UserConfigV1& config) {
    applyMapping(inspect, config, copperEntries());
}

// A wrapper for callers that want the learn step alone. The import below reaches the shared
// mapUserConfigToLearn through the template and not through this function, so a change made only
// here would not affect an import.
void mapUserConfigV1ToLearn(LearnSettings& learn, const UserConfigV1& config) { mapUserConfigToLearn(learn, config); }

// The parser and the inspect mapping are fixed as template arguments, which ties this layout to
// its own pair at compile time. Parsing finishes before either settings object is passed on, so an
// exception thrown by the parser leaves both unchanged.
void importUserConfigV1(const Json& document, InspectSettings& inspect, LearnSettings& learn) {
    importUserConfig<UserConfigV1, parseUserConfigV1, mapUserConfigV1ToInspect>(document, inspect, learn);
}

}  // namespace paramtrans
