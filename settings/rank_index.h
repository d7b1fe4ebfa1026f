// The rank table looked up both ways, made once where many lookups follow: a
// "Paper" file asks for a rank per item, the writer for a name per criterion.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "settings/inspect_settings.h"

namespace paramtrans {

class RankIndex {
public:
    explicit RankIndex(const RankTable& ranks);

    // As InspectSettings::getRankValue: the value of the first name in byte
    // order equal to name with ASCII letters folded; kNoRank when none is.
    int valueOf(std::string_view name) const;
    // The first name in byte order that carries the value; null when none
    // does. The name lives in the table the index was made from.
    const std::string* nameOf(int value) const;

private:
    std::unordered_map<std::string, int> valueByFoldedName_;
    std::unordered_map<int, const std::string*> nameByValue_;
};

}  // namespace paramtrans
