// A section of a settings document as one table of (key, kind, member), in the
// order the reader takes the keys. The reader and the writer both walk the
// same table, so they agree key for key; a new key is one line.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "common/json_file.h"
#include "common/value_types.h"
#include "settings/value_kinds.h"

namespace paramtrans {

class RankIndex;

// What a writer is given besides the values: the rank names of the inspect
// document, made once per save, since a search of the rank table for every
// criterion would be quadratic in a large table. Null where a document has no
// criteria to write.
struct WritingContext {
    const RankIndex* ranks = nullptr;
};

template <class S>
using MemberPointer =
    std::variant<std::monostate, OptionalValue<bool> S::*, OptionalValue<int> S::*, OptionalValue<float> S::*,
                 OptionalValue<double> S::*, OptionalValue<IntPoint> S::*, OptionalValue<IntSize> S::*,
                 OptionalValue<FloatSize> S::*, OptionalValue<std::string> S::*, OptionalValue<StringList> S::*>;

template <class T>
constexpr bool kindFits(Kind kind) {
    if constexpr (std::is_same_v<T, bool>) return kind == Kind::Boolean || kind == Kind::SwitchOrNumber;
    if constexpr (std::is_same_v<T, int>) return kind == Kind::Integer;
    if constexpr (std::is_same_v<T, float>) return kind == Kind::Float;
    if constexpr (std::is_same_v<T, double>) return kind == Kind::Double;
    if constexpr (std::is_same_v<T, IntPoint>) return kind == Kind::Point;
    if constexpr (std::is_same_v<T, IntSize>) return kind == Kind::Size;
    if constexpr (std::is_same_v<T, FloatSize>) return kind == Kind::FloatPair;
    if constexpr (std::is_same_v<T, std::string>) return kind == Kind::Text;
    if constexpr (std::is_same_v<T, StringList>) return kind == Kind::TextList;
    return false;
}

// Written even when unset (a line criterion's "minSizeAbsolute").
inline constexpr bool kAlwaysWritten = true;

template <class S>
struct Field {
    const char* key;
    Kind kind;
    MemberPointer<S> member;
    // Kind::Object: reads the value under key into the owner; writes into a
    // null node, which the caller stores under key only when it is filled.
    void (*readObject)(const Json& value, S& owner) = nullptr;
    void (*writeObject)(const S& owner, Json& node, const WritingContext& context) = nullptr;
    bool alwaysWritten = false;

    template <class T>
    constexpr Field(const char* key_, Kind kind_, OptionalValue<T> S::*member_, bool alwaysWritten_ = false)
        : key(key_), kind(kind_), member(member_), alwaysWritten(alwaysWritten_) {
        // In a constexpr table a kind that does not fit its member fails the build.
        if (!kindFits<T>(kind_)) throw std::logic_error("kind does not fit the member");
    }

    constexpr Field(const char* key_, void (*read)(const Json&, S&),
                    void (*write)(const S&, Json&, const WritingContext&))
        : key(key_), kind(Kind::Object), member(), readObject(read), writeObject(write) {}
};

template <class S, std::size_t N>
void readFields(const Json& object, S& owner, const Field<S> (&table)[N]);
template <class S, std::size_t N>
void writeFields(const S& owner, Json& node, const Field<S> (&table)[N], const WritingContext& context = {});

namespace detail {

template <class S>
void readMember(const Json&, Kind, S&, std::monostate) {}

template <class S, class T>
void readMember(const Json& value, Kind kind, S& owner, OptionalValue<T> S::*member) {
    readValue(value, kind, owner.*member);
}

// As node[key] = value, with the key built once, in place.
inline void storeMember(Json& node, const char* key, Json&& value) {
    node.emplace(key, nullptr).first.value() = std::move(value);
}

template <class S>
void writeMember(Json&, const Field<S>&, const S&, std::monostate) {}

template <class S, class T>
void writeMember(Json& node, const Field<S>& field, const S& owner, OptionalValue<T> S::*member) {
    const OptionalValue<T>& value = owner.*member;
    if (value.has || field.alwaysWritten) storeMember(node, field.key, toJson(value.value));
}

template <class M>
struct MemberTraits;
template <class S, class T>
struct MemberTraits<T S::*> {
    using Owner = S;
    using Type = T;
};

template <auto M>
using OwnerOf = typename MemberTraits<decltype(M)>::Owner;

template <auto M, const auto& Table>
void readNested(const Json& value, OwnerOf<M>& owner) {
    readFields(value, owner.*M, Table);
}

template <auto M, const auto& Table>
void writeNested(const OwnerOf<M>& owner, Json& node, const WritingContext& context) {
    writeFields(owner.*M, node, Table, context);
}

// A list is rebuilt only from a non-empty array: every element becomes a new
// group with its type's defaults and the element's keys on top.
template <auto M, const auto& Table>
void readList(const Json& value, OwnerOf<M>& owner) {
    if (!value.is_array() || value.empty()) return;
    auto& list = owner.*M;
    list.clear();
    for (const Json& element : value) {
        typename MemberTraits<decltype(M)>::Type::value_type group;
        readFields(element, group, Table);
        list.push_back(std::move(group));
    }
}

template <auto M, const auto& Table>
void writeList(const OwnerOf<M>& owner, Json& node, const WritingContext& context) {
    for (const auto& group : owner.*M) {
        Json element;  // a group with nothing set is written as null
        writeFields(group, element, Table, context);
        node.push_back(std::move(element));
    }
}

}  // namespace detail

// A nested object whose keys are the fields of Table.
template <auto M, const auto& Table>
constexpr Field<detail::OwnerOf<M>> nested(const char* key) {
    return {key, &detail::readNested<M, Table>, &detail::writeNested<M, Table>};
}

// An array of objects, each the fields of Table, into a vector of groups.
template <auto M, const auto& Table>
constexpr Field<detail::OwnerOf<M>> groupList(const char* key) {
    return {key, &detail::readList<M, Table>, &detail::writeList<M, Table>};
}

// Takes the keys of the table present in object, in table order; anything but
// an object sets nothing. A refused value throws and ends the read there.
template <class S, std::size_t N>
void readFields(const Json& object, S& owner, const Field<S> (&table)[N]) {
    if (!object.is_object()) return;
    for (const Field<S>& field : table) {
        // A view: the key's length is taken once, not at every comparison of the search.
        const auto found = object.find(std::string_view(field.key));
        if (found == object.end()) continue;
        const Json& value = *found;
        if (field.kind == Kind::Object) {
            field.readObject(value, owner);
        } else {
            std::visit([&](auto member) { detail::readMember(value, field.kind, owner, member); }, field.member);
        }
    }
}

// Writes every set field into node (null or an object); a nested object or a
// list appears only when something in it is written. The context is passed on
// to every object writer.
template <class S, std::size_t N>
void writeFields(const S& owner, Json& node, const Field<S> (&table)[N], const WritingContext& context) {
    for (const Field<S>& field : table) {
        if (field.kind == Kind::Object) {
            Json part;
            field.writeObject(owner, part, context);
            if (!part.is_null()) detail::storeMember(node, field.key, std::move(part));
        } else {
            std::visit([&](auto member) { detail::writeMember(node, field, owner, member); }, field.member);
        }
    }
}

}  // namespace paramtrans
