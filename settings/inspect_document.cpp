/*
 * Turns InspectSettings into its JSON document and back by way of constexpr tables that tie a key
 * to a Kind and a member. kInspectFields is the root; its nested entries lead to section tables,
 * while RankOptions and the detector sections bring their own pair of read and write functions.
 * The rank table is the state these functions share: criteria are keyed by rank name in the
 * document and by rank number in memory, so reading needs the ranks loaded first. Writing resolves
 * numbers to names through one RankIndex, handed down in the WritingContext. Load, save and exists
 * only add the file path.
 */
#include "settings/inspect_document.h"

#include <cassert>
#include <string>

#include "common/json_file.h"
#include "common/reload_guard.h"
#include "common/settings_paths.h"
#include "settings/document_file.h"
#include "settings/field_table.h"
#include "settings/rank_index.h"
#include "settings/shared_sections.h"

namespace paramtrans {
namespace {

using S = InspectSettings;

// refOffset and initErrorSize need arrays of exactly two integers: [3, 4, 5] leaves the field as
// it was. lowThreshSize takes fractions but cuts them toward zero, so 2.7 is stored as 2.
constexpr Field<InspectOnlineAlign> kOnlineAlignFields[] = {
    {"highThresh", Kind::Float, &InspectOnlineAlign::highThresh},
    {"lowThresh", Kind::Float, &InspectOnlineAlign::lowThresh},
    {"lowThreshSize", Kind::Integer, &InspectOnlineAlign::lowThreshSize},
    {"refOffset", Kind::Point, &InspectOnlineAlign::refOffset},
    {"initErrorSize", Kind::Size, &InspectOnlineAlign::initErrorSize},
    {"errorFactor", Kind::FloatPair, &InspectOnlineAlign::errorFactor},  // written, not read back
};

// Kind::Double refuses a boolean, unlike Kind::Float: true under "histThresh" ends the read with
// an exception.
constexpr Field<InspectBinarization> kBinarizationFields[] = {
    {"relativeLowThresh", Kind::Double, &InspectBinarization::relativeLowThresh},
    {"relativeHighThresh", Kind::Double, &InspectBinarization::relativeHighThresh},
    {"absoluteLowThresh", Kind::Double, &InspectBinarization::absoluteLowThresh},
    {"absoluteHighThresh", Kind::Double, &InspectBinarization::absoluteHighThresh},
    {"laminateHighGrayLevel", Kind::Double, &InspectBinarization::laminateHighGrayLevel},
    {"laminateLowGrayLevel", Kind::Double, &InspectBinarization::laminateLowGrayLevel},
    {"histThresh", Kind::Double, &InspectBinarization::histThresh},
    {"multiLowThresh", Kind::Double, &InspectBinarization::multiLowThresh},
    {"multiHighThresh", Kind::Double, &InspectBinarization::multiHighThresh},
};

constexpr Field<InspectClearanceDetector> kClearanceDetectorFields[] = {
    {"enable", Kind::Boolean, &InspectClearanceDetector::enable},
    {"lower", Kind::Double, &InspectClearanceDetector::lower},
    {"upper", Kind::Double, &InspectClearanceDetector::upper},
    {"minSize", Kind::Double, &InspectClearanceDetector::minSize},
};

// Float values are held in 32 bits and widened to double when written, so a ratio read as 0.1 is
// saved as 0.10000000149011612. Compare saved documents with that in mind.
constexpr Field<InspectDrillMatcher> kDrillMatcherFields[] = {
    {"shapeMissThresh", Kind::Float, &InspectDrillMatcher::shapeMissThresh},
    {"drillFilterEnable", Kind::Boolean, &InspectDrillMatcher::drillFilterEnable},
    {"conductorDrillFilterAbsolute", Kind::Float, &InspectDrillMatcher::conductorDrillFilterAbsolute},
    {"conductorDrillFilterRatio", Kind::Float, &InspectDrillMatcher::conductorDrillFilterRatio},
    {"laminateDrillFilterAbsolute", Kind::Float, &InspectDrillMatcher::laminateDrillFilterAbsolute},
    {"laminateDrillFilterRatio", Kind::Float, &InspectDrillMatcher::laminateDrillFilterRatio},
};

// A number too large for a 32-bit float, such as 1e39 for "maxDrillRadius", throws
// std::out_of_range instead of being stored as infinity.
constexpr Field<InspectDrillDetector> kDrillDetectorFields[] = {
    {"minDrillRadius", Kind::Float, &InspectDrillDetector::minDrillRadius},
    {"maxDrillRadius", Kind::Float, &InspectDrillDetector::maxDrillRadius},
    {"missingEnable", Kind::Boolean, &InspectDrillDetector::missingEnable},
    {"radiusEnable", Kind::Boolean, &InspectDrillDetector::radiusEnable},
    {"radiusLower", Kind::Float, &InspectDrillDetector::radiusLower},
    {"radiusUpper", Kind::Float, &InspectDrillDetector::radiusUpper},
    {"nickProtEnable", Kind::Boolean, &InspectDrillDetector::nickProtEnable},
    {"nickAbsolute", Kind::Float, &InspectDrillDetector::nickAbsolute},
    {"protAbsolute", Kind::Float, &InspectDrillDetector::protAbsolute},
    {"nickRatio", Kind::Float, &InspectDrillDetector::nickRatio},
    {"protRatio", Kind::Float, &InspectDrillDetector::protRatio},
    {"shiftEnable", Kind::Boolean, &InspectDrillDetector::shiftEnable},
    {"shiftThresh", Kind::Float, &InspectDrillDetector::shiftThresh},
    {"breakageEnable", Kind::Boolean, &InspectDrillDetector::breakageEnable},
    {"breakageThresh", Kind::Float, &InspectDrillDetector::breakageThresh},
    {"ringThinEnable", Kind::Boolean, &InspectDrillDetector::ringThinEnable},
    {"ringThinThresh", Kind::Float, &InspectDrillDetector::ringThinThresh},
    {"ringCutEnable", Kind::Boolean, &InspectDrillDetector::ringCutEnable},
    {"islandEnable", Kind::Boolean, &InspectDrillDetector::islandEnable},
    {"islandSizeAbsolute", Kind::Float, &InspectDrillDetector::islandSizeAbsolute},
    {"islandSizeRatio", Kind::Float, &InspectDrillDetector::islandSizeRatio},
    {"blockEnable", Kind::Boolean, &InspectDrillDetector::blockEnable},
    {"blockAreaRatio", Kind::Float, &InspectDrillDetector::blockAreaRatio},
};

constexpr Field<InspectNonCircleDrillDetector> kNonCircleDrillDetectorFields[] = {
    {"missingEnable", Kind::Boolean, &InspectNonCircleDrillDetector::missingEnable},
    {"nickProtEnable", Kind::Boolean, &InspectNonCircleDrillDetector::nickProtEnable},
    {"nickAbsolute", Kind::Float, &InspectNonCircleDrillDetector::nickAbsolute},
    {"protAbsolute", Kind::Float, &InspectNonCircleDrillDetector::protAbsolute},
    {"blockEnable", Kind::Boolean, &InspectNonCircleDrillDetector::blockEnable},
    {"blockAreaRatio", Kind::Float, &InspectNonCircleDrillDetector::blockAreaRatio},
};

// "criterions" is not listed in a detector's table because readDetector and writeDetector handle
// it themselves, after the table's keys.
constexpr Field<InspectTopologyDetector> kTopologyDetectorFields[] = {
    {"islandEnable", Kind::Boolean, &InspectTopologyDetector::islandEnable},
    {"pinholeEnable", Kind::Boolean, &InspectTopologyDetector::pinholeEnable},
};

// The line and the circle pad detector have the same switches, "maxSizeEnable"
// a switch or a number in both.
template <class Detector>
constexpr Field<Detector> kNickProtSizeSwitchFields[] = {
    {"nickEnable", Kind::Boolean, &Detector::nickEnable},
    {"protEnable", Kind::Boolean, &Detector::protEnable},
    {"minSizeEnable", Kind::Boolean, &Detector::minSizeEnable},
    {"maxSizeEnable", Kind::SwitchOrNumber, &Detector::maxSizeEnable},
};

// Kept apart from kNickProtSizeSwitchFields, which would bring the two size keys into this section
// as well.
constexpr Field<InspectRectangleDetector> kRectangleDetectorFields[] = {
    {"nickEnable", Kind::Boolean, &InspectRectangleDetector::nickEnable},
    {"protEnable", Kind::Boolean, &InspectRectangleDetector::protEnable},
};

// lowFreqWHRatio is the one number among switches, and Kind::Float also accepts a boolean, so true
// there is stored as 1 and not refused.
constexpr Field<InspectPolygonDetector> kPolygonDetectorFields[] = {
    {"highFreqNickEnable", Kind::Boolean, &InspectPolygonDetector::highFreqNickEnable},
    {"highFreqProtEnable", Kind::Boolean, &InspectPolygonDetector::highFreqProtEnable},
    {"lowFreqNickEnable", Kind::Boolean, &InspectPolygonDetector::lowFreqNickEnable},
    {"lowFreqProtEnable", Kind::Boolean, &InspectPolygonDetector::lowFreqProtEnable},
    {"lowFreqWHRatio", Kind::Float, &InspectPolygonDetector::lowFreqWHRatio},
};

constexpr Field<InspectUncriticalFilter> kUncriticalFilterFields[] = {
    {"polygonNick", Kind::Float, &InspectUncriticalFilter::polygonNick},
    {"polygonProt", Kind::Float, &InspectUncriticalFilter::polygonProt},
    {"cosmeticIsland", Kind::Float, &InspectUncriticalFilter::cosmeticIsland},
    {"criticalIsland", Kind::Float, &InspectUncriticalFilter::criticalIsland},
    {"cosmeticPinhole", Kind::Float, &InspectUncriticalFilter::cosmeticPinhole},
    {"criticalPinhole", Kind::Float, &InspectUncriticalFilter::criticalPinhole},
    {"cosmeticIslandEnable", Kind::Boolean, &InspectUncriticalFilter::cosmeticIslandEnable},
    {"criticalIslandEnable", Kind::Boolean, &InspectUncriticalFilter::criticalIslandEnable},
    {"cosmeticPinholeEnable", Kind::Boolean, &InspectUncriticalFilter::cosmeticPinholeEnable},
    {"criticalPinholeEnable", Kind::Boolean, &InspectUncriticalFilter::criticalPinholeEnable},
};

// "polygonNick" is also a key of UncriticalFilter. The two are separate values, told apart only by
// the object they are nested in.
constexpr Field<InspectOxideFilter> kOxideFilterFields[] = {
    {"circleNick", Kind::Float, &InspectOxideFilter::circleNick},
    {"lineNick", Kind::Float, &InspectOxideFilter::lineNick},
    {"pinhole", Kind::Float, &InspectOxideFilter::pinhole},
    {"polygonNick", Kind::Float, &InspectOxideFilter::polygonNick},
};

// A nested table is a template argument, so it has to be defined above the table that refers to
// it.
constexpr Field<InspectPostProcessing> kPostProcessingFields[] = {
    nested<&InspectPostProcessing::UncriticalFilter, kUncriticalFilterFields>("UncriticalFilter"),
    nested<&InspectPostProcessing::OxideFilter, kOxideFilterFields>("OxideFilter"),
};

constexpr Field<InspectSpacingDetector> kSpacingDetectorFields[] = {
    {"enable", Kind::Boolean, &InspectSpacingDetector::enable},
};

// mode is read as an integer: 1.9 becomes 1, and so does true.
constexpr Field<InspectSummerize> kSummerizeFields[] = {
    {"distance", Kind::Double, &InspectSummerize::distance},
    {"mode", Kind::Integer, &InspectSummerize::mode},
};

constexpr Field<InspectAnomalyColor> kAnomalyColorFields[] = {
    {"conductorEnable", Kind::Boolean, &InspectAnomalyColor::conductorEnable},
    {"laminateEnable", Kind::Boolean, &InspectAnomalyColor::laminateEnable},
};

// The document replaces the whole table. Each value is converted before it is
// stored, so a refused value leaves the names before it.
void readRankOptions(const Json& value, S& settings) {
    // Ranks that were in memory but are not in the document are gone after this, and criteria
    // listed under their names are then no longer picked up by readDetector.
    settings.RankOptions.clear();
    for (const auto& member : value.items()) {
        const int rank = readInteger(member.value());
        settings.RankOptions[member.key()] = rank;
    }
}

// An empty table adds nothing to node. The context goes unused here; the parameter is there
// because a Field entry's write function has this signature.
void writeRankOptions(const S& settings, Json& node, const WritingContext&) {
    for (const auto& rank : settings.RankOptions) node[rank.first] = rank.second;
}

// A detector's own keys, then its criteria, stored under rank names in the
// document and under rank values in memory.
template <auto Detector, const auto& Table>
void readDetector(const Json& value, S& settings) {
    auto& detector = settings.*Detector;
    readFields(value, detector, Table);
    if (!value.is_object()) return;
    const auto found = value.find("criterions");
    // Without the key, the criteria already in memory stay, so a partial document can change a
    // detector's switches alone.
    if (found == value.end()) return;
    const Json& criterions_js = *found;
    // The loop runs over the known ranks, not the document's members, so a criterion under an
    // unknown name is skipped silently. The match is exact, unlike getRankValue, which folds ASCII
    // case: with the rank "critical", a member "Critical" is not found.
    for (const auto& rank : settings.RankOptions) {
        const auto member = criterions_js.find(rank.first);
        if (member == criterions_js.end()) continue;
        // Ranks that share a number share one entry. With {"critical": 1, "major": 1}, both
        // members are parsed into criterions[1], "critical" first as the table runs in byte order.
        parse_criterion(*member, detector.criterions[rank.second]);
    }
}

template <auto Detector, const auto& Table>
void writeDetector(const S& settings, Json& node, const WritingContext& context) {
    const auto& detector = settings.*Detector;
    writeFields(detector, node, Table, context);
    // With no criteria there is no name to resolve, so such a detector can be written without a
    // rank index.
    if (detector.criterions.empty()) return;
    // Made by serializeInspectSettings from the table being written.
    assert(context.ranks != nullptr);
    for (const auto& entry : detector.criterions) {
        // When several ranks carry the number, the first name in byte order is used: criterions[1]
        // with "critical" and "major" both at 1 is written under "critical" only.
        const std::string* name = context.ranks->nameOf(entry.first);
        if (name == nullptr) continue;  // no rank carries this value: not written
        // "criterions" is created here, once a name is known, so a detector whose numbers all lack
        // a name gets no such key.
        Json& criterion_js = node["criterions"][*name];
        serialize_criterion(entry.second, criterion_js);
    }
}

// Member and table are template arguments, so each detector gets its own pair of plain functions
// whose addresses fit a constexpr Field.
template <auto Detector, const auto& Table>
constexpr Field<S> detector(const char* key) {
    return {key, &readDetector<Detector, Table>, &writeDetector<Detector, Table>};
}

// RankOptions stands ahead of the detector entries because readDetector looks criterion names up
// in the ranks already held by settings. Keep it there when adding sections.
constexpr Field<S> kInspectFields[] = {
    {"DebugView", Kind::Boolean, &S::DebugView},
    {"RankOptions", &readRankOptions, &writeRankOptions},
    nested<&S::OnlinePanelInfo, kOnlinePanelInfoFields<InspectOnlinePanelInfo>>("OnlinePanelInfo"),
    nested<&S::GlobalSettings, kGlobalSettingsFields<InspectGlobalSettings>>("GlobalSettings"),
    nested<&S::OnlineAlign, kOnlineAlignFields>("OnlineAlign"),
    nested<&S::Registration, kRegistrationFields<InspectRegistration>>("Registration"),
    nested<&S::Binarization, kBinarizationFields>("Binarization"),
    nested<&S::ClearanceDetector, kClearanceDetectorFields>("ClearanceDetector"),
    nested<&S::DrillMatcher, kDrillMatcherFields>("DrillMatcher"),
    nested<&S::DrillDetector, kDrillDetectorFields>("DrillDetector"),
    nested<&S::NonCircleDrillDetector, kNonCircleDrillDetectorFields>("NonCircleDrillDetector"),
    detector<&S::TopologyDetector, kTopologyDetectorFields>("TopologyDetector"),
    detector<&S::LineDetector, kNickProtSizeSwitchFields<InspectLineDetector>>("LineDetector"),
    detector<&S::CirclePadDetector, kNickProtSizeSwitchFields<InspectCirclePadDetector>>("CirclePadDetector"),
    detector<&S::RectangleDetector, kRectangleDetectorFields>("RectangleDetector"),
    detector<&S::PolygonDetector, kPolygonDetectorFields>("PolygonDetector"),
    nested<&S::PostProcessing, kPostProcessingFields>("PostProcessing"),
    nested<&S::POA, kPOAFields<InspectPOA>>("POA"),
    detector<&S::SpacingDetector, kSpacingDetectorFields>("SpacingDetector"),
    nested<&S::Summerize, kSummerizeFields>("Summerize"),
    detector<&S::AnomalyColor, kAnomalyColorFields>("AnomalyColor"),
    {"Version", Kind::Text, &S::Version},
};

}  // namespace

// A refused value leaves as an exception, so false is never returned and callers cannot rely on
// the result alone.
bool parseInspectSettings(const Json& js, InspectSettings& settings) {
    readFields(js, settings, kInspectFields);
    return true;
}

bool serializeInspectSettings(const InspectSettings& settings, Json& js) {
    // The index points at the names inside settings.RankOptions, so that table must not change
    // until writeFields is done. Building it once serves all detectors.
    const RankIndex ranks(settings.RankOptions);
    // Only set values are written, so without the reset a key left over in js from earlier content
    // would look like a current setting.
    resetDocument(js);
    writeFields(settings, js, kInspectFields, WritingContext{&ranks});
    return true;
}

// The file is merged into the present object: values it does not mention keep what they had before
// the call.
bool InspectSettings::load(const char* dir) {
    return loadSettingsDocument<InspectSettings, parseInspectSettings>(getOnlineSettingsPath(dir), *this);
}

// Uses the same path function as load and exists, so the three agree on the file for a given dir.
bool InspectSettings::save(const char* dir) const {
    return saveSettingsDocument<InspectSettings, serializeInspectSettings>(getOnlineSettingsPath(dir), *this);
}

// Tests only the path; a true result does not mean that load will accept the content.
bool InspectSettings::exists(const char* dir) const { return settingsFileExists(getOnlineSettingsPath(dir)); }

}  // namespace paramtrans
