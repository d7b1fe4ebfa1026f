/*
 * Converts single JSON values to the types of the settings fields and back. The read functions
 * check one value and return it or throw: the JSON library's type error for a wrong type,
 * std::out_of_range for a number that does not fit. The readValue overloads, chosen by the type of
 * the field, store the result only after the conversion has succeeded, so a refused value leaves
 * the field as it was. The toJson overloads make the form the readers accept.
 */
#include "settings/value_kinds.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace paramtrans {
namespace {

using ValueType = Json::value_t;

// The smallest magnitude that rounds to an infinite float: halfway between
// the largest float and 2^128.
constexpr double kFloatOverflow = 0x1.ffffffp+127;

// Callers pass numbers here, so the dumped text in the message is the refused number itself.
[[noreturn]] void refuseRange(const Json& value) { throw std::out_of_range("value out of range: " + value.dump()); }

// Uses the library's own error class and its id for a type mismatch, so a handler for the
// library's errors catches this one too. Being noreturn, it can end the default branches below
// without a return value.
[[noreturn]] void refuseType(const char* expected, const Json& value) {
    throw Json::type_error::create(302, std::string("type must be ") + expected + ", but is " + value.type_name(),
                                   &value);
}

}  // namespace

// Strict: 0 and 1 are refused here; readSwitchOrNumber is the reader that takes them.
bool readBoolean(const Json& value) {
    if (!value.is_boolean()) refuseType("boolean", value);
    return value.get<bool>();
}

// Branches on how the number is stored because the library's own conversion to int does not check
// the range.
int readInteger(const Json& value) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    switch (value.type()) {
        case ValueType::boolean:
            return value.get<bool>() ? 1 : 0;
        case ValueType::number_integer: {
            const auto n = value.get<std::int64_t>();
            // Compared in 64 bits before the cast, so -2147483649 is refused and does not wrap
            // round.
            if (n < kMin || n > kMax) refuseRange(value);
            return static_cast<int>(n);
        }
        case ValueType::number_unsigned: {
            const auto n = value.get<std::uint64_t>();
            // The limit is cast to unsigned to keep the comparison unsigned; 2147483648 is the
            // first value refused.
            if (n > static_cast<std::uint64_t>(kMax)) refuseRange(value);
            return static_cast<int>(n);
        }
        case ValueType::number_float: {
            // Cut toward zero; what lands outside 32 bits is refused (NaN too).
            const double d = value.get<double>();
            // The bounds lie one beyond the int range and are excluded, because the cut comes
            // afterwards: 2147483647.9 passes and gives 2147483647, while 2147483648.0 is refused.
            // The negated form catches NaN, for which both comparisons are false.
            if (!(d > static_cast<double>(kMin) - 1.0 && d < static_cast<double>(kMax) + 1.0)) refuseRange(value);
            return static_cast<int>(d);
        }
        default:
            refuseType("number", value);
    }
}

// Whole numbers need no range check, since any 64-bit value is far below the largest float, but
// they may be rounded: 16777217 becomes 16777216.
float readFloat(const Json& value) {
    switch (value.type()) {
        case ValueType::boolean:
            return value.get<bool>() ? 1.0f : 0.0f;
        case ValueType::number_integer:
            return static_cast<float>(value.get<std::int64_t>());
        case ValueType::number_unsigned:
            return static_cast<float>(value.get<std::uint64_t>());
        case ValueType::number_float: {
            // An infinite float would be saved as null, which no load takes back.
            const double d = value.get<double>();
            // Must come before the cast, which is undefined for a double beyond the float range.
            if (!std::isfinite(d) || std::fabs(d) >= kFloatOverflow) refuseRange(value);
            return static_cast<float>(d);
        }
        default:
            refuseType("number", value);
    }
}

double readDouble(const Json& value) {
    if (!value.is_number()) refuseType("number", value);
    const double d = value.get<double>();
    if (!std::isfinite(d)) refuseRange(value);
    return d;
}

// The test is made after rounding to float, so 0.5 gives true, but 1e-50 becomes 0 and gives
// false.
bool readSwitchOrNumber(const Json& value) { return readFloat(value) != 0.0f; }

std::string readText(const Json& value) {
    if (!value.is_string()) refuseType("string", value);
    return value.get<std::string>();
}

StringList readTextList(const Json& value) {
    if (!value.is_array()) refuseType("array", value);
    StringList list;
    list.reserve(value.size());
    for (const Json& element : value) list.push_back(readText(element));
    return list;
}

// Returns false with both outputs untouched when the length is not two. [1, 2, 3] gives false, but
// [1, 2, "a"] throws, since the third element is converted as well.
bool readIntPair(const Json& value, int& first, int& second) {
    if (!value.is_array()) refuseType("array", value);
    // Every element is converted, also when the length then makes the pair unusable.
    int values[2] = {0, 0};
    std::size_t count = 0;
    for (const Json& element : value) {
        const int n = readInteger(element);
        if (count < 2) values[count] = n;
        ++count;
    }
    if (count != 2) return false;
    first = values[0];
    second = values[1];
    return true;
}

// Here the kind matters: it chooses between the strict reader and the one that also takes numbers.
// The other overloads ignore it and go by the field type.
void readValue(const Json& value, Kind kind, OptionalValue<bool>& field) {
    field = kind == Kind::SwitchOrNumber ? readSwitchOrNumber(value) : readBoolean(value);
}
void readValue(const Json& value, Kind, OptionalValue<int>& field) { field = readInteger(value); }
void readValue(const Json& value, Kind, OptionalValue<float>& field) { field = readFloat(value); }
void readValue(const Json& value, Kind, OptionalValue<double>& field) { field = readDouble(value); }
// A wrong length leaves the field as it was, set or unset, with no exception.
void readValue(const Json& value, Kind, OptionalValue<IntPoint>& field) {
    int x = 0;
    int y = 0;
    if (readIntPair(value, x, y)) field = IntPoint(x, y);
}
void readValue(const Json& value, Kind, OptionalValue<IntSize>& field) {
    int width = 0;
    int height = 0;
    if (readIntPair(value, width, height)) field = IntSize(width, height);
}
// Float pairs are written only; the documents hold no key they are read from.
void readValue(const Json&, Kind, OptionalValue<FloatSize>&) {}
void readValue(const Json& value, Kind, OptionalValue<std::string>& field) { field = readText(value); }
void readValue(const Json& value, Kind, OptionalValue<StringList>& field) { field = readTextList(value); }

Json toJson(bool value) { return Json(value); }
Json toJson(int value) { return Json(value); }
// Widening is exact, so 0.7f is written as about 0.699999988 and reads back as the same float.
Json toJson(float value) { return Json(static_cast<double>(value)); }
Json toJson(double value) { return Json(value); }
Json toJson(const IntPoint& value) { return Json::array({value.x, value.y}); }
Json toJson(const IntSize& value) { return Json::array({value.width, value.height}); }
Json toJson(const FloatSize& value) {
    return Json::array({static_cast<double>(value.width), static_cast<double>(value.height)});
}
Json toJson(const std::string& value) { return Json(value); }
Json toJson(const StringList& value) {
    // Starts as an array so that an empty list is written as [] and not as null, which
    // readTextList would refuse.
    Json list = Json::array();
    for (const auto& text : value) list.push_back(text);
    return list;
}

}  // namespace paramtrans
