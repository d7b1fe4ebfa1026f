#include "settings/criterion_records.h"

namespace paramtrans {

void parse_criterion(const Json&, TopologyCriterion&) {}
void parse_criterion(const Json&, LineCriterion&) {}
void parse_criterion(const Json&, CircleCriterion&) {}
void parse_criterion(const Json&, RectangleCriterion&) {}
void parse_criterion(const Json&, PolygonCriterion&) {}
void parse_criterion(const Json&, SpacingCriterion&) {}
void parse_criterion(const Json&, AnomalyColorCriterion&) {}
void serialize_topology_criterion(const TopologyCriterion&, Json&) {}
void serialize_line_criterion(const LineCriterion&, Json&) {}
void serialize_circle_criterion(const CircleCriterion&, Json&) {}
void serialize_rectangle_criterion(const RectangleCriterion&, Json&) {}
void serialize_polygon_criterion(const PolygonCriterion&, Json&) {}
void serialize_spacing_criterion(const SpacingCriterion&, Json&) {}
void serialize_anomaly_color_criterion(const AnomalyColorCriterion&, Json&) {}

}  // namespace paramtrans
