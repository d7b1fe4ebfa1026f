#include "transform/rank_ordering.h"

#include <string>
#include <utility>
#include <vector>

namespace paramtrans {

void sortArraysByRank(Json& value) {
    // 99 "Cosmetic", 100 "Default", 101 "Critical"; -1 for every other item,
    // which then keeps its place. The key and the names match exactly.
    const auto getPriority = [](const Json& item) -> int {
        if (!item.is_object()) return -1;
        const auto rank = item.find("Rank");
        if (rank == item.end()) return -1;
        const std::string text = rank->get<std::string>();
        if (text == "Cosmetic") return 99;
        if (text == "Default") return 100;
        if (text == "Critical") return 101;
        return -1;
    };

    // Objects are walked with a stack of our own, in member order, so a
    // document of any depth is reordered without deep recursion.
    std::vector<Json*> pending{&value};
    while (!pending.empty()) {
        Json& current = *pending.back();
        pending.pop_back();
        if (current.is_object()) {
            // Pushed last member first, so the first member is taken next.
            for (auto it = current.rbegin(); it != current.rend(); ++it) pending.push_back(&*it);
        } else if (current.is_array()) {
            // Array items themselves are not walked into.
            for (std::size_t i = 0; i < current.size(); ++i) {
                for (std::size_t j = i + 1; j < current.size(); ++j) {
                    const int at_i = getPriority(current[i]);
                    const int at_j = getPriority(current[j]);
                    if (at_i >= 0 && at_j >= 0 && at_i > at_j) std::swap(current[i], current[j]);
                }
            }
        }
    }
}

}  // namespace paramtrans
