// Value types of the settings: a value that knows whether it is set, and the
// two-number pairs stored in the settings files as [a, b].
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace paramtrans {

template <class T>
struct OptionalValue {
    bool has = false;
    T value{};

    OptionalValue() = default;
    // Construction from a value always sets it, a false or a zero included.
    OptionalValue(T v) : has(true), value(std::move(v)) {}  // NOLINT(google-explicit-constructor)

    // The value whatever `has` says: an unset value reads as its zero.
    operator T() const { return value; }  // NOLINT(google-explicit-constructor)
};

struct IntPoint {
    int x = 0;
    int y = 0;
    IntPoint() = default;
    IntPoint(int x_, int y_) : x(x_), y(y_) {}
};

struct IntSize {
    int width = 0;
    int height = 0;
    IntSize() = default;
    IntSize(int width_, int height_) : width(width_), height(height_) {}
};

struct FloatSize {
    float width = 0.0f;
    float height = 0.0f;
};

using StringList = std::vector<std::string>;

// The rank value of a name that no defect rank carries.
inline constexpr int kNoRank = -100;

}  // namespace paramtrans
