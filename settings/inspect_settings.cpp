#include "settings/inspect_settings.h"

#include <vector>

namespace paramtrans {
namespace {

constexpr int kNoRank = -100;

// Up to this many names a plain scan is cheaper than the search below.
constexpr std::size_t kScanLimit = 32;

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Equal length and equal bytes once 'A' to 'Z' are folded; no other byte is.
bool compare(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

int scanRanks(const RankTable& ranks, const std::string& name) {
    for (const auto& rank : ranks) {
        if (compare(rank.first, name)) return rank.second;
    }
    return kNoRank;
}

bool someNameStartsWith(const RankTable& ranks, const std::string& prefix) {
    const auto it = ranks.lower_bound(prefix);
    return it != ranks.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

// The names equal to `name` but for the case of letters differ first at
// some letter, and there the capital sorts first. So the spellings of `name`,
// tried capital before small letter at each position, come in byte order,
// and the first one in the table is the first match of a scan. A spelling is
// followed only while some name starts with it, so a lookup costs a few map
// searches per byte of the name, however many ranks there are.
int searchRanks(const RankTable& ranks, const std::string& name) {
    const std::size_t n = name.size();
    std::string prefix;
    prefix.reserve(n);
    std::vector<unsigned char> tried(n, 0);  // spellings tried at each position
    std::size_t i = 0;
    for (;;) {
        if (i == n) {
            const auto it = ranks.find(prefix);
            if (it != ranks.end()) return it->second;
        } else {
            const char upper = upperAscii(name[i]);
            const char lower = lowerAscii(name[i]);
            const unsigned char spellings = upper != lower ? 2 : 1;
            if (tried[i] < spellings) {
                prefix.push_back(tried[i] == 0 ? upper : lower);
                ++tried[i];
                if (someNameStartsWith(ranks, prefix)) {
                    ++i;
                    if (i < n) tried[i] = 0;
                } else {
                    prefix.pop_back();
                }
                continue;
            }
        }
        if (i == 0) return kNoRank;
        --i;
        prefix.pop_back();
    }
}

}  // namespace

int InspectSettings::getRankValue(const std::string& name) const {
    // Every item of a "Paper" array asks, so a station with many ranks must
    // not pay a scan of them all per item.
    if (RankOptions.size() <= kScanLimit) return scanRanks(RankOptions, name);
    return searchRanks(RankOptions, name);
}

}  // namespace paramtrans
