// ASCII case folding, the one rule every case-blind name match of the library
// follows: 'A' to 'Z' fold, every other byte (those of 128 and above too)
// stays itself, whatever the locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace paramtrans {

constexpr char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Equal length and equal bytes once letters are folded.
inline bool equalFoldedAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

inline std::string foldAsciiLower(std::string text) {
    for (char& c : text) c = lowerAscii(c);
    return text;
}

}  // namespace paramtrans
