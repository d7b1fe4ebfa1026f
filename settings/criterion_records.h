// The per-rank defect criteria of the inspect detectors: the records, the
// groups of their lists and the parts they are built of, with their defaults,
// and the reader and writers of one criterion object of the document.
#pragma once

#include <type_traits>
#include <vector>

#include "common/json_file.h"
#include "common/value_types.h"

namespace paramtrans {

struct TopologyDefectLimit {
    OptionalValue<float> size;
    OptionalValue<float> area;
};

struct PolygonDefectLimit {
    OptionalValue<float> dis;
    OptionalValue<float> length;
    OptionalValue<float> area;
};

struct AnomalyColorLimit {
    OptionalValue<int> threshold;
    OptionalValue<float> size;
    OptionalValue<float> area;
};

// A group made by itself (one per array element when read, one per user
// range in the mappings) starts from these defaults, not from the start
// groups a criterion is constructed with.
struct LineNickProtGroup {
    OptionalValue<float> begin = 0.0f;
    OptionalValue<float> end = 10.0f;
    OptionalValue<float> disAbsolute = 0.03f;
    OptionalValue<float> disRatio = 0.2f;
    OptionalValue<float> length;
    OptionalValue<float> area;
};

// The circle and rectangle groups are alike, defaults included.
struct CircleNickProtGroup {
    OptionalValue<float> begin = 0.0f;
    OptionalValue<float> end = 10.0f;
    OptionalValue<float> disAbsolute = 3.0f;
    OptionalValue<float> disRatio = 0.33f;
    OptionalValue<float> length;
    OptionalValue<float> area;
};
using RectangleNickProtGroup = CircleNickProtGroup;

// The size groups of lines and circles.
struct SizeGroup {
    OptionalValue<float> begin = 0.0f;
    OptionalValue<float> end = 10.0f;
    OptionalValue<float> ratio = 0.33f;
};
using LineSizeGroup = SizeGroup;
using CircleSizeGroup = SizeGroup;

// The two groups every list of a new line, circle or rectangle criterion
// starts with: 0 to 0.1 and 0.1 to 0.6. A nick/prot group limits a defect to
// 0.03 and to 0.25, then 0.2, of the width; a size group to 0.3, then 0.2.
template <class Group>
std::vector<Group> startGroups() {
    std::vector<Group> groups(2);
    groups[0].begin = 0.0f;
    groups[0].end = 0.1f;
    groups[1].begin = 0.1f;
    groups[1].end = 0.6f;
    if constexpr (std::is_same_v<Group, SizeGroup>) {
        groups[0].ratio = 0.3f;
        groups[1].ratio = 0.2f;
    } else {
        for (Group& group : groups) group.disAbsolute = 0.03f;
        groups[0].disRatio = 0.25f;
        groups[1].disRatio = 0.2f;
    }
    return groups;
}

struct TopologyCriterion {
    TopologyDefectLimit island{0.01f, 2.5e-05f};
    TopologyDefectLimit pinhole{0.01f, 2.5e-05f};
};

struct LineCriterion {
    std::vector<LineNickProtGroup> nick = startGroups<LineNickProtGroup>();
    std::vector<LineNickProtGroup> prot = startGroups<LineNickProtGroup>();
    std::vector<LineSizeGroup> minSize = startGroups<LineSizeGroup>();
    std::vector<LineSizeGroup> maxSize = startGroups<LineSizeGroup>();
    OptionalValue<float> minSizeAbsolute = 0.05f;
};

struct CircleCriterion {
    std::vector<CircleNickProtGroup> nick = startGroups<CircleNickProtGroup>();
    std::vector<CircleNickProtGroup> prot = startGroups<CircleNickProtGroup>();
    std::vector<CircleSizeGroup> minSize = startGroups<CircleSizeGroup>();
    std::vector<CircleSizeGroup> maxSize = startGroups<CircleSizeGroup>();
};

struct RectangleCriterion {
    std::vector<RectangleNickProtGroup> nick = startGroups<RectangleNickProtGroup>();
    std::vector<RectangleNickProtGroup> prot = startGroups<RectangleNickProtGroup>();
};

struct PolygonCriterion {
    PolygonDefectLimit highFreqNick{0.02f, {}, {}};
    PolygonDefectLimit highFreqProt{0.02f, {}, {}};
    PolygonDefectLimit lowFreqNick{0.04f, {}, {}};
    PolygonDefectLimit lowFreqProt{0.04f, {}, {}};
    OptionalValue<float> etchTolerance = 0.02f;
};

struct SpacingCriterion {
    OptionalValue<float> distance = 0.53f;
};

struct AnomalyColorCriterion {
    AnomalyColorLimit conductor{80, 0.01f, 2.5e-05f};
    AnomalyColorLimit laminate{80, 0.01f, 2.5e-05f};
};

// Merges one criterion object into a record: present keys overwrite, absent
// keys keep. A value its member refuses throws (the JSON library's type
// error, or std::out_of_range for a number beyond the member's type).
// Defined for the seven record types above.
template <class Criterion>
void parse_criterion(const Json& js, Criterion& criterion);

// Writes the set values of a record into node (null when passed); a record
// with nothing to write leaves it null. Defined for the seven record types.
template <class Criterion>
void serialize_criterion(const Criterion& criterion, Json& node);

// The writer of each detector's records by its own name.
inline constexpr auto& serialize_topology_criterion = serialize_criterion<TopologyCriterion>;
inline constexpr auto& serialize_line_criterion = serialize_criterion<LineCriterion>;
inline constexpr auto& serialize_circle_criterion = serialize_criterion<CircleCriterion>;
inline constexpr auto& serialize_rectangle_criterion = serialize_criterion<RectangleCriterion>;
inline constexpr auto& serialize_polygon_criterion = serialize_criterion<PolygonCriterion>;
inline constexpr auto& serialize_spacing_criterion = serialize_criterion<SpacingCriterion>;
inline constexpr auto& serialize_anomaly_color_criterion = serialize_criterion<AnomalyColorCriterion>;

}  // namespace paramtrans
