#include "transform/copper_mapping.h"

#include <memory>
#include <variant>
#include <vector>

#include "transform/mapping_support.h"

namespace paramtrans {
namespace {

// Where a row reads and writes. The table names them by path through these
// macros, so each row can be checked against the layout line by line.
using FlagOf = bool (*)(const UserConfigV1&);
using NodeOf = const ConfigNodePtr& (*)(const UserConfigV1&);
using SwitchOf = OptionalValue<bool>& (*)(InspectSettings&);
using FloatOf = OptionalValue<float>& (*)(InspectSettings&);
using ListsOf = void (*)(InspectSettings&, const UserConfigV1&);

#define FLAG(path) +[](const UserConfigV1& c) { return c.path.enable; }
#define NODE(path) +[](const UserConfigV1& c) -> const ConfigNodePtr& { return c.path; }
#define FIELD(path) +[](InspectSettings& s) -> auto& { return s.path; }

// One destination and the conversion that fills it.
template <class T>
struct Write {
    T (*convert)(double);
    OptionalValue<T>& (*field)(InspectSettings&);
};
using AnyWrite = std::variant<Write<float>, Write<double>, Write<int>>;

template <class T>
AnyWrite to(T (*convert)(double), OptionalValue<T>& (*field)(InspectSettings&)) {
    return Write<T>{convert, field};
}

bool writable(const AnyWrite& write, double x) {
    return std::visit([x](const auto& w) { return isWritable(w.convert(x)); }, write);
}

void store(InspectSettings& inspect, const AnyWrite& write, double x) {
    std::visit(
        [&](const auto& w) {
            const auto value = w.convert(x);
            if (isWritable(value)) w.field(inspect) = value;
        },
        write);
}

// A parameter of a row: a DOUBLE with one destination, a DOUBLE_RANGE whose
// two halves go to two destinations, or an ENUM whose name table gives the
// value for every destination listed.
struct Param {
    enum Kind { Number, Range, Name } kind;
    NodeOf node;
    std::vector<AnyWrite> writes;
    const NameTable* names = nullptr;
};

Param number(NodeOf node, AnyWrite write) { return {Param::Number, node, {write}}; }
Param range(NodeOf node, AnyWrite first, AnyWrite second) { return {Param::Range, node, {first, second}}; }
Param name(NodeOf node, const NameTable& names, std::vector<AnyWrite> writes) {
    return {Param::Name, node, std::move(writes), &names};
}

void applyParam(InspectSettings& inspect, const UserConfigV1& config, const Param& param) {
    const ConfigNodePtr& node = param.node(config);
    switch (param.kind) {
    case Param::Number:
        if (const auto n = asDoubleNode(node)) store(inspect, param.writes[0], n->value);
        break;
    case Param::Range:
        // A range is usable only whole: a half that would not be finite drops both.
        if (const auto r = asDoubleRangeNode(node)) {
            if (writable(param.writes[0], r->first) && writable(param.writes[1], r->second)) {
                store(inspect, param.writes[0], r->first);
                store(inspect, param.writes[1], r->second);
            }
        }
        break;
    case Param::Name:
        if (const auto e = asEnumNode(node)) {
            if (const double* value = lookupName(*param.names, e->value)) {
                for (const AnyWrite& write : param.writes) store(inspect, write, *value);
            }
        }
        break;
    }
}

// An item of a nick/prot or size array: a SECTION whose "Range" and "Value"
// are both DOUBLE_RANGE nodes, converted as a whole.
struct RangeItem {
    float begin = 0, end = 0;
    float lowRatio = 0;   // 1 - first of the value
    float highRatio = 0;  // second of the value - 1
};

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
    return isWritable(out.begin) && isWritable(out.end) && isWritable(out.lowRatio) && isWritable(out.highRatio);
}

OptionalValue<float> generalValue(const ConfigNodePtr& node) {
    if (const auto n = asDoubleNode(node)) {
        const float value = divide1000ToFloat(n->value);
        if (isWritable(value)) return value;
    }
    return {};
}

// Nick/prot lists: one nick and one prot group per counting item, the
// entry's general values as their absolute limits where usable.
template <class Entry, class Criterion>
void rebuildNickProtLists(const Entry& entry, Criterion& criterion) {
    using Group = typename decltype(criterion.nick)::value_type;
    const OptionalValue<float> general_nick_value = generalValue(entry.GeneralNick);
    const OptionalValue<float> general_prot_value = generalValue(entry.GeneralProt);
    criterion.nick.clear();
    criterion.prot.clear();
    const auto array = asArrayNode(entry.NickProts);
    if (!array) return;
    for (const ConfigNodePtr& node : array->items) {
        RangeItem item;
        if (!readRangeItem(node, item)) continue;
        Group group;
        group.begin = item.begin;
        group.end = item.end;
        if (general_nick_value.has) group.disAbsolute = general_nick_value;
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
    criterion.minSize.clear();
    criterion.maxSize.clear();
    const auto array = asArrayNode(sizes);
    if (!array) return;
    for (const ConfigNodePtr& node : array->items) {
        RangeItem item;
        if (!readRangeItem(node, item)) continue;
        Group low;
        low.begin = item.begin;
        low.end = item.end;
        low.ratio = item.lowRatio;
        criterion.minSize.push_back(low);
        Group high;
        high.begin = item.begin;
        high.end = item.end;
        high.ratio = item.highRatio;
        criterion.maxSize.push_back(high);
    }
}

#define NICK_PROT_LISTS(entry, detector) \
    +[](InspectSettings& s, const UserConfigV1& c) { rebuildNickProtLists(c.entry, s.detector.criterions[0]); }
#define SIZE_LISTS(array, detector) \
    +[](InspectSettings& s, const UserConfigV1& c) { rebuildSizeLists(c.array, s.detector.criterions[0]); }

// The island and pinhole rules: the topology switch is on only when both
// filter entries are, and then the smaller filter size (the cosmetic one on
// a tie) becomes the topology criterion's size.
struct SmallerOfTwoRule {
    SwitchOf cosmeticEnable, criticalEnable;
    FloatOf cosmeticSize, criticalSize;
    SwitchOf topologyEnable;
    FloatOf topologySize;
};

void applySmallerOfTwo(InspectSettings& inspect, const SmallerOfTwoRule& rule) {
    const bool both = rule.cosmeticEnable(inspect).value && rule.criticalEnable(inspect).value;
    rule.topologyEnable(inspect) = both;
    if (!both) return;
    const OptionalValue<float> cosmetic = rule.cosmeticSize(inspect);
    const OptionalValue<float> critical = rule.criticalSize(inspect);
    rule.topologySize(inspect) = critical.value < cosmetic.value ? critical : cosmetic;
}

const SmallerOfTwoRule kIslandRule = {
    FIELD(PostProcessing.UncriticalFilter.cosmeticIslandEnable),
    FIELD(PostProcessing.UncriticalFilter.criticalIslandEnable),
    FIELD(PostProcessing.UncriticalFilter.cosmeticIsland),
    FIELD(PostProcessing.UncriticalFilter.criticalIsland),
    FIELD(TopologyDetector.islandEnable),
    FIELD(TopologyDetector.criterions[0].island.size),
};

const SmallerOfTwoRule kPinholeRule = {
    FIELD(PostProcessing.UncriticalFilter.cosmeticPinholeEnable),
    FIELD(PostProcessing.UncriticalFilter.criticalPinholeEnable),
    FIELD(PostProcessing.UncriticalFilter.cosmeticPinhole),
    FIELD(PostProcessing.UncriticalFilter.criticalPinhole),
    FIELD(TopologyDetector.pinholeEnable),
    FIELD(TopologyDetector.criterions[0].pinhole.size),
};

// A row: an entry (its switches always set to its flag, the rest only when
// the flag is true: first the lists, then the parameters), a direct
// parameter (no flag), or one of the two rules.
struct CopperRow {
    enum Gate { Entry, None, Rule } gate;
    FlagOf flag = nullptr;
    std::vector<SwitchOf> switches;
    ListsOf lists = nullptr;
    std::vector<Param> params;
    const SmallerOfTwoRule* rule = nullptr;
};

CopperRow entry(FlagOf flag, std::vector<SwitchOf> switches, std::vector<Param> params = {}, ListsOf lists = nullptr) {
    return {CopperRow::Entry, flag, std::move(switches), lists, std::move(params), nullptr};
}
CopperRow direct(Param param) { return {CopperRow::None, nullptr, {}, nullptr, {std::move(param)}, nullptr}; }
CopperRow rule(const SmallerOfTwoRule& r) { return {CopperRow::Rule, nullptr, {}, nullptr, {}, &r}; }

const std::vector<CopperRow>& copperRows() {
    static const std::vector<CopperRow> rows = {
        // 1
        entry(FLAG(DRC.CosmeticIsland), {FIELD(PostProcessing.UncriticalFilter.cosmeticIslandEnable)},
              {number(NODE(DRC.CosmeticIsland.SizeAbsolute),
                      to(divide1000ToFloat, FIELD(PostProcessing.UncriticalFilter.cosmeticIsland)))}),
        // 2
        entry(FLAG(DRC.CriticalIsland), {FIELD(PostProcessing.UncriticalFilter.criticalIslandEnable)},
              {number(NODE(DRC.CriticalIsland.SizeAbsolute),
                      to(divide1000ToFloat, FIELD(PostProcessing.UncriticalFilter.criticalIsland)))}),
        // 3
        rule(kIslandRule),
        // 4
        entry(FLAG(DRC.CosmeticPinhole), {FIELD(PostProcessing.UncriticalFilter.cosmeticPinholeEnable)},
              {number(NODE(DRC.CosmeticPinhole.SizeAbsolute),
                      to(divide1000ToFloat, FIELD(PostProcessing.UncriticalFilter.cosmeticPinhole)))}),
        // 5
        entry(FLAG(DRC.CriticalPinhole), {FIELD(PostProcessing.UncriticalFilter.criticalPinholeEnable)},
              {number(NODE(DRC.CriticalPinhole.SizeAbsolute),
                      to(divide1000ToFloat, FIELD(PostProcessing.UncriticalFilter.criticalPinhole)))}),
        // 6
        rule(kPinholeRule),
        // 7
        entry(FLAG(DRC.Space), {FIELD(SpacingDetector.enable)},
              {number(NODE(DRC.Space.MinimumSpace), to(divide1000ToFloat, FIELD(SpacingDetector.criterions[0].distance)))}),
        // 8: the flag gates the parameter but governs no switch.
        entry(FLAG(DRC.Dishdown), {},
              {name(NODE(DRC.Dishdown.Senstivety), kSensitivityNames,
                    {to(toFloat, FIELD(PostProcessing.OxideFilter.circleNick)),
                     to(toFloat, FIELD(PostProcessing.OxideFilter.lineNick)),
                     to(toFloat, FIELD(PostProcessing.OxideFilter.pinhole)),
                     to(toFloat, FIELD(PostProcessing.OxideFilter.polygonNick))})}),
        // 9
        direct(number(NODE(General.ContourizeHighThreshold), to(throughFloat, FIELD(Binarization.multiHighThresh)))),
        // 10
        direct(number(NODE(General.ContourizeMiddleThreshold), to(throughFloat, FIELD(Binarization.relativeLowThresh)))),
        // 11
        direct(number(NODE(General.ContourizeLowThreshold), to(throughFloat, FIELD(Binarization.multiLowThresh)))),
        // 12
        direct(name(NODE(General.MergeType), kMergeTypeNames, {to(truncateToInt, FIELD(Summerize.mode))})),
        // 13
        direct(number(NODE(General.MergeDistance), to(divide1000, FIELD(Summerize.distance)))),
        // 14
        entry(FLAG(Line.NickProt), {FIELD(LineDetector.nickEnable), FIELD(LineDetector.protEnable)}, {},
              NICK_PROT_LISTS(Line.NickProt, LineDetector)),
        // 15
        entry(FLAG(Line.Width), {FIELD(LineDetector.minSizeEnable), FIELD(LineDetector.maxSizeEnable)},
              {number(NODE(Line.Width.MinLineWidth),
                      to(divide1000ToFloat, FIELD(LineDetector.criterions[0].minSizeAbsolute)))},
              SIZE_LISTS(Line.Width.Widths, LineDetector)),
        // 16: copied as it is, not inverted.
        direct(number(NODE(PAndG.LowFreqWHRatio), to(toFloat, FIELD(PolygonDetector.lowFreqWHRatio)))),
        // 17
        entry(FLAG(PAndG.LowFreq), {FIELD(PolygonDetector.lowFreqNickEnable), FIELD(PolygonDetector.lowFreqProtEnable)},
              {number(NODE(PAndG.LowFreq.Nick), to(divide1000ToFloat, FIELD(PolygonDetector.criterions[0].lowFreqNick.dis))),
               number(NODE(PAndG.LowFreq.Prot), to(divide1000ToFloat, FIELD(PolygonDetector.criterions[0].lowFreqProt.dis)))}),
        // 18
        entry(FLAG(PAndG.HighFreq), {FIELD(PolygonDetector.highFreqNickEnable), FIELD(PolygonDetector.highFreqProtEnable)},
              {number(NODE(PAndG.HighFreq.Nick), to(divide1000ToFloat, FIELD(PolygonDetector.criterions[0].highFreqNick.dis))),
               number(NODE(PAndG.HighFreq.Prot), to(divide1000ToFloat, FIELD(PolygonDetector.criterions[0].highFreqProt.dis)))}),
        // 19: the tolerance is a ratio, unscaled.
        entry(FLAG(PAndG.Clearance), {FIELD(ClearanceDetector.enable)},
              {number(NODE(PAndG.Clearance.Size), to(divide1000, FIELD(ClearanceDetector.minSize))),
               range(NODE(PAndG.Clearance.Tolerance), to(unchanged, FIELD(ClearanceDetector.lower)),
                     to(unchanged, FIELD(ClearanceDetector.upper)))}),
        // 20
        entry(FLAG(Pad.NickProt), {FIELD(CirclePadDetector.nickEnable), FIELD(CirclePadDetector.protEnable)}, {},
              NICK_PROT_LISTS(Pad.NickProt, CirclePadDetector)),
        // 21: maximum before minimum.
        entry(FLAG(Pad.Radius), {FIELD(CirclePadDetector.maxSizeEnable), FIELD(CirclePadDetector.minSizeEnable)}, {},
              SIZE_LISTS(Pad.Radius.Radius, CirclePadDetector)),
        // 22
        entry(FLAG(SMT.NickProt), {FIELD(RectangleDetector.nickEnable), FIELD(RectangleDetector.protEnable)}, {},
              NICK_PROT_LISTS(SMT.NickProt, RectangleDetector)),
        // 23
        entry(FLAG(Filter.DrillFilter), {FIELD(DrillMatcher.drillFilterEnable)},
              {number(NODE(Filter.DrillFilter.ConductorAbsolute),
                      to(divide1000ToFloat, FIELD(DrillMatcher.conductorDrillFilterAbsolute))),
               number(NODE(Filter.DrillFilter.ConductorRatio), to(toFloat, FIELD(DrillMatcher.conductorDrillFilterRatio))),
               number(NODE(Filter.DrillFilter.LaminateAbsolute),
                      to(divide1000ToFloat, FIELD(DrillMatcher.laminateDrillFilterAbsolute))),
               number(NODE(Filter.DrillFilter.LaminateRatio), to(toFloat, FIELD(DrillMatcher.laminateDrillFilterRatio)))}),
        // 24
        direct(range(NODE(Drill.DetectDrillSizeRange), to(divide1000ToFloat, FIELD(DrillDetector.minDrillRadius)),
                     to(divide1000ToFloat, FIELD(DrillDetector.maxDrillRadius)))),
        // 25
        entry(FLAG(Drill.Missing), {FIELD(DrillDetector.missingEnable)}),
        // 26
        entry(FLAG(Drill.Size), {FIELD(DrillDetector.radiusEnable)},
              {range(NODE(Drill.Size.SizeRatioRange), to(toFloat, FIELD(DrillDetector.radiusLower)),
                     to(toFloat, FIELD(DrillDetector.radiusUpper)))}),
        // 27
        entry(FLAG(Drill.NickProt), {FIELD(DrillDetector.nickProtEnable)},
              {number(NODE(Drill.NickProt.NickAbsolute), to(divide1000ToFloat, FIELD(DrillDetector.nickAbsolute))),
               number(NODE(Drill.NickProt.NickRatio), to(toFloat, FIELD(DrillDetector.nickRatio))),
               number(NODE(Drill.NickProt.ProtAbsolute), to(divide1000ToFloat, FIELD(DrillDetector.protAbsolute))),
               number(NODE(Drill.NickProt.ProtRatio), to(toFloat, FIELD(DrillDetector.protRatio)))}),
        // 28
        entry(FLAG(Drill.Shift), {FIELD(DrillDetector.shiftEnable)},
              {number(NODE(Drill.Shift.Distance), to(divide1000ToFloat, FIELD(DrillDetector.shiftThresh)))}),
        // 29
        entry(FLAG(Drill.Breakage), {FIELD(DrillDetector.breakageEnable)},
              {number(NODE(Drill.Breakage.Distance), to(divide1000ToFloat, FIELD(DrillDetector.breakageThresh)))}),
        // 30
        entry(FLAG(Drill.RingThin), {FIELD(DrillDetector.ringThinEnable)},
              {number(NODE(Drill.RingThin.Distance), to(divide1000ToFloat, FIELD(DrillDetector.ringThinThresh)))}),
        // 31
        entry(FLAG(Drill.Island), {FIELD(DrillDetector.islandEnable)},
              {number(NODE(Drill.Island.SizeAbsolute), to(divide1000ToFloat, FIELD(DrillDetector.islandSizeAbsolute))),
               number(NODE(Drill.Island.SizeRatio), to(toFloat, FIELD(DrillDetector.islandSizeRatio)))}),
        // 32
        entry(FLAG(Drill.Block), {FIELD(DrillDetector.blockEnable)},
              {number(NODE(Drill.Block.AreaRatio), to(toFloat, FIELD(DrillDetector.blockAreaRatio)))}),
        // 33
        entry(FLAG(NonCircleDrill.Missing), {FIELD(NonCircleDrillDetector.missingEnable)}),
        // 34
        entry(FLAG(NonCircleDrill.NickProt), {FIELD(NonCircleDrillDetector.nickProtEnable)},
              {number(NODE(NonCircleDrill.NickProt.NickAbsolute),
                      to(divide1000ToFloat, FIELD(NonCircleDrillDetector.nickAbsolute))),
               number(NODE(NonCircleDrill.NickProt.ProtAbsolute),
                      to(divide1000ToFloat, FIELD(NonCircleDrillDetector.protAbsolute)))}),
        // 35
        entry(FLAG(NonCircleDrill.Block), {FIELD(NonCircleDrillDetector.blockEnable)},
              {number(NODE(NonCircleDrill.Block.AreaRatio), to(toFloat, FIELD(NonCircleDrillDetector.blockAreaRatio)))}),
    };
    return rows;
}

void applyRow(InspectSettings& inspect, const UserConfigV1& config, const CopperRow& row) {
    switch (row.gate) {
    case CopperRow::Entry: {
        const bool enable = row.flag(config);
        for (SwitchOf field : row.switches) field(inspect) = enable;
        if (!enable) return;
        break;
    }
    case CopperRow::None:
        break;
    case CopperRow::Rule:
        applySmallerOfTwo(inspect, *row.rule);
        return;
    }
    if (row.lists != nullptr) row.lists(inspect, config);
    for (const Param& param : row.params) applyParam(inspect, config, param);
}

}  // namespace

void mapUserConfigV1ToInspect(InspectSettings& inspect, const UserConfigV1& config) {
    for (const CopperRow& row : copperRows()) applyRow(inspect, config, row);
}

void mapUserConfigV1ToLearn(LearnSettings& learn, const UserConfigV1& config) {
    applyContourizeMiddleThreshold(learn, config.General.ContourizeMiddleThreshold);
}

void importUserConfigV1(const Json& document, InspectSettings& inspect, LearnSettings& learn) {
    const UserConfigV1 user_config = parseUserConfigV1(document);
    mapUserConfigV1ToInspect(inspect, user_config);
    mapUserConfigV1ToLearn(learn, user_config);
}

}  // namespace paramtrans
