#include "settings/inspect_settings.h"

#include "common/ascii_case.h"

namespace paramtrans {

// One name: a scan. Many lookups against one table go through a RankIndex.
int InspectSettings::getRankValue(const std::string& name) const {
    for (const auto& rank : RankOptions) {
        if (equalFoldedAscii(rank.first, name)) return rank.second;
    }
    return kNoRank;
}

}  // namespace paramtrans
