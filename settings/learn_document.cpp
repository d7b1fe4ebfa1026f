/*
 * Moves the learn settings between memory and JSON by walking constant tables, in which an entry
 * ties a key to a value kind and a member. The same root table drives reading and writing, so the
 * two directions cannot drift apart. Sections common to both settings documents use the templates
 * of shared_sections.h with the learn types, and the others have their tables here. load and save
 * hand the parse and serialize functions to the common file helpers together with the path made
 * from the directory. A new member needs an entry in its table, or it is neither loaded nor saved.
 */
#include "settings/learn_document.h"

#include "common/settings_paths.h"
#include "settings/document_file.h"
#include "settings/field_table.h"
#include "settings/shared_sections.h"

namespace paramtrans {
namespace {

using L = LearnSettings;

constexpr Field<LearnBinarization> kLearnBinarizationFields[] = {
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

// Keeps thinLength one level down, under "Etch", although the section has a single key.
constexpr Field<LearnEtch> kEtchFields[] = {
    {"thinLength", Kind::Float, &LearnEtch::thinLength},
};

// The two pair kinds are JSON arrays of exactly two numbers: x then y for preOffset, width then
// height for matchWindowSize. A fraction in lowThreshSize is cut, so 200.9 is read as 200.
constexpr Field<LearnOnlineAlign> kLearnOnlineAlignFields[] = {
    {"highThresh", Kind::Float, &LearnOnlineAlign::highThresh},
    {"lowThresh", Kind::Float, &LearnOnlineAlign::lowThresh},
    {"lowThreshSize", Kind::Integer, &LearnOnlineAlign::lowThreshSize},
    {"preOffset", Kind::Point, &LearnOnlineAlign::preOffset},
    {"matchWindowSize", Kind::Size, &LearnOnlineAlign::matchWindowSize},
};

constexpr Field<LearnGrayWeight> kGrayWeightFields[] = {
    {"gray", Kind::Float, &LearnGrayWeight::gray},
    {"bias", Kind::Float, &LearnGrayWeight::bias},
};

constexpr Field<LearnColorWeight> kColorWeightFields[] = {
    {"red", Kind::Float, &LearnColorWeight::red},
    {"green", Kind::Float, &LearnColorWeight::green},
    {"blue", Kind::Float, &LearnColorWeight::blue},
    {"bias", Kind::Float, &LearnColorWeight::bias},
};

// kColorWeightFields serves two members, so a key added to it appears under both "initColorWeight"
// and "defaultColorWeight".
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
    nested<&L::Binarization, kLearnBinarizationFields>("Binarization"),
    nested<&L::ColorWidth, kColorWidthFields>("ColorWidth"),
    {"DrillThickness", Kind::Float, &L::DrillThickness},
    nested<&L::Etch, kEtchFields>("Etch"),
    nested<&L::GlobalSettings, kGlobalSettingsFields<LearnGlobalSettings>>("GlobalSettings"),
    nested<&L::OnlinePanelInfo, kOnlinePanelInfoFields<LearnOnlinePanelInfo>>("OnlinePanelInfo"),
    nested<&L::OnlineAlign, kLearnOnlineAlignFields>("OnlineAlign"),
    nested<&L::POA, kPOAFields<LearnPOA>>("POA"),
    nested<&L::Registration, kRegistrationFields<LearnRegistration>>("Registration"),
    nested<&L::Stretching, kStretchingFields>("Stretching"),
};

}  // namespace

// A refused value leaves through an exception, so the return value carries no failure.
bool parseLearnSettings(const Json& js, LearnSettings& settings) {
    readFields(js, settings, kLearnFields);
    return true;
}

// The document is emptied before writing; otherwise a key whose member is no longer set would
// survive from the earlier content.
bool serializeLearnSettings(const LearnSettings& settings, Json& js) {
    resetDocument(js);
    writeFields(settings, js, kLearnFields);
    return true;
}

bool LearnSettings::load(const char* dir) {
    return loadSettingsDocument<LearnSettings, parseLearnSettings>(getLearnSettingsPath(dir), *this);
}

bool LearnSettings::save(const char* dir) const {
    return saveSettingsDocument<LearnSettings, serializeLearnSettings>(getLearnSettingsPath(dir), *this);
}

// Looks at the path alone, so true does not promise that load will accept the content.
bool LearnSettings::exists(const char* dir) const { return settingsFileExists(getLearnSettingsPath(dir)); }

}  // namespace paramtrans
