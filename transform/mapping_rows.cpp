#include "transform/mapping_rows.h"

namespace paramtrans {
namespace rows {
namespace {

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

}  // namespace

void applyNumber(InspectSettings& inspect, const ConfigNodePtr& node, const AnyWrite& write) {
    if (const auto n = asDoubleNode(node)) store(inspect, write, n->value);
}

void applyRange(InspectSettings& inspect, const ConfigNodePtr& node, const AnyWrite& first, const AnyWrite& second) {
    // A range is usable only whole: a half that would not be finite drops both.
    if (const auto r = asDoubleRangeNode(node)) {
        if (writable(first, r->first) && writable(second, r->second)) {
            store(inspect, first, r->first);
            store(inspect, second, r->second);
        }
    }
}

void applyName(InspectSettings& inspect, const ConfigNodePtr& node, const NameTable& names,
               const std::vector<AnyWrite>& writes) {
    if (const auto e = asEnumNode(node)) {
        if (const double* value = lookupName(names, e->value)) {
            for (const AnyWrite& write : writes) store(inspect, write, *value);
        }
    }
}

// Each number item goes to the criterion of the rank it names; a value that
// is not writable is dropped before its rank's criterion is looked up, so it
// creates nothing. The last item of a rank wins.
void applyRankValue(MappingContext& context, const ConfigNodePtr& node, const AnyRankWrite& write) {
    const auto array = asArrayNode(node);
    if (!array) return;
    std::visit(
        [&](const auto& w) {
            for (const ConfigNodePtr& item : array->items) {
                const auto n = asDoubleNode(item);
                if (!n) continue;
                const auto value = w.convert(n->value);
                if (!isWritable(value)) continue;
                const int rank = context.ranks().valueOf(n->rank);
                if (rank == kNoRank) continue;
                w.field(context.inspect, rank) = value;
            }
        },
        write);
}

void applySmallerOfTwo(InspectSettings& inspect, const SmallerOfTwo& rule) {
    const bool both = rule.cosmeticEnable(inspect).value && rule.criticalEnable(inspect).value;
    rule.topologyEnable(inspect) = both;
    if (!both) return;
    const OptionalValue<float> cosmetic = rule.cosmeticSize(inspect);
    const OptionalValue<float> critical = rule.criticalSize(inspect);
    rule.topologySize(inspect) = critical.value < cosmetic.value ? critical : cosmetic;
}

}  // namespace rows
}  // namespace paramtrans
