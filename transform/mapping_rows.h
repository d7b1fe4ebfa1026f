// The one vocabulary of both user-file mappings: a mapping is a list of
// entries, each owning the switch it reads from the user file (or none), the
// settings switches that switch sets, and its rows, applied in order only
// when the switch is on. A row is one of a few named kinds.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "common/json_file.h"
#include "settings/inspect_settings.h"
#include "settings/learn_settings.h"
#include "settings/rank_index.h"
#include "transform/mapping_support.h"
#include "userconfig/config_node.h"

namespace paramtrans {

template <class T>
using FieldOf = OptionalValue<T>& (*)(InspectSettings&);
// A field of the criterion of a rank, created with its defaults when absent.
template <class T>
using RankFieldOf = OptionalValue<T>& (*)(InspectSettings&, int rank);
using SwitchOf = FieldOf<bool>;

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

template <class Config>
struct MappingRow {
    enum Kind {
        Number,     // a DOUBLE into one field
        Range,      // a DOUBLE_RANGE whose halves go to two fields, both or neither
        Name,       // an ENUM whose name table gives the value of every field listed
        RankValue,  // an ARRAY of DOUBLE items, each into the criterion of its rank
        Lists,      // lists of a criterion rebuilt from the user file
        Rule,       // a rule over settings already mapped
    } kind;
    const ConfigNodePtr& (*node)(const Config&) = nullptr;
    std::vector<AnyWrite> writes;
    const NameTable* names = nullptr;
    AnyRankWrite rankWrite = RankWrite<float>{nullptr, nullptr};
    void (*rebuild)(InspectSettings&, const Config&) = nullptr;
    const SmallerOfTwo* rule = nullptr;
};

template <class Config>
using NodeOf = const ConfigNodePtr& (*)(const Config&);

template <class Config>
MappingRow<Config> number(NodeOf<Config> node, AnyWrite write) {
    return {MappingRow<Config>::Number, node, {write}, nullptr};
}
template <class Config>
MappingRow<Config> range(NodeOf<Config> node, AnyWrite first, AnyWrite second) {
    return {MappingRow<Config>::Range, node, {first, second}, nullptr};
}
template <class Config>
MappingRow<Config> name(NodeOf<Config> node, const NameTable& names, std::vector<AnyWrite> writes) {
    return {MappingRow<Config>::Name, node, std::move(writes), &names};
}
template <class Config, class T>
MappingRow<Config> rankValue(NodeOf<Config> node, T (*convert)(double), RankFieldOf<T> field) {
    return {MappingRow<Config>::RankValue, node, {}, nullptr, RankWrite<T>{convert, field}};
}
template <class Config>
MappingRow<Config> lists(void (*rebuild)(InspectSettings&, const Config&)) {
    return {MappingRow<Config>::Lists, nullptr, {}, nullptr, RankWrite<float>{nullptr, nullptr}, rebuild};
}
template <class Config>
MappingRow<Config> rule(const SmallerOfTwo& r) {
    return {MappingRow<Config>::Rule, nullptr, {}, nullptr, RankWrite<float>{nullptr, nullptr}, nullptr, &r};
}

// The first group of a list, which is cut or grown to exactly that group.
template <class List>
typename List::value_type& onlyFirstGroup(List& list) {
    if (list.empty()) list.emplace_back();
    list.erase(list.begin() + 1, list.end());
    return list.front();
}

template <class Config>
struct MappingEntry {
    bool (*enable)(const Config&);  // null: the rows are applied always, no switch set
    std::vector<SwitchOf> switches;
    std::vector<MappingRow<Config>> rows;
};

template <class Config>
MappingEntry<Config> entry(bool (*enable)(const Config&), std::vector<SwitchOf> switches,
                           std::vector<MappingRow<Config>> rows = {}) {
    return {enable, std::move(switches), std::move(rows)};
}
// A direct parameter of the user file (or a rule), governed by no switch.
template <class Config>
MappingEntry<Config> direct(MappingRow<Config> row) {
    return {nullptr, {}, {std::move(row)}};
}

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

template <class Config>
void applyRow(MappingContext& context, const Config& config, const MappingRow<Config>& row) {
    InspectSettings& inspect = context.inspect;
    switch (row.kind) {
        case MappingRow<Config>::Number:
            applyNumber(inspect, row.node(config), row.writes[0]);
            break;
        case MappingRow<Config>::Range:
            applyRange(inspect, row.node(config), row.writes[0], row.writes[1]);
            break;
        case MappingRow<Config>::Name:
            applyName(inspect, row.node(config), *row.names, row.writes);
            break;
        case MappingRow<Config>::RankValue:
            applyRankValue(context, row.node(config), row.rankWrite);
            break;
        case MappingRow<Config>::Lists:
            row.rebuild(inspect, config);
            break;
        case MappingRow<Config>::Rule:
            applySmallerOfTwo(inspect, *row.rule);
            break;
    }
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
        for (const MappingRow<Config>& row : e.rows) applyRow(context, config, row);
    }
}

// The learn step and the import, the same for both layouts.
template <class Config>
void mapUserConfigToLearn(LearnSettings& learn, const Config& config) {
    applyContourizeMiddleThreshold(learn, config.General.ContourizeMiddleThreshold);
}

template <class Config, Config (*parse)(const Json&), void (*mapInspect)(InspectSettings&, const Config&)>
void importUserConfig(const Json& document, InspectSettings& inspect, LearnSettings& learn) {
    const Config user_config = parse(document);
    mapInspect(inspect, user_config);
    mapUserConfigToLearn(learn, user_config);
}

}  // namespace paramtrans
