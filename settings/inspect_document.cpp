#include "settings/inspect_document.h"

namespace paramtrans {

bool parseInspectSettings(const Json&, InspectSettings&) { return true; }
bool serializeInspectSettings(const InspectSettings&, Json& js) { js = nullptr; return true; }
bool InspectSettings::load(const char*) { return false; }
bool InspectSettings::save(const char*) const { return false; }
bool InspectSettings::exists(const char*) const { return false; }

}  // namespace paramtrans
