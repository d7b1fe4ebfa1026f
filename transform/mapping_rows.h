// The one vocabulary of both user-file mappings: a mapping is a list of
// entries, each owning the switch it reads from the user file (or none), the
// settings switches that switch sets, and its rows, applied in order only
// when the switch is on. A row is one of a few kinds, each a type of its own.
#pragma once

#include <cassert>
#include <optional>
#include <variant>
#include <vector>

#include "settings/inspect_settings.h"
#include "settings/rank_index.h"
#include "transform/mapping_support.h"
#include "userconfig/config_node.h"

namespace paramtrans {
namespace rows {

template <class T>
using FieldOf = OptionalValue<T>& (*)(InspectSettings&);
// A field of the criterion of a rank, created with its defaults when absent.
template <class T>
using RankFieldOf = OptionalValue<T>& (*)(InspectSettings&, int rank);
using SwitchOf = FieldOf<bool>;
// A node or a switch of the user file of a layout.
template <class Config>
using NodeOf = const ConfigNodePtr& (*)(const Config&);
template <class Config>
using EnableOf = bool (*)(const Config&);

// One destination and the conversion that fills it.
template <class T>
struct Write {
    T (*convert)(double);
    FieldOf<T> field;
};
using AnyWrite = std::variant<Write<float>, Write<double>, Write<int>>;

template <class T>
AnyWrite to(T (*convert)(double), FieldOf<T> field) {
    return Write<T>{convert, field};
}

template <class T>
struct RankWrite {
    T (*convert)(double);
    RankFieldOf<T> field;
};
using AnyRankWrite = std::variant<RankWrite<float>, RankWrite<int>>;

// The island and pinhole rule of "Copper": the topology switch is on only
// when both filter switches are, and then the smaller filter size (the
// cosmetic one on a tie) becomes the topology criterion's size.
struct SmallerOfTwo {
    SwitchOf cosmeticEnable, criticalEnable;
    FieldOf<float> cosmeticSize, criticalSize;
    SwitchOf topologyEnable;
    FieldOf<float> topologySize;
};

// What the rows of one call share: the rank index is made once, at the first
// rank row, from the table (no row changes it).
class MappingContext {
public:
    explicit MappingContext(InspectSettings& inspect_) : inspect(inspect_) {}
    InspectSettings& inspect;
    const RankIndex& ranks() {
        if (!ranks_) ranks_.emplace(inspect.RankOptions);
        return *ranks_;
    }

private:
    std::optional<RankIndex> ranks_;
};

void applyNumber(InspectSettings& inspect, const ConfigNodePtr& node, const AnyWrite& write);
void applyRange(InspectSettings& inspect, const ConfigNodePtr& node, const AnyWrite& first, const AnyWrite& second);
void applyName(InspectSettings& inspect, const ConfigNodePtr& node, const NameTable& names,
               const std::vector<AnyWrite>& writes);
void applyRankValue(MappingContext& context, const ConfigNodePtr& node, const AnyRankWrite& write);
void applySmallerOfTwo(InspectSettings& inspect, const SmallerOfTwo& rule);

// The kinds of row. A table builds them through the functions below, which
// take every member a kind needs, so none is left unset.

// A DOUBLE into one field.
template <class Config>
struct NumberRow {
    NodeOf<Config> node;
    AnyWrite write;
    void apply(MappingContext& context, const Config& config) const {
        assert(node != nullptr);
        applyNumber(context.inspect, node(config), write);
    }
};

// A DOUBLE_RANGE whose halves go to two fields, both or neither.
template <class Config>
struct RangeRow {
    NodeOf<Config> node;
    AnyWrite first, second;
    void apply(MappingContext& context, const Config& config) const {
        assert(node != nullptr);
        applyRange(context.inspect, node(config), first, second);
    }
};

// An ENUM whose name table gives the value of every field listed.
template <class Config>
struct NameRow {
    NodeOf<Config> node;
    const NameTable* names;
    std::vector<AnyWrite> writes;
    void apply(MappingContext& context, const Config& config) const {
        assert(node != nullptr && names != nullptr);
        applyName(context.inspect, node(config), *names, writes);
    }
};

// An ARRAY of DOUBLE items, each into the criterion of its rank.
template <class Config>
struct RankValueRow {
    NodeOf<Config> node;
    AnyRankWrite write;
    void apply(MappingContext& context, const Config& config) const {
        assert(node != nullptr);
        applyRankValue(context, node(config), write);
    }
};

// Lists of a criterion rebuilt from the user file.
template <class Config>
struct ListsRow {
    void (*rebuild)(InspectSettings&, const Config&);
    void apply(MappingContext& context, const Config& config) const {
        assert(rebuild != nullptr);
        rebuild(context.inspect, config);
    }
};

// A rule over settings already mapped; it reads nothing of the user file.
struct RuleRow {
    const SmallerOfTwo* rule;
    template <class Config>
    void apply(MappingContext& context, const Config&) const {
        assert(rule != nullptr);
        applySmallerOfTwo(context.inspect, *rule);
    }
};

template <class Config>
using MappingRow =
    std::variant<NumberRow<Config>, RangeRow<Config>, NameRow<Config>, RankValueRow<Config>, ListsRow<Config>, RuleRow>;

template <class Config>
NumberRow<Config> number(NodeOf<Config> node, AnyWrite write) {
    return {node, write};
}
template <class Config>
RangeRow<Config> range(NodeOf<Config> node, AnyWrite first, AnyWrite second) {
    return {node, first, second};
}
template <class Config>
NameRow<Config> name(NodeOf<Config> node, const NameTable& names, std::vector<AnyWrite> writes) {
    return {node, &names, std::move(writes)};
}
template <class Config, class T>
RankValueRow<Config> rankValue(NodeOf<Config> node, T (*convert)(double), RankFieldOf<T> field) {
    return {node, RankWrite<T>{convert, field}};
}
template <class Config>
ListsRow<Config> lists(void (*rebuild)(InspectSettings&, const Config&)) {
    return {rebuild};
}
inline RuleRow rule(const SmallerOfTwo& r) { return {&r}; }

// The first group of a list, which is cut or grown to exactly that group.
template <class List>
typename List::value_type& onlyFirstGroup(List& list) {
    if (list.empty()) list.emplace_back();
    list.erase(list.begin() + 1, list.end());
    return list.front();
}

template <class Config>
struct MappingEntry {
    EnableOf<Config> enable;  // null: the rows are applied always, no switch set
    std::vector<SwitchOf> switches;
    std::vector<MappingRow<Config>> rows;
};

template <class Config>
MappingEntry<Config> entry(EnableOf<Config> enable, std::vector<SwitchOf> switches,
                           std::vector<MappingRow<Config>> rows = {}) {
    return {enable, std::move(switches), std::move(rows)};
}
// A direct parameter of the user file, governed by no switch.
template <class Config, template <class> class RowKind>
MappingEntry<Config> direct(RowKind<Config> row) {
    return {nullptr, {}, {std::move(row)}};
}
// A rule reads no user node, so the layout is named: direct<Layout>(rule(r)).
template <class Config>
MappingEntry<Config> direct(RuleRow row) {
    return {nullptr, {}, {row}};
}

// Each entry in order: its switches always set to its switch's value, its
// rows only when that is true.
template <class Config>
void applyMapping(InspectSettings& inspect, const Config& config, const std::vector<MappingEntry<Config>>& entries) {
    MappingContext context(inspect);
    for (const MappingEntry<Config>& e : entries) {
        if (e.enable != nullptr) {
            const bool on = e.enable(config);
            for (SwitchOf field : e.switches) field(inspect) = on;
            if (!on) continue;
        }
        for (const MappingRow<Config>& row : e.rows) {
            std::visit([&](const auto& kind) { kind.apply(context, config); }, row);
        }
    }
}

}  // namespace rows
}  // namespace paramtrans
