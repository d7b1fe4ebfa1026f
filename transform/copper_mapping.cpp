// The "Copper" layout (version id 1): its table of rows and the list builders
// its rows call.
#include <vector>

#include "transform/layout_mappings.h"
#include "transform/mapping_rows.h"
#include "transform/row_macros.h"

namespace paramtrans {
namespace {

// An item of a nick/prot or size array: a SECTION whose "Range" and "Value"
// are both DOUBLE_RANGE nodes, converted as a whole.
struct RangeItem {
    // Taken from the item's Range through divide1000ToFloat. The zeros set here never reach a
    // list: both list builders use an item only after readRangeItem has filled it and returned
    // true.
    float begin = 0, end = 0;
    float lowRatio = 0;   // 1 - first of the value
    float highRatio = 0;  // second of the value - 1
};

// Converts an item whole or reports it unusable: false if it is no section, if its Range or Value
// is not a range node, or if isWritable refuses one of the four results. The list builders then
// skip the item, so one bad number drops both of its groups. That keeps the two lists of a pair
// equally long, with the same begin and end at the same index.
bool readRangeItem(const ConfigNodePtr& item, RangeItem& out) {
    const auto section = asSectionNode(item);
    if (!section) return false;
    const auto range = asDoubleRangeNode(section->range);
    const auto value = asDoubleRangeNode(section->value);
    // Both nodes are tested before either is read, because a cast to the wrong kind leaves nothing
    // to read from. A good Range with an unusable Value is therefore not kept by itself.
    if (!range || !value) return false;
    out.begin = divide1000ToFloat(range->first);
    out.end = divide1000ToFloat(range->second);
    // The Value pair is stored as two distances from 1: 0.8 and 1.25 become 0.2 and 0.25, to float
    // precision. The sign is kept, so a first value of 1.1 gives about -0.1.
    out.lowRatio = oneMinusToFloat(value->first);
    out.highRatio = minusOneToFloat(value->second);
    // The tests are made on the floats that would be stored, not on the numbers read. They come
    // after out has been filled, so out may hold refused values when the result is false and must
    // be used only after true.
    return isWritable(out.begin) && isWritable(out.end) && isWritable(out.lowRatio) && isWritable(out.highRatio);
}

// Reads one optional limit of a nick/prot entry. A node that is no DOUBLE, or whose converted
// value isWritable refuses, gives an empty result rather than a zero, so the caller can tell a
// limit that was not given from a limit of 0.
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
    // Both general values belong to the entry and not to an item, so they are converted once,
    // before the loop. An unusable one does not stop the rebuild: the groups are still made from
    // the items.
    const OptionalValue<float> general_nick_value = generalValue(entry.GeneralNick);
    const OptionalValue<float> general_prot_value = generalValue(entry.GeneralProt);
    // Cleared before the array is looked at. The lists of the loaded settings are replaced, not
    // added to, so applying the same user file twice gives the same lists, and an entry whose
    // NickProts is no array leaves both of them empty.
    criterion.nick.clear();
    criterion.prot.clear();
    const auto array = asArrayNode(entry.NickProts);
    if (!array) return;
    for (const ConfigNodePtr& node : array->items) {
        RangeItem item;
        // Skips just this item; the ones after it are still converted and keep their order.
        if (!readRangeItem(node, item)) continue;
        Group group;
        group.begin = item.begin;
        group.end = item.end;
        // Written only when there is a value, so that a nick group without one keeps the default
        // its type gives disAbsolute.
        if (general_nick_value.has) group.disAbsolute = general_nick_value;
        group.disRatio = item.lowRatio;
        criterion.nick.push_back(group);
        if (general_prot_value.has) group.disAbsolute = general_prot_value;
        // The nick list already holds its own copy, so changing the ratio here leaves the nick
        // group as it was. For a Value of 0.8 to 1.25 the nick group has the ratio 0.2 and the
        // prot group 0.25, both over the same begin and end.
        group.disRatio = item.highRatio;
        criterion.prot.push_back(group);
    }
}

// Size lists: one minimum and one maximum group per counting item.
template <class Criterion>
void rebuildSizeLists(const ConfigNodePtr& sizes, Criterion& criterion) {
    using Group = typename decltype(criterion.minSize)::value_type;
    // As with the nick/prot lists, the old groups go first: sizes that are no array, or an array
    // without a usable item, leave both lists empty.
    criterion.minSize.clear();
    criterion.maxSize.clear();
    const auto array = asArrayNode(sizes);
    if (!array) return;
    for (const ConfigNodePtr& node : array->items) {
        RangeItem item;
        if (!readRangeItem(node, item)) continue;
        // Each list gets a fresh group, and just begin, end and ratio are set. Whatever else the
        // group type holds keeps its default, in the minimum as in the maximum.
        Group low;
        low.begin = item.begin;
        low.end = item.end;
        low.ratio = item.lowRatio;
        criterion.minSize.push_back(low);
        Group high;
        high.begin = item.begin;
        high.end = item.end;
        // The distance above 1, while the minimum group took the distance below it. An item with
        // the Value 0.9 to 1.3 gives a minimum ratio of about 0.1 and a maximum ratio of about
        // 0.3.
        high.ratio = item.highRatio;
        criterion.maxSize.push_back(high);
    }
}

// The lists of the rank-0 criterion of a detector, from a user entry.
#define PARAMTRANS_NICK_PROT_LISTS(Config, entry, detector) \
    ::paramtrans::rows::lists(                              \
        +[](InspectSettings& s, const Config& c) { rebuildNickProtLists(c.entry, s.detector.criterions[0]); })
#define PARAMTRANS_SIZE_LISTS(Config, array, detector) \
    ::paramtrans::rows::lists(                         \
        +[](InspectSettings& s, const Config& c) { rebuildSizeLists(c.array, s.detector.criterions[0]); })

// The initializers go by position: the two switches of the filter, its two sizes in the same
// cosmetic, critical order, then the switch and the size in TopologyDetector. Fields that share a
// type can be swapped here without the compiler noticing. The first four are the very fields that
// the CosmeticIsland and CriticalIsland rows of the table write, which is why the rule's row
// stands after those two.
const rows::SmallerOfTwo kIslandRule = {
    PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.cosmeticIslandEnable),
    PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.criticalIslandEnable),
    PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.cosmeticIsland),
    PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.criticalIsland),
    PARAMTRANS_FIELD(TopologyDetector.islandEnable),
    PARAMTRANS_FIELD(TopologyDetector.criterions[0].island.size),
};

