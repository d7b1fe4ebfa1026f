#include "transform/paper_mapping.h"

#include <variant>
#include <vector>

#include "settings/rank_index.h"
#include "transform/mapping_support.h"

namespace paramtrans {
namespace {

using FlagOf = bool (*)(const UserConfigV2&);
using NodeOf = const ConfigNodePtr& (*)(const UserConfigV2&);
using SwitchOf = OptionalValue<bool>& (*)(InspectSettings&);

template <class T>
using FieldOf = OptionalValue<T>& (*)(InspectSettings&);
template <class T>
using RankFieldOf = OptionalValue<T>& (*)(InspectSettings&, int rank);

#define FLAG(path) +[](const UserConfigV2& c) { return c.path.enable; }
#define NODE(path) +[](const UserConfigV2& c) -> const ConfigNodePtr& { return c.path; }
#define FIELD(path) +[](InspectSettings& s) -> auto& { return s.path; }
// A field of the criterion of a rank, created with its defaults when absent.
#define CRIT(detector, path) +[](InspectSettings& s, int r) -> auto& { return s.detector.criterions[r].path; }
// A field of the first group of a criterion's list, the list cut or grown to
// exactly that one group first.
#define GROUP0(detector, list, field) \
    +[](InspectSettings& s, int r) -> auto& { return onlyFirstGroup(s.detector.criterions[r].list).field; }

template <class List>
typename List::value_type& onlyFirstGroup(List& list) {
    if (list.empty()) list.emplace_back();
    list.erase(list.begin() + 1, list.end());
    return list.front();
}

// The five patterns of the steps.
struct Switch {
    FlagOf flag;
    SwitchOf field;
};

template <class T>
struct DirectValueOf {
    NodeOf source;
    T (*convert)(double);
    FieldOf<T> field;
};
using DirectValue = std::variant<DirectValueOf<float>, DirectValueOf<double>>;

struct MergeType {
    NodeOf source;
    FieldOf<int> field;
};

template <class T>
struct RankValueOf {
    NodeOf source;
    T (*convert)(double);
    RankFieldOf<T> field;
};
using RankValue = std::variant<RankValueOf<float>, RankValueOf<int>>;

struct RankListValue {
    NodeOf source;
    float (*convert)(double);
    RankFieldOf<float> field;
};

using PaperStep = std::variant<Switch, DirectValue, MergeType, RankValue, RankListValue>;

template <class T>
DirectValue directValue(NodeOf source, T (*convert)(double), FieldOf<T> field) {
    return DirectValueOf<T>{source, convert, field};
}
template <class T>
RankValue rankValue(NodeOf source, T (*convert)(double), RankFieldOf<T> field) {
    return RankValueOf<T>{source, convert, field};
}

// The switch's value gates the steps of its entry, which follow it.
bool applySwitch(InspectSettings& inspect, const UserConfigV2& config, const Switch& step) {
    const bool enable = step.flag(config);
    step.field(inspect) = enable;
    return enable;
}

void applyDirectValue(InspectSettings& inspect, const UserConfigV2& config, const DirectValue& step) {
    std::visit(
        [&](const auto& s) {
            if (const auto n = asDoubleNode(s.source(config))) {
                const auto value = s.convert(n->value);
                if (isWritable(value)) s.field(inspect) = value;
            }
        },
        step);
}

void applyMergeType(InspectSettings& inspect, const UserConfigV2& config, const MergeType& step) {
    if (const auto e = asEnumNode(step.source(config))) {
        if (const double* mode = lookupName(kMergeTypeNames, e->value)) step.field(inspect) = truncateToInt(*mode);
    }
}

// Each number item goes to the criterion of the rank it names; a value that
// is not writable is dropped before its rank's criterion is looked up, so it
// creates nothing. The last item of a rank wins.
template <class T>
void applyRankItems(InspectSettings& inspect, const RankIndex& ranks, const ConfigNodePtr& source, T (*convert)(double), RankFieldOf<T> field) {
    const auto array = asArrayNode(source);
    if (!array) return;
    for (const ConfigNodePtr& item : array->items) {
        const auto n = asDoubleNode(item);
        if (!n) continue;
        const T value = convert(n->value);
        if (!isWritable(value)) continue;
        const int rank = ranks.valueOf(n->rank);
        if (rank == kNoRank) continue;
        field(inspect, rank) = value;
    }
}

void applyRankValue(InspectSettings& inspect, const RankIndex& ranks, const UserConfigV2& config, const RankValue& step) {
    std::visit([&](const auto& s) { applyRankItems(inspect, ranks, s.source(config), s.convert, s.field); }, step);
}

void applyRankListValue(InspectSettings& inspect, const RankIndex& ranks, const UserConfigV2& config,
                        const RankListValue& step) {
    applyRankItems(inspect, ranks, step.source(config), step.convert, step.field);
}

const std::vector<PaperStep>& paperSteps() {
    static const std::vector<PaperStep> steps = {
        /* 1 */ directValue(NODE(General.ContourizeHighThreshold), throughFloat, FIELD(Binarization.multiHighThresh)),
        /* 2 */ directValue(NODE(General.ContourizeLowThreshold), throughFloat, FIELD(Binarization.multiLowThresh)),
        /* 3 */ MergeType{NODE(General.MergeType), FIELD(Summerize.mode)},
        /* 4 */ directValue(NODE(General.MergeDistance), divide1000, FIELD(Summerize.distance)),
        /* 5 */ directValue(NODE(PAndG.LowFreqLWRatio), toFloat, FIELD(PolygonDetector.lowFreqWHRatio)),
        /* 6 */ Switch{FLAG(PAndG.LowFreqNick), FIELD(PolygonDetector.lowFreqNickEnable)},
        /* 7 */ rankValue(NODE(PAndG.LowFreqNick.Width), divide1000ToFloat, CRIT(PolygonDetector, lowFreqNick.dis)),
        /* 8 */ rankValue(NODE(PAndG.LowFreqNick.Length), divide1000ToFloat, CRIT(PolygonDetector, lowFreqNick.length)),
        /* 9 */ rankValue(NODE(PAndG.LowFreqNick.Area), divide1000TwiceToFloat, CRIT(PolygonDetector, lowFreqNick.area)),
        /* 10 */ Switch{FLAG(PAndG.LowFreqProt), FIELD(PolygonDetector.lowFreqProtEnable)},
        /* 11 */ rankValue(NODE(PAndG.LowFreqProt.Width), divide1000ToFloat, CRIT(PolygonDetector, lowFreqProt.dis)),
        /* 12 */ rankValue(NODE(PAndG.LowFreqProt.Length), divide1000ToFloat, CRIT(PolygonDetector, lowFreqProt.length)),
        /* 13 */ rankValue(NODE(PAndG.LowFreqProt.Area), divide1000TwiceToFloat, CRIT(PolygonDetector, lowFreqProt.area)),
        /* 14 */ Switch{FLAG(PAndG.HighFreqNick), FIELD(PolygonDetector.highFreqNickEnable)},
        /* 15 */ rankValue(NODE(PAndG.HighFreqNick.Width), divide1000ToFloat, CRIT(PolygonDetector, highFreqNick.dis)),
        /* 16 */ rankValue(NODE(PAndG.HighFreqNick.Length), divide1000ToFloat, CRIT(PolygonDetector, highFreqNick.length)),
        /* 17 */ rankValue(NODE(PAndG.HighFreqNick.Area), divide1000TwiceToFloat, CRIT(PolygonDetector, highFreqNick.area)),
        /* 18 */ Switch{FLAG(PAndG.HighFreqProt), FIELD(PolygonDetector.highFreqProtEnable)},
        /* 19 */ rankValue(NODE(PAndG.HighFreqProt.Width), divide1000ToFloat, CRIT(PolygonDetector, highFreqProt.dis)),
        /* 20 */ rankValue(NODE(PAndG.HighFreqProt.Length), divide1000ToFloat, CRIT(PolygonDetector, highFreqProt.length)),
        /* 21 */ rankValue(NODE(PAndG.HighFreqProt.Area), divide1000TwiceToFloat, CRIT(PolygonDetector, highFreqProt.area)),
        /* 22 */ Switch{FLAG(DRC.Island), FIELD(TopologyDetector.islandEnable)},
        /* 23 */ rankValue(NODE(DRC.Island.Size), divide1000ToFloat, CRIT(TopologyDetector, island.size)),
        /* 24 */ rankValue(NODE(DRC.Island.Area), divide1000TwiceToFloat, CRIT(TopologyDetector, island.area)),
        /* 25 */ Switch{FLAG(DRC.Pinhole), FIELD(TopologyDetector.pinholeEnable)},
        /* 26 */ rankValue(NODE(DRC.Pinhole.Size), divide1000ToFloat, CRIT(TopologyDetector, pinhole.size)),
        /* 27 */ rankValue(NODE(DRC.Pinhole.Area), divide1000TwiceToFloat, CRIT(TopologyDetector, pinhole.area)),
        /* 28 */ Switch{FLAG(Pad.Nick), FIELD(CirclePadDetector.nickEnable)},
        /* 29 */ RankListValue{NODE(Pad.Nick.WidthAbsolute), divide1000ToFloat, GROUP0(CirclePadDetector, nick, disAbsolute)},
        /* 30 */ RankListValue{NODE(Pad.Nick.WidthRatio), toFloat, GROUP0(CirclePadDetector, nick, disRatio)},
        /* 31 */ RankListValue{NODE(Pad.Nick.Length), divide1000ToFloat, GROUP0(CirclePadDetector, nick, length)},
        /* 32 */ RankListValue{NODE(Pad.Nick.Area), divide1000TwiceToFloat, GROUP0(CirclePadDetector, nick, area)},
        /* 33 */ Switch{FLAG(Pad.Prot), FIELD(CirclePadDetector.protEnable)},
        /* 34 */ RankListValue{NODE(Pad.Prot.WidthAbsolute), divide1000ToFloat, GROUP0(CirclePadDetector, prot, disAbsolute)},
        /* 35 */ RankListValue{NODE(Pad.Prot.WidthRatio), toFloat, GROUP0(CirclePadDetector, prot, disRatio)},
        /* 36 */ RankListValue{NODE(Pad.Prot.Length), divide1000ToFloat, GROUP0(CirclePadDetector, prot, length)},
        /* 37 */ RankListValue{NODE(Pad.Prot.Area), divide1000TwiceToFloat, GROUP0(CirclePadDetector, prot, area)},
        /* 38 */ Switch{FLAG(Pad.MinSize), FIELD(CirclePadDetector.minSizeEnable)},
        /* 39 */ RankListValue{NODE(Pad.MinSize.Ratio), oneMinusInFloat, GROUP0(CirclePadDetector, minSize, ratio)},
        /* 40 */ Switch{FLAG(Pad.MaxSize), FIELD(CirclePadDetector.maxSizeEnable)},
        /* 41 */ RankListValue{NODE(Pad.MaxSize.Ratio), minusOneInFloat, GROUP0(CirclePadDetector, maxSize, ratio)},
        /* 42 */ Switch{FLAG(Line.Nick), FIELD(LineDetector.nickEnable)},
        /* 43 */ RankListValue{NODE(Line.Nick.WidthAbsolute), divide1000ToFloat, GROUP0(LineDetector, nick, disAbsolute)},
        /* 44 */ RankListValue{NODE(Line.Nick.WidthRatio), toFloat, GROUP0(LineDetector, nick, disRatio)},
        /* 45 */ RankListValue{NODE(Line.Nick.Length), divide1000ToFloat, GROUP0(LineDetector, nick, length)},
        /* 46 */ RankListValue{NODE(Line.Nick.Area), divide1000TwiceToFloat, GROUP0(LineDetector, nick, area)},
        /* 47 */ Switch{FLAG(Line.Prot), FIELD(LineDetector.protEnable)},
        /* 48 */ RankListValue{NODE(Line.Prot.WidthAbsolute), divide1000ToFloat, GROUP0(LineDetector, prot, disAbsolute)},
        /* 49 */ RankListValue{NODE(Line.Prot.WidthRatio), toFloat, GROUP0(LineDetector, prot, disRatio)},
        /* 50 */ RankListValue{NODE(Line.Prot.Length), divide1000ToFloat, GROUP0(LineDetector, prot, length)},
        /* 51 */ RankListValue{NODE(Line.Prot.Area), divide1000TwiceToFloat, GROUP0(LineDetector, prot, area)},
        /* 52 */ Switch{FLAG(Line.MinWidth), FIELD(LineDetector.minSizeEnable)},
        /* 53 */ rankValue(NODE(Line.MinWidth.Absolute), divide1000ToFloat, CRIT(LineDetector, minSizeAbsolute)),
        /* 54 */ RankListValue{NODE(Line.MinWidth.Ratio), oneMinusInFloat, GROUP0(LineDetector, minSize, ratio)},
        /* 55 */ Switch{FLAG(Line.MaxWidth), FIELD(LineDetector.maxSizeEnable)},
        /* 56 */ RankListValue{NODE(Line.MaxWidth.Ratio), minusOneInFloat, GROUP0(LineDetector, maxSize, ratio)},
        /* 57 */ Switch{FLAG(DRC.AnomalyColorOnConductor), FIELD(AnomalyColor.conductorEnable)},
        /* 58 */ rankValue(NODE(DRC.AnomalyColorOnConductor.Threshold), truncateToInt, CRIT(AnomalyColor, conductor.threshold)),
        /* 59 */ rankValue(NODE(DRC.AnomalyColorOnConductor.Size), divide1000ToFloat, CRIT(AnomalyColor, conductor.size)),
        /* 60 */ rankValue(NODE(DRC.AnomalyColorOnConductor.Area), divide1000TwiceToFloat, CRIT(AnomalyColor, conductor.area)),
        /* 61 */ Switch{FLAG(DRC.AnomalyColorOnLaminate), FIELD(AnomalyColor.laminateEnable)},
        /* 62 */ rankValue(NODE(DRC.AnomalyColorOnLaminate.Threshold), truncateToInt, CRIT(AnomalyColor, laminate.threshold)),
        /* 63 */ rankValue(NODE(DRC.AnomalyColorOnLaminate.Size), divide1000ToFloat, CRIT(AnomalyColor, laminate.size)),
        /* 64 */ rankValue(NODE(DRC.AnomalyColorOnLaminate.Area), divide1000TwiceToFloat, CRIT(AnomalyColor, laminate.area)),
        /* 65 */ Switch{FLAG(DRC.Space), FIELD(SpacingDetector.enable)},
        /* 66 */ rankValue(NODE(DRC.Space.Minimum), divide1000ToFloat, CRIT(SpacingDetector, distance)),
    };
    return steps;
}

}  // namespace

void mapUserConfigV2ToInspect(InspectSettings& inspect, const UserConfigV2& config) {
    // The rank table does not change while the steps run: indexed once.
    const RankIndex ranks(inspect.RankOptions);
    bool gate = true;  // the steps before the first switch belong to no entry
    for (const PaperStep& step : paperSteps()) {
        if (const auto* s = std::get_if<Switch>(&step)) {
            gate = applySwitch(inspect, config, *s);
        } else if (!gate) {
            continue;
        } else if (const auto* d = std::get_if<DirectValue>(&step)) {
            applyDirectValue(inspect, config, *d);
        } else if (const auto* m = std::get_if<MergeType>(&step)) {
            applyMergeType(inspect, config, *m);
        } else if (const auto* r = std::get_if<RankValue>(&step)) {
            applyRankValue(inspect, ranks, config, *r);
        } else if (const auto* l = std::get_if<RankListValue>(&step)) {
            applyRankListValue(inspect, ranks, config, *l);
        }
    }
}

void mapUserConfigV2ToLearn(LearnSettings& learn, const UserConfigV2& config) {
    applyContourizeMiddleThreshold(learn, config.General.ContourizeMiddleThreshold);
}

void importUserConfigV2(const Json& document, InspectSettings& inspect, LearnSettings& learn) {
    const UserConfigV2 user_config = parseUserConfigV2(document);
    mapUserConfigV2ToInspect(inspect, user_config);
    mapUserConfigV2ToLearn(learn, user_config);
}

}  // namespace paramtrans
