#include "settings/inspect_settings.h"

namespace paramtrans {
namespace {

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal length and equal bytes once 'A' to 'Z' are folded; no other byte is.
bool compare(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    }
    return true;
}

}  // namespace

int InspectSettings::getRankValue(const std::string& name) const {
    for (const auto& rank : RankOptions) {
        if (compare(rank.first, name)) return rank.second;
    }
    return -100;
}

}  // namespace paramtrans
