#include "settings/learn_settings.h"

namespace paramtrans {

bool parseLearnSettings(const Json&, LearnSettings&) { return true; }
bool serializeLearnSettings(const LearnSettings&, Json& js) { js = nullptr; return true; }
bool LearnSettings::load(const char*) { return false; }
bool LearnSettings::save(const char*) const { return false; }
bool LearnSettings::exists(const char*) const { return false; }

}  // namespace paramtrans
