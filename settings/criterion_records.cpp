#include "settings/criterion_records.h"

#include "settings/field_table.h"

namespace paramtrans {
namespace {

constexpr Field<TopologyDefectLimit> kTopologyLimitFields[] = {
    {"size", Kind::Float, &TopologyDefectLimit::size},
    {"area", Kind::Float, &TopologyDefectLimit::area},
};

constexpr Field<PolygonDefectLimit> kPolygonLimitFields[] = {
    {"dis", Kind::Float, &PolygonDefectLimit::dis},
    {"length", Kind::Float, &PolygonDefectLimit::length},
    {"area", Kind::Float, &PolygonDefectLimit::area},
};

constexpr Field<AnomalyColorLimit> kAnomalyColorLimitFields[] = {
    {"threshold", Kind::Integer, &AnomalyColorLimit::threshold},
    {"size", Kind::Float, &AnomalyColorLimit::size},
    {"area", Kind::Float, &AnomalyColorLimit::area},
};

template <class Group>
constexpr Field<Group> kNickProtGroupFields[] = {
    {"begin", Kind::Float, &Group::begin},
    {"end", Kind::Float, &Group::end},
    {"disAbsolute", Kind::Float, &Group::disAbsolute},
    {"disRatio", Kind::Float, &Group::disRatio},
    {"length", Kind::Float, &Group::length},
    {"area", Kind::Float, &Group::area},
};

template <class Group>
constexpr Field<Group> kSizeGroupFields[] = {
    {"begin", Kind::Float, &Group::begin},
    {"end", Kind::Float, &Group::end},
    {"ratio", Kind::Float, &Group::ratio},
};

// A line criterion keeps the ratio of its minimum-size groups under "sizeRatio".
constexpr Field<LineSizeGroup> kLineMinSizeGroupFields[] = {
    {"begin", Kind::Float, &LineSizeGroup::begin},
    {"end", Kind::Float, &LineSizeGroup::end},
    {"sizeRatio", Kind::Float, &LineSizeGroup::ratio},
};

constexpr Field<TopologyCriterion> kTopologyCriterionFields[] = {
    nested<&TopologyCriterion::island, kTopologyLimitFields>("island"),
    nested<&TopologyCriterion::pinhole, kTopologyLimitFields>("pinhole"),
};

constexpr Field<LineCriterion> kLineCriterionFields[] = {
    groupList<&LineCriterion::nick, kNickProtGroupFields<LineNickProtGroup>>("nick"),
    groupList<&LineCriterion::prot, kNickProtGroupFields<LineNickProtGroup>>("prot"),
    groupList<&LineCriterion::minSize, kLineMinSizeGroupFields>("minSize"),
    groupList<&LineCriterion::maxSize, kSizeGroupFields<LineSizeGroup>>("maxSize"),
    {"minSizeAbsolute", Kind::Float, &LineCriterion::minSizeAbsolute, kAlwaysWritten},
};

constexpr Field<CircleCriterion> kCircleCriterionFields[] = {
    groupList<&CircleCriterion::nick, kNickProtGroupFields<CircleNickProtGroup>>("nick"),
    groupList<&CircleCriterion::prot, kNickProtGroupFields<CircleNickProtGroup>>("prot"),
    groupList<&CircleCriterion::minSize, kSizeGroupFields<CircleSizeGroup>>("minSize"),
    groupList<&CircleCriterion::maxSize, kSizeGroupFields<CircleSizeGroup>>("maxSize"),
};

constexpr Field<RectangleCriterion> kRectangleCriterionFields[] = {
    groupList<&RectangleCriterion::nick, kNickProtGroupFields<RectangleNickProtGroup>>("nick"),
    groupList<&RectangleCriterion::prot, kNickProtGroupFields<RectangleNickProtGroup>>("prot"),
};

constexpr Field<PolygonCriterion> kPolygonCriterionFields[] = {
    nested<&PolygonCriterion::highFreqNick, kPolygonLimitFields>("highFreqNick"),
    nested<&PolygonCriterion::highFreqProt, kPolygonLimitFields>("highFreqProt"),
    nested<&PolygonCriterion::lowFreqNick, kPolygonLimitFields>("lowFreqNick"),
    nested<&PolygonCriterion::lowFreqProt, kPolygonLimitFields>("lowFreqProt"),
    {"etchTolerance", Kind::Float, &PolygonCriterion::etchTolerance},
};

constexpr Field<SpacingCriterion> kSpacingCriterionFields[] = {
    {"distance", Kind::Float, &SpacingCriterion::distance},
};

constexpr Field<AnomalyColorCriterion> kAnomalyColorCriterionFields[] = {
    nested<&AnomalyColorCriterion::conductor, kAnomalyColorLimitFields>("conductor"),
    nested<&AnomalyColorCriterion::laminate, kAnomalyColorLimitFields>("laminate"),
};

}  // namespace

void parse_criterion(const Json& js, TopologyCriterion& criterion) { readFields(js, criterion, kTopologyCriterionFields); }
void parse_criterion(const Json& js, LineCriterion& criterion) { readFields(js, criterion, kLineCriterionFields); }
void parse_criterion(const Json& js, CircleCriterion& criterion) { readFields(js, criterion, kCircleCriterionFields); }
void parse_criterion(const Json& js, RectangleCriterion& criterion) {
    readFields(js, criterion, kRectangleCriterionFields);
}
void parse_criterion(const Json& js, PolygonCriterion& criterion) { readFields(js, criterion, kPolygonCriterionFields); }
void parse_criterion(const Json& js, SpacingCriterion& criterion) { readFields(js, criterion, kSpacingCriterionFields); }
void parse_criterion(const Json& js, AnomalyColorCriterion& criterion) {
    readFields(js, criterion, kAnomalyColorCriterionFields);
}

void serialize_topology_criterion(const TopologyCriterion& criterion, Json& node) {
    writeFields(criterion, node, kTopologyCriterionFields);
}
void serialize_line_criterion(const LineCriterion& criterion, Json& node) {
    writeFields(criterion, node, kLineCriterionFields);
}
void serialize_circle_criterion(const CircleCriterion& criterion, Json& node) {
    writeFields(criterion, node, kCircleCriterionFields);
}
void serialize_rectangle_criterion(const RectangleCriterion& criterion, Json& node) {
    writeFields(criterion, node, kRectangleCriterionFields);
}
void serialize_polygon_criterion(const PolygonCriterion& criterion, Json& node) {
    writeFields(criterion, node, kPolygonCriterionFields);
}
void serialize_spacing_criterion(const SpacingCriterion& criterion, Json& node) {
    writeFields(criterion, node, kSpacingCriterionFields);
}
void serialize_anomaly_color_criterion(const AnomalyColorCriterion& criterion, Json& node) {
    writeFields(criterion, node, kAnomalyColorCriterionFields);
}

}  // namespace paramtrans
