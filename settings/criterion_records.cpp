/*
 * Maps the seven criterion records to and from JSON through constant field tables. parse_criterion
 * and serialize_criterion pick the table by record type and hand it to readFields and writeFields,
 * so both directions share the same keys. Small tables describe the limits and groups, and the
 * record tables refer to them through nested and groupList.
 */
#include "settings/criterion_records.h"

#include "settings/field_table.h"

namespace paramtrans {
namespace {

// The fields of each criterion record, by its type.
template <class Criterion>
constexpr int kCriterionFields = 0;

constexpr Field<TopologyDefectLimit> kTopologyLimitFields[] = {
    {"size", Kind::Float, &TopologyDefectLimit::size},
    {"area", Kind::Float, &TopologyDefectLimit::area},
};

constexpr Field<PolygonDefectLimit> kPolygonLimitFields[] = {
    {"dis", Kind::Float, &PolygonDefectLimit::dis},
    {"length", Kind::Float, &PolygonDefectLimit::length},
    {"area", Kind::Float, &PolygonDefectLimit::area},
};

// The kind must match the member's type: threshold is an int, so Kind::Float here would stop the
// build.
constexpr Field<AnomalyColorLimit> kAnomalyColorLimitFields[] = {
    {"threshold", Kind::Integer, &AnomalyColorLimit::threshold},
    {"size", Kind::Float, &AnomalyColorLimit::size},
    {"area", Kind::Float, &AnomalyColorLimit::area},
};

// A template because line and circle groups are separate types with the same members but different
// defaults. An element without "disAbsolute" gets 0.03 in a line list and 3.0 in a circle or
// rectangle list.
template <class Group>
constexpr Field<Group> kNickProtGroupFields[] = {
    {"begin", Kind::Float, &Group::begin},
    {"end", Kind::Float, &Group::end},
    {"disAbsolute", Kind::Float, &Group::disAbsolute},
    {"disRatio", Kind::Float, &Group::disRatio},
    {"length", Kind::Float, &Group::length},
    {"area", Kind::Float, &Group::area},
};

constexpr Field<SizeGroup> kSizeGroupFields[] = {
    {"begin", Kind::Float, &SizeGroup::begin},
    {"end", Kind::Float, &SizeGroup::end},
    {"ratio", Kind::Float, &SizeGroup::ratio},
};

// A line criterion keeps the ratio of its minimum-size groups under "sizeRatio".
constexpr Field<SizeGroup> kLineMinSizeGroupFields[] = {
    {"begin", Kind::Float, &SizeGroup::begin},
    {"end", Kind::Float, &SizeGroup::end},
    {"sizeRatio", Kind::Float, &SizeGroup::ratio},
};

// Each specialization replaces the int placeholder with an array. A record type without one cannot
// be parsed or written, since readFields and writeFields accept only a table.
template <>
constexpr Field<TopologyCriterion> kCriterionFields<TopologyCriterion>[] = {
    nested<&TopologyCriterion::island, kTopologyLimitFields>("island"),
    nested<&TopologyCriterion::pinhole, kTopologyLimitFields>("pinhole"),
};

// A non-empty array replaces a list whole, so one element under "nick" leaves one group, not the
// two start groups. An absent key, an empty array or another type of value keeps the list as it
// was.
template <>
constexpr Field<LineCriterion> kCriterionFields<LineCriterion>[] = {
    groupList<&LineCriterion::nick, kNickProtGroupFields<LineNickProtGroup>>("nick"),
    groupList<&LineCriterion::prot, kNickProtGroupFields<LineNickProtGroup>>("prot"),
    groupList<&LineCriterion::minSize, kLineMinSizeGroupFields>("minSize"),
    groupList<&LineCriterion::maxSize, kSizeGroupFields>("maxSize"),
    {"minSizeAbsolute", Kind::Float, &LineCriterion::minSizeAbsolute, kAlwaysWritten},
};

// Unlike a line's, a circle's "minSize" groups keep their ratio under "ratio", so both size lists
// can share one table.
template <>
constexpr Field<CircleCriterion> kCriterionFields<CircleCriterion>[] = {
    groupList<&CircleCriterion::nick, kNickProtGroupFields<CircleNickProtGroup>>("nick"),
    groupList<&CircleCriterion::prot, kNickProtGroupFields<CircleNickProtGroup>>("prot"),
    groupList<&CircleCriterion::minSize, kSizeGroupFields>("minSize"),
    groupList<&CircleCriterion::maxSize, kSizeGroupFields>("maxSize"),
};

// RectangleNickProtGroup is an alias of the circle group, which is why the circle table fits here.
template <>
constexpr Field<RectangleCriterion> kCriterionFields<RectangleCriterion>[] = {
    groupList<&RectangleCriterion::nick, kNickProtGroupFields<CircleNickProtGroup>>("nick"),
    groupList<&RectangleCriterion::prot, kNickProtGroupFields<CircleNickProtGroup>>("prot"),
};

// Nested objects merge in place, unlike lists: on a new record, {"highFreqNick": {"length": 0.1}}
// sets that length and leaves dis at 0.02.
template <>
constexpr Field<PolygonCriterion> kCriterionFields<PolygonCriterion>[] = {
    nested<&PolygonCriterion::highFreqNick, kPolygonLimitFields>("highFreqNick"),
    nested<&PolygonCriterion::highFreqProt, kPolygonLimitFields>("highFreqProt"),
    nested<&PolygonCriterion::lowFreqNick, kPolygonLimitFields>("lowFreqNick"),
    nested<&PolygonCriterion::lowFreqProt, kPolygonLimitFields>("lowFreqProt"),
    {"etchTolerance", Kind::Float, &PolygonCriterion::etchTolerance},
};

template <>
constexpr Field<SpacingCriterion> kCriterionFields<SpacingCriterion>[] = {
    {"distance", Kind::Float, &SpacingCriterion::distance},
};

template <>
constexpr Field<AnomalyColorCriterion> kCriterionFields<AnomalyColorCriterion>[] = {
    nested<&AnomalyColorCriterion::conductor, kAnomalyColorLimitFields>("conductor"),
    nested<&AnomalyColorCriterion::laminate, kAnomalyColorLimitFields>("laminate"),
};

}  // namespace

// Fields are taken in table order, whatever the order in the document. When a value throws, the
// fields before it are already changed: a refused third element of a line's "minSize" leaves nick
// and prot updated and minSize with two groups. A caller that needs all or nothing must parse into
// a copy.
template <class Criterion>
void parse_criterion(const Json& js, Criterion& criterion) {
    readFields(js, criterion, kCriterionFields<Criterion>);
}

template <class Criterion>
void serialize_criterion(const Criterion& criterion, Json& node) {
    // The default context has null ranks, which no field of these tables uses.
    writeFields(criterion, node, kCriterionFields<Criterion>);
}

// The template bodies and their tables are visible only here, so other sources link to these
// instantiations. A new record type needs both its table above and a line below.
#define PARAMTRANS_CRITERION_IO(Criterion)                             \
    template void parse_criterion<Criterion>(const Json&, Criterion&); \
    template void serialize_criterion<Criterion>(const Criterion&, Json&);
PARAMTRANS_CRITERION_IO(TopologyCriterion)
PARAMTRANS_CRITERION_IO(LineCriterion)
PARAMTRANS_CRITERION_IO(CircleCriterion)
PARAMTRANS_CRITERION_IO(RectangleCriterion)
PARAMTRANS_CRITERION_IO(PolygonCriterion)
PARAMTRANS_CRITERION_IO(SpacingCriterion)
PARAMTRANS_CRITERION_IO(AnomalyColorCriterion)
#undef PARAMTRANS_CRITERION_IO

}  // namespace paramtrans
