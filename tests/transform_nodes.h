// Builders of user-file node descriptions for the transform tests, and a
// short way to read an optional settings value.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/json_file.h"
#include "common/value_types.h"

namespace transformtest {

using paramtrans::Json;

inline Json num(double value) { return {{"ValueType", "DOUBLE"}, {"Value", value}}; }
inline Json ranked(double value, const std::string& rank) {
    return {{"ValueType", "DOUBLE"}, {"Value", value}, {"Rank", rank}};
}
inline Json range(double first, double second) { return {{"ValueType", "DOUBLE_RANGE"}, {"Value", {first, second}}}; }
inline Json name(const std::string& text) { return {{"ValueType", "ENUM"}, {"Value", text}}; }
inline Json array(std::vector<Json> items) {
    Json list = Json::array();
    for (Json& item : items) list.push_back(std::move(item));
    return {{"ValueType", "ARRAY"}, {"Array", list}};
}
inline Json section(Json rangePart, Json valuePart) {
    return {{"ValueType", "SECTION"}, {"Range", std::move(rangePart)}, {"Value", std::move(valuePart)}};
}
// An item of a "Copper" nick/prot or size list.
inline Json rangeItem(double begin, double end, double low, double high) {
    return section(range(begin, end), range(low, high));
}

// An entry with its switch and parameters.
inline Json entry(bool enable, Json params = Json::object()) {
    params["Enable"] = enable;
    return params;
}

// The path of a parameter in the user file, as a case is labelled:
// "Copper/DRC/CosmeticIsland/SizeAbsolute"; no entry for a direct parameter.
inline std::string userPath(const char* layout, const char* group, const char* entry, const char* param) {
    std::string path = std::string(layout) + "/" + group + "/";
    if (entry != nullptr) path += std::string(entry) + "/";
    return path + param;
}

// A settings value as the tests compare it: set flag and value, widened.
struct Got {
    bool has = false;
    double value = 0.0;
    bool operator==(const Got& other) const { return has == other.has && value == other.value; }
};

template <class T>
Got got(const paramtrans::OptionalValue<T>& v) {
    return {v.has, static_cast<double>(v.value)};
}
inline Got set(double value) { return {true, value}; }

inline std::ostream& operator<<(std::ostream& out, const Got& g) {
    if (!g.has) return out << "unset(" << g.value << ")";
    out.precision(17);
    return out << g.value;
}

}  // namespace transformtest
