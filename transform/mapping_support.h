// What both user-file mappings share: the value conversions, the name tables
// and the small types their rows are made of.
#pragma once

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "common/ascii_case.h"
#include "common/value_types.h"
#include "settings/learn_settings.h"
#include "userconfig/config_node.h"

namespace paramtrans {

// The nearest float, ties to even. A double beyond the float range rounds to
// the largest float or to infinity as IEEE rounding does, without the
// undefined behaviour of a plain cast.
inline float narrowToFloat(double x) {
    if (std::isnan(x)) return std::numeric_limits<float>::quiet_NaN();
    if (std::fabs(x) <= static_cast<double>(FLT_MAX)) return static_cast<float>(x);
    // Halfway between FLT_MAX and 2^128: below it the value rounds down.
    const double halfway = 0x1.ffffffp127;
    const float bound = std::fabs(x) < halfway ? FLT_MAX : std::numeric_limits<float>::infinity();
    return x < 0 ? -bound : bound;
}

// Lengths, widths and distances of the user file are in micrometres, the
// settings in millimetres. Divisions are made in double precision.
inline float divide1000ToFloat(double x) { return narrowToFloat(x / 1000.0); }
inline double divide1000(double x) { return x / 1000.0; }
inline float divide1000TwiceToFloat(double x) { return narrowToFloat((x / 1000.0) / 1000.0); }
inline float toFloat(double x) { return narrowToFloat(x); }
inline double throughFloat(double x) { return static_cast<double>(narrowToFloat(x)); }
inline double unchanged(double x) { return x; }

// "Copper" ratios: the difference in double, then narrowed.
inline float oneMinusToFloat(double x) { return narrowToFloat(1.0 - x); }
inline float minusOneToFloat(double x) { return narrowToFloat(x - 1.0); }

// "Paper" ratios: narrowed first, the difference in float arithmetic.
inline float oneMinusInFloat(double x) { return 1.0f - narrowToFloat(x); }
inline float minusOneInFloat(double x) { return narrowToFloat(x) - 1.0f; }

// Toward zero; a value beyond the 32-bit range takes the nearest bound.
inline int truncateToInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return INT_MAX;
    if (x <= -2147483648.0) return INT_MIN;
    return static_cast<int>(x);
}

// A value that is not finite would be saved as null and refused by the next
// load of the settings file, so it is never written.
template <class T>
bool isWritable(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        return std::isfinite(value);
    } else {
        return true;
    }
}

// A name of an ENUM parameter and the number it stands for.
struct NamedValue {
    const char* name;
    double value;
};
using NameTable = std::vector<NamedValue>;

// "DRC.Dishdown.Senstivety": the oxide filter value of each sensitivity.
inline const NameTable kSensitivityNames = {{"low", 90.0}, {"high", 70.0}, {"veryhigh", 55.0}};
// "General.MergeType": the `Summerize.mode` of each merge type.
inline const NameTable kMergeTypeNames = {{"none", 0}, {"sametype", 1}, {"priority", 2}};

// The value of the name equal to `text` once its letters are folded; exact
// otherwise (no trimming). Null when none is.
inline const double* lookupName(const NameTable& table, const std::string& text) {
    const std::string folded = foldAsciiLower(text);
    for (const NamedValue& entry : table) {
        if (folded == entry.name) return &entry.value;
    }
    return nullptr;
}

// The one learn setting both layouts govern: "ContourizeMiddleThreshold" of
// the General group, held as a float and written widened.
inline void applyContourizeMiddleThreshold(LearnSettings& learn, const ConfigNodePtr& node) {
    if (const auto n = asDoubleNode(node)) {
        const double value = throughFloat(n->value);
        if (isWritable(value)) learn.Binarization.relativeLowThresh = value;
    }
}

}  // namespace paramtrans
