#include "settings/rank_index.h"

#include "common/ascii_case.h"

namespace paramtrans {

RankIndex::RankIndex(const RankTable& ranks) {
    valueByFoldedName_.reserve(ranks.size());
    nameByValue_.reserve(ranks.size());
    // The table is walked in byte order and a later name never replaces an
    // earlier one, so both lookups give the first match of a scan.
    for (const auto& rank : ranks) {
        valueByFoldedName_.emplace(foldAsciiLower(rank.first), rank.second);
        nameByValue_.emplace(rank.second, &rank.first);
    }
}

int RankIndex::valueOf(std::string_view name) const {
    const auto it = valueByFoldedName_.find(foldAsciiLower(std::string(name)));
    return it == valueByFoldedName_.end() ? kNoRank : it->second;
}

const std::string* RankIndex::nameOf(int value) const {
    const auto it = nameByValue_.find(value);
    return it == nameByValue_.end() ? nullptr : it->second;
}

}  // namespace paramtrans
