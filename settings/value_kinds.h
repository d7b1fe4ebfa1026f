// What each kind of settings value accepts when read and how it is written.
// Every reader of both documents converts through these functions, so the
// rules (and the range checks) live here only.
#pragma once

#include <string>

#include "common/json_file.h"
#include "common/value_types.h"

namespace paramtrans {

enum class Kind {
    Boolean,         // true or false only
    Integer,         // any number (a fraction cut toward zero) or a boolean
    Float,           // any number or a boolean, as a 32-bit float
    Double,          // any number; no boolean
    Point,           // [x, y] of integers; another length is left alone
    Size,            // [width, height], as Point
    FloatPair,       // [width, height] of floats; written, never read
    Text,            // a string only
    TextList,        // an array of strings
    SwitchOrNumber,  // a boolean, or a number: true when its float is not 0
    Object,          // a nested object, read and written by functions of its own
};

// Each throws the JSON library's type error for a JSON type the kind refuses,
// and std::out_of_range ("value out of range: " and the number) for a number
// that the field's type cannot hold, so that a load never stores a value it
// could not save and read back.
bool readBoolean(const Json& value);
int readInteger(const Json& value);
float readFloat(const Json& value);
double readDouble(const Json& value);
bool readSwitchOrNumber(const Json& value);
std::string readText(const Json& value);
StringList readTextList(const Json& value);
// Every element is read as an integer; false (first and second untouched)
// when the array does not hold exactly two.
bool readIntPair(const Json& value, int& first, int& second);

// Reading a value of the kind into its field; the field becomes set.
void readValue(const Json& value, Kind kind, OptionalValue<bool>& field);
void readValue(const Json& value, Kind kind, OptionalValue<int>& field);
void readValue(const Json& value, Kind kind, OptionalValue<float>& field);
void readValue(const Json& value, Kind kind, OptionalValue<double>& field);
void readValue(const Json& value, Kind kind, OptionalValue<IntPoint>& field);
void readValue(const Json& value, Kind kind, OptionalValue<IntSize>& field);
void readValue(const Json& value, Kind kind, OptionalValue<FloatSize>& field);
void readValue(const Json& value, Kind kind, OptionalValue<std::string>& field);
void readValue(const Json& value, Kind kind, OptionalValue<StringList>& field);

// The written form of a value; floats are widened to double.
Json toJson(bool value);
Json toJson(int value);
Json toJson(float value);
Json toJson(double value);
Json toJson(const IntPoint& value);
Json toJson(const IntSize& value);
Json toJson(const FloatSize& value);
Json toJson(const std::string& value);
Json toJson(const StringList& value);

}  // namespace paramtrans