// Built like the island rule and in the same order. Its last two fields are the pinhole's own
// switch and size, so the two rules share the detector's criterion 0 without touching each other's
// fields. Its row likewise follows the two pinhole rows.
const rows::SmallerOfTwo kPinholeRule = {
    PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.cosmeticPinholeEnable),
    PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.criticalPinholeEnable),
    PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.cosmeticPinhole),
    PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.criticalPinhole),
    PARAMTRANS_FIELD(TopologyDetector.pinholeEnable),
    PARAMTRANS_FIELD(TopologyDetector.criterions[0].pinhole.size),
};

// The 35 steps: an entry's lists come before its other rows.
const std::vector<rows::MappingEntry<UserConfigV1>>& copperEntries() {
    using namespace rows;
    using Copper = UserConfigV1;  // the layout the rows read
    // Rows made with entry name the user's switch first, then the settings switches that go with
    // it, then the parameter rows; those made with direct have no switch. The braces of settings
    // switches may be empty, as for Dishdown, and the parameter rows may be left out, as for
    // Drill.Missing. Order matters for the two rules, which name fields the rows before them
    // write, so a row put between must not write those fields. The converter given to each target
    // decides the scaling: take care to choose between a divide1000 form and an unscaled one when
    // adding a row.
    static const std::vector<MappingEntry<Copper>> entries = {
        entry(PARAMTRANS_SWITCH(Copper, DRC.CosmeticIsland),
              {PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.cosmeticIslandEnable)},
              {number(PARAMTRANS_NODE(Copper, DRC.CosmeticIsland.SizeAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.cosmeticIsland)))}),
        entry(PARAMTRANS_SWITCH(Copper, DRC.CriticalIsland),
              {PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.criticalIslandEnable)},
              {number(PARAMTRANS_NODE(Copper, DRC.CriticalIsland.SizeAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.criticalIsland)))}),
        direct<Copper>(rule(kIslandRule)),
        entry(PARAMTRANS_SWITCH(Copper, DRC.CosmeticPinhole),
              {PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.cosmeticPinholeEnable)},
              {number(PARAMTRANS_NODE(Copper, DRC.CosmeticPinhole.SizeAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.cosmeticPinhole)))}),
        entry(PARAMTRANS_SWITCH(Copper, DRC.CriticalPinhole),
              {PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.criticalPinholeEnable)},
              {number(PARAMTRANS_NODE(Copper, DRC.CriticalPinhole.SizeAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(PostProcessing.UncriticalFilter.criticalPinhole)))}),
        direct<Copper>(rule(kPinholeRule)),
        entry(PARAMTRANS_SWITCH(Copper, DRC.Space), {PARAMTRANS_FIELD(SpacingDetector.enable)},
              {number(PARAMTRANS_NODE(Copper, DRC.Space.MinimumSpace),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(SpacingDetector.criterions[0].distance)))}),
        // The switch gates the parameter but sets no settings switch.
        entry(PARAMTRANS_SWITCH(Copper, DRC.Dishdown), {},
              {name(PARAMTRANS_NODE(Copper, DRC.Dishdown.Senstivety), kSensitivityNames,
                    {to(toFloat, PARAMTRANS_FIELD(PostProcessing.OxideFilter.circleNick)),
                     to(toFloat, PARAMTRANS_FIELD(PostProcessing.OxideFilter.lineNick)),
                     to(toFloat, PARAMTRANS_FIELD(PostProcessing.OxideFilter.pinhole)),
                     to(toFloat, PARAMTRANS_FIELD(PostProcessing.OxideFilter.polygonNick))})}),
        direct(number(PARAMTRANS_NODE(Copper, General.ContourizeHighThreshold),
                      to(throughFloat, PARAMTRANS_FIELD(Binarization.multiHighThresh)))),
        direct(number(PARAMTRANS_NODE(Copper, General.ContourizeMiddleThreshold),
                      to(throughFloat, PARAMTRANS_FIELD(Binarization.relativeLowThresh)))),
        direct(number(PARAMTRANS_NODE(Copper, General.ContourizeLowThreshold),
                      to(throughFloat, PARAMTRANS_FIELD(Binarization.multiLowThresh)))),
        direct(name(PARAMTRANS_NODE(Copper, General.MergeType), kMergeTypeNames,
                    {to(truncateToInt, PARAMTRANS_FIELD(Summerize.mode))})),
        direct(number(PARAMTRANS_NODE(Copper, General.MergeDistance),
                      to(divide1000, PARAMTRANS_FIELD(Summerize.distance)))),
        entry(PARAMTRANS_SWITCH(Copper, Line.NickProt),
              {PARAMTRANS_FIELD(LineDetector.nickEnable), PARAMTRANS_FIELD(LineDetector.protEnable)},
              {PARAMTRANS_NICK_PROT_LISTS(Copper, Line.NickProt, LineDetector)}),
        entry(PARAMTRANS_SWITCH(Copper, Line.Width),
              {PARAMTRANS_FIELD(LineDetector.minSizeEnable), PARAMTRANS_FIELD(LineDetector.maxSizeEnable)},
              {PARAMTRANS_SIZE_LISTS(Copper, Line.Width.Widths, LineDetector),
               number(PARAMTRANS_NODE(Copper, Line.Width.MinLineWidth),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(LineDetector.criterions[0].minSizeAbsolute)))}),
        // Copied as it is, not inverted.
        direct(number(PARAMTRANS_NODE(Copper, PAndG.LowFreqWHRatio),
                      to(toFloat, PARAMTRANS_FIELD(PolygonDetector.lowFreqWHRatio)))),
        entry(
            PARAMTRANS_SWITCH(Copper, PAndG.LowFreq),
            {PARAMTRANS_FIELD(PolygonDetector.lowFreqNickEnable), PARAMTRANS_FIELD(PolygonDetector.lowFreqProtEnable)},
            {number(PARAMTRANS_NODE(Copper, PAndG.LowFreq.Nick),
                    to(divide1000ToFloat, PARAMTRANS_FIELD(PolygonDetector.criterions[0].lowFreqNick.dis))),
             number(PARAMTRANS_NODE(Copper, PAndG.LowFreq.Prot),
                    to(divide1000ToFloat, PARAMTRANS_FIELD(PolygonDetector.criterions[0].lowFreqProt.dis)))}),
        entry(PARAMTRANS_SWITCH(Copper, PAndG.HighFreq),
              {PARAMTRANS_FIELD(PolygonDetector.highFreqNickEnable),
               PARAMTRANS_FIELD(PolygonDetector.highFreqProtEnable)},
              {number(PARAMTRANS_NODE(Copper, PAndG.HighFreq.Nick),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(PolygonDetector.criterions[0].highFreqNick.dis))),
               number(PARAMTRANS_NODE(Copper, PAndG.HighFreq.Prot),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(PolygonDetector.criterions[0].highFreqProt.dis)))}),
        // The tolerance is a ratio, unscaled.
        entry(PARAMTRANS_SWITCH(Copper, PAndG.Clearance), {PARAMTRANS_FIELD(ClearanceDetector.enable)},
              {number(PARAMTRANS_NODE(Copper, PAndG.Clearance.Size),
                      to(divide1000, PARAMTRANS_FIELD(ClearanceDetector.minSize))),
               range(PARAMTRANS_NODE(Copper, PAndG.Clearance.Tolerance),
                     to(unchanged, PARAMTRANS_FIELD(ClearanceDetector.lower)),
                     to(unchanged, PARAMTRANS_FIELD(ClearanceDetector.upper)))}),
        entry(PARAMTRANS_SWITCH(Copper, Pad.NickProt),
              {PARAMTRANS_FIELD(CirclePadDetector.nickEnable), PARAMTRANS_FIELD(CirclePadDetector.protEnable)},
              {PARAMTRANS_NICK_PROT_LISTS(Copper, Pad.NickProt, CirclePadDetector)}),
        // Maximum before minimum.
        entry(PARAMTRANS_SWITCH(Copper, Pad.Radius),
              {PARAMTRANS_FIELD(CirclePadDetector.maxSizeEnable), PARAMTRANS_FIELD(CirclePadDetector.minSizeEnable)},
              {PARAMTRANS_SIZE_LISTS(Copper, Pad.Radius.Radius, CirclePadDetector)}),
        entry(PARAMTRANS_SWITCH(Copper, SMT.NickProt),
              {PARAMTRANS_FIELD(RectangleDetector.nickEnable), PARAMTRANS_FIELD(RectangleDetector.protEnable)},
              {PARAMTRANS_NICK_PROT_LISTS(Copper, SMT.NickProt, RectangleDetector)}),
        entry(PARAMTRANS_SWITCH(Copper, Filter.DrillFilter), {PARAMTRANS_FIELD(DrillMatcher.drillFilterEnable)},
              {number(PARAMTRANS_NODE(Copper, Filter.DrillFilter.ConductorAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(DrillMatcher.conductorDrillFilterAbsolute))),
               number(PARAMTRANS_NODE(Copper, Filter.DrillFilter.ConductorRatio),
                      to(toFloat, PARAMTRANS_FIELD(DrillMatcher.conductorDrillFilterRatio))),
               number(PARAMTRANS_NODE(Copper, Filter.DrillFilter.LaminateAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(DrillMatcher.laminateDrillFilterAbsolute))),
               number(PARAMTRANS_NODE(Copper, Filter.DrillFilter.LaminateRatio),
                      to(toFloat, PARAMTRANS_FIELD(DrillMatcher.laminateDrillFilterRatio)))}),
        direct(range(PARAMTRANS_NODE(Copper, Drill.DetectDrillSizeRange),
                     to(divide1000ToFloat, PARAMTRANS_FIELD(DrillDetector.minDrillRadius)),
                     to(divide1000ToFloat, PARAMTRANS_FIELD(DrillDetector.maxDrillRadius)))),
        entry(PARAMTRANS_SWITCH(Copper, Drill.Missing), {PARAMTRANS_FIELD(DrillDetector.missingEnable)}),
        entry(PARAMTRANS_SWITCH(Copper, Drill.Size), {PARAMTRANS_FIELD(DrillDetector.radiusEnable)},
              {range(PARAMTRANS_NODE(Copper, Drill.Size.SizeRatioRange),
                     to(toFloat, PARAMTRANS_FIELD(DrillDetector.radiusLower)),
                     to(toFloat, PARAMTRANS_FIELD(DrillDetector.radiusUpper)))}),
        entry(PARAMTRANS_SWITCH(Copper, Drill.NickProt), {PARAMTRANS_FIELD(DrillDetector.nickProtEnable)},
              {number(PARAMTRANS_NODE(Copper, Drill.NickProt.NickAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(DrillDetector.nickAbsolute))),
               number(PARAMTRANS_NODE(Copper, Drill.NickProt.NickRatio),
                      to(toFloat, PARAMTRANS_FIELD(DrillDetector.nickRatio))),
               number(PARAMTRANS_NODE(Copper, Drill.NickProt.ProtAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(DrillDetector.protAbsolute))),
               number(PARAMTRANS_NODE(Copper, Drill.NickProt.ProtRatio),
                      to(toFloat, PARAMTRANS_FIELD(DrillDetector.protRatio)))}),
        entry(PARAMTRANS_SWITCH(Copper, Drill.Shift), {PARAMTRANS_FIELD(DrillDetector.shiftEnable)},
              {number(PARAMTRANS_NODE(Copper, Drill.Shift.Distance),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(DrillDetector.shiftThresh)))}),
        entry(PARAMTRANS_SWITCH(Copper, Drill.Breakage), {PARAMTRANS_FIELD(DrillDetector.breakageEnable)},
              {number(PARAMTRANS_NODE(Copper, Drill.Breakage.Distance),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(DrillDetector.breakageThresh)))}),
        entry(PARAMTRANS_SWITCH(Copper, Drill.RingThin), {PARAMTRANS_FIELD(DrillDetector.ringThinEnable)},
              {number(PARAMTRANS_NODE(Copper, Drill.RingThin.Distance),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(DrillDetector.ringThinThresh)))}),
        entry(PARAMTRANS_SWITCH(Copper, Drill.Island), {PARAMTRANS_FIELD(DrillDetector.islandEnable)},
              {number(PARAMTRANS_NODE(Copper, Drill.Island.SizeAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(DrillDetector.islandSizeAbsolute))),
               number(PARAMTRANS_NODE(Copper, Drill.Island.SizeRatio),
                      to(toFloat, PARAMTRANS_FIELD(DrillDetector.islandSizeRatio)))}),
        entry(PARAMTRANS_SWITCH(Copper, Drill.Block), {PARAMTRANS_FIELD(DrillDetector.blockEnable)},
              {number(PARAMTRANS_NODE(Copper, Drill.Block.AreaRatio),
                      to(toFloat, PARAMTRANS_FIELD(DrillDetector.blockAreaRatio)))}),
        entry(PARAMTRANS_SWITCH(Copper, NonCircleDrill.Missing),
              {PARAMTRANS_FIELD(NonCircleDrillDetector.missingEnable)}),
        entry(PARAMTRANS_SWITCH(Copper, NonCircleDrill.NickProt),
              {PARAMTRANS_FIELD(NonCircleDrillDetector.nickProtEnable)},
              {number(PARAMTRANS_NODE(Copper, NonCircleDrill.NickProt.NickAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(NonCircleDrillDetector.nickAbsolute))),
               number(PARAMTRANS_NODE(Copper, NonCircleDrill.NickProt.ProtAbsolute),
                      to(divide1000ToFloat, PARAMTRANS_FIELD(NonCircleDrillDetector.protAbsolute)))}),
        entry(PARAMTRANS_SWITCH(Copper, NonCircleDrill.Block), {PARAMTRANS_FIELD(NonCircleDrillDetector.blockEnable)},
              {number(PARAMTRANS_NODE(Copper, NonCircleDrill.Block.AreaRatio),
                      to(toFloat, PARAMTRANS_FIELD(NonCircleDrillDetector.blockAreaRatio)))}),
    };
    // The table is a function-local static: it is built on the first call, once even if several
    // threads arrive together, and later calls return the same vector. The reference stays valid
    // until the program ends its statics, so callers need no copy. Nothing in the table depends on
    // a particular user file or settings object; the list rows get both as arguments when they
    // run.
    return entries;
}

#undef PARAMTRANS_NICK_PROT_LISTS
#undef PARAMTRANS_SIZE_LISTS
}  // namespace

// The way into this layout from outside the file, as the table and the list builders are local to
// it. The settings are changed in place and the user configuration is only read. A list row
// replaces whole lists, so a caller that needs the earlier ones must copy them before this call.
void mapUserConfigV1ToInspect(InspectSettings& inspect, const UserConfigV1& config) {
    rows::applyMapping(inspect, config, copperEntries());
}

}  // namespace paramtrans
