/*
 * Holds the field tables of the learn settings and the functions that run them in both directions.
 * Section tables come first because the root table takes them as template arguments through
 * nested, which also names the member that holds the section. Parsing merges into an existing
 * object, and serializing starts from an emptied document and writes the set values. The member
 * functions add the file path and leave file handling to the common helpers, which receive the
 * parse or serialize function as a template argument.
 */
#include "settings/learn_settings.h"

#include "common/settings_paths.h"
#include "settings/document_file.h"
#include "settings/field_table.h"

namespace paramtrans {
namespace {

using L = LearnSettings;

// Double entries take whole numbers as well as fractions, so 40 is read as 40.0, but they refuse
// true and false, which Float entries accept as 1 and 0.
constexpr Field<LearnBinarization> kBinarizationFields[] = {
    {"relativeLowThresh", Kind::Double, &LearnBinarization::relativeLowThresh},
    {"relativeHighThresh", Kind::Double, &LearnBinarization::relativeHighThresh},
    {"absoluteLowThresh", Kind::Double, &LearnBinarization::absoluteLowThresh},
    {"absoluteHighThresh", Kind::Double, &LearnBinarization::absoluteHighThresh},
    {"laminateHighGrayLevel", Kind::Double, &LearnBinarization::laminateHighGrayLevel},
    {"laminateLowGrayLevel", Kind::Double, &LearnBinarization::laminateLowGrayLevel},
    {"histThresh", Kind::Double, &LearnBinarization::histThresh},
};

constexpr Field<LearnColorWidth> kColorWidthFields[] = {
    {"red", Kind::Float, &LearnColorWidth::red},
    {"green", Kind::Float, &LearnColorWidth::green},
    {"blue", Kind::Float, &LearnColorWidth::blue},
};

constexpr Field<LearnEtch> kEtchFields[] = {
    {"thinLength", Kind::Float, &LearnEtch::thinLength},
};

// Integer entries cut a fraction toward zero: 16.9 becomes 16 and -16.9 becomes -16.
constexpr Field<LearnGlobalSettings> kGlobalSettingsFields[] = {
    {"winBorder", Kind::Integer, &LearnGlobalSettings::winBorder},
    {"border", Kind::Integer, &LearnGlobalSettings::border},
};

constexpr Field<LearnOnlinePanelInfo> kOnlinePanelInfoFields[] = {
    {"conductorThresh", Kind::Double, &LearnOnlinePanelInfo::conductorThresh},
    {"laminateThresh", Kind::Double, &LearnOnlinePanelInfo::laminateThresh},
};

constexpr Field<LearnOnlineAlign> kOnlineAlignFields[] = {
    {"highThresh", Kind::Float, &LearnOnlineAlign::highThresh},
    {"lowThresh", Kind::Float, &LearnOnlineAlign::lowThresh},
    {"lowThreshSize", Kind::Integer, &LearnOnlineAlign::lowThreshSize},
    {"preOffset", Kind::Point, &LearnOnlineAlign::preOffset},
    {"matchWindowSize", Kind::Size, &LearnOnlineAlign::matchWindowSize},
};

constexpr Field<LearnPOA> kPOAFields[] = {
    {"searchSize", Kind::Float, &LearnPOA::searchSize},
    {"lengthWeight", Kind::Float, &LearnPOA::lengthWeight},
};

// An erodeKernel array of the wrong length, such as [3] or [3, 3, 3], is passed over without an
// exception, and the member keeps what it had.
constexpr Field<LearnRegistration> kRegistrationFields[] = {
    {"refScale", Kind::Float, &LearnRegistration::refScale},
    {"matchScale", Kind::Integer, &LearnRegistration::matchScale},
    {"uniqueThresh", Kind::Double, &LearnRegistration::uniqueThresh},
    {"mismatchThresh", Kind::Double, &LearnRegistration::mismatchThresh},
    {"erodeKernel", Kind::Size, &LearnRegistration::erodeKernel},
    {"offsetThresh", Kind::Double, &LearnRegistration::offsetThresh},
};

constexpr Field<LearnGrayWeight> kGrayWeightFields[] = {
    {"gray", Kind::Float, &LearnGrayWeight::gray},
    {"bias", Kind::Float, &LearnGrayWeight::bias},
};

// Used for both colour weights of the stretching section, so its keys must fit both.
constexpr Field<LearnColorWeight> kColorWeightFields[] = {
    {"red", Kind::Float, &LearnColorWeight::red},
    {"green", Kind::Float, &LearnColorWeight::green},
    {"blue", Kind::Float, &LearnColorWeight::blue},
    {"bias", Kind::Float, &LearnColorWeight::bias},
};

// A loaded "modeOptions" replaces the whole list and adds nothing to the old one. The new list is
// complete before it is stored, so one element that is not a string leaves the old list in place.
constexpr Field<LearnStretching> kStretchingFields[] = {
    {"mode", Kind::Text, &LearnStretching::mode},
    {"modeOptions", Kind::TextList, &LearnStretching::modeOptions},
    nested<&LearnStretching::initGrayWeight, kGrayWeightFields>("initGrayWeight"),
    nested<&LearnStretching::initColorWeight, kColorWeightFields>("initColorWeight"),
    nested<&LearnStretching::defaultColorWeight, kColorWeightFields>("defaultColorWeight"),
    {"greenMin", Kind::Float, &LearnStretching::greenMin},
    {"greenMax", Kind::Float, &LearnStretching::greenMax},
    {"conductGLMin", Kind::Float, &LearnStretching::conductGLMin},
    {"conductGLMax", Kind::Float, &LearnStretching::conductGLMax},
};

// Root entries in reader order; "DrillThickness" is a number at the root itself.
constexpr Field<L> kLearnFields[] = {
    nested<&L::Binarization, kBinarizationFields>("Binarization"),
    nested<&L::ColorWidth, kColorWidthFields>("ColorWidth"),
    {"DrillThickness", Kind::Float, &L::DrillThickness},
    nested<&L::Etch, kEtchFields>("Etch"),
    nested<&L::GlobalSettings, kGlobalSettingsFields>("GlobalSettings"),
    nested<&L::OnlinePanelInfo, kOnlinePanelInfoFields>("OnlinePanelInfo"),
    nested<&L::OnlineAlign, kOnlineAlignFields>("OnlineAlign"),
    nested<&L::POA, kPOAFields>("POA"),
    nested<&L::Registration, kRegistrationFields>("Registration"),
    nested<&L::Stretching, kStretchingFields>("Stretching"),
};

}  // namespace

// Table order decides what survives a refused value: if "Etch" holds a bad thinLength, then
// "Binarization", "ColorWidth" and "DrillThickness" have already been taken over, while
// "GlobalSettings" and the later sections are untouched.
bool parseLearnSettings(const Json& js, LearnSettings& settings) {
    readFields(js, settings, kLearnFields);
    return true;
}

// Unset members produce no key, so a reader of the saved document can tell a value that was never
// set from a zero.
bool serializeLearnSettings(const LearnSettings& settings, Json& js) {
    resetDocument(js);
    writeFields(settings, js, kLearnFields);
    return true;
}

// The object is not cleared first, so a key the file lacks keeps its present value. Start from a
// new LearnSettings when the result must mirror the file alone.
bool LearnSettings::load(const char* dir) {
    return loadSettingsDocument<LearnSettings, parseLearnSettings>(getLearnSettingsPath(dir), *this);
}

bool LearnSettings::save(const char* dir) const {
    return saveSettingsDocument<LearnSettings, serializeLearnSettings>(getLearnSettingsPath(dir), *this);
}

// Answers for the path only and reads nothing, so load can still return false after it.
bool LearnSettings::exists(const char* dir) const { return settingsFileExists(getLearnSettingsPath(dir)); }

}  // namespace paramtrans
