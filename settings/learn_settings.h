// The learn settings ("PCBLearnSettings.json") in memory. Nothing has a
// default: a value is set only when a file (or the transform) sets it, and
// only set values are saved, so the file passes through the library.
#pragma once

#include <string>

#include "common/reload_guard.h"
#include "common/value_types.h"

namespace paramtrans {

struct LearnOnlinePanelInfo {
    OptionalValue<double> laminateThresh;
    OptionalValue<double> conductorThresh;
};

struct LearnGlobalSettings {
    OptionalValue<int> winBorder;
    OptionalValue<int> border;
};

struct LearnEtch {
    OptionalValue<float> thinLength;
};

struct LearnOnlineAlign {
    OptionalValue<IntPoint> preOffset;
    OptionalValue<IntSize> matchWindowSize;
    OptionalValue<FloatSize> unkeyedSize;  // no document key names it
    OptionalValue<float> highThresh;
    OptionalValue<float> lowThresh;
    OptionalValue<int> lowThreshSize;
};

struct LearnRegistration {
    OptionalValue<float> refScale;
    OptionalValue<int> matchScale;
    OptionalValue<double> uniqueThresh;
    OptionalValue<double> mismatchThresh;
    OptionalValue<IntSize> erodeKernel;
    OptionalValue<double> offsetThresh;
};

struct LearnBinarization {
    OptionalValue<double> relativeLowThresh;
    OptionalValue<double> relativeHighThresh;
    OptionalValue<double> absoluteLowThresh;
    OptionalValue<double> absoluteHighThresh;
    OptionalValue<double> laminateHighGrayLevel;
    OptionalValue<double> laminateLowGrayLevel;
    OptionalValue<double> histThresh;
};

struct LearnPOA {
    OptionalValue<float> searchSize;
    OptionalValue<float> lengthWeight;
};

struct LearnGrayWeight {
    OptionalValue<float> gray;
    OptionalValue<float> bias;
};

struct LearnColorWeight {
    OptionalValue<float> red;
    OptionalValue<float> green;
    OptionalValue<float> blue;
    OptionalValue<float> bias;
};

struct LearnStretching {
    OptionalValue<std::string> mode;
    OptionalValue<StringList> modeOptions;
    LearnGrayWeight initGrayWeight;
    LearnColorWeight initColorWeight;
    LearnColorWeight defaultColorWeight;
    OptionalValue<float> greenMin;
    OptionalValue<float> greenMax;
    OptionalValue<float> conductGLMin;
    OptionalValue<float> conductGLMax;
};

struct LearnColorWidth {
    OptionalValue<float> red;
    OptionalValue<float> green;
    OptionalValue<float> blue;
};

struct LearnSettings {
    LearnOnlinePanelInfo OnlinePanelInfo;
    LearnGlobalSettings GlobalSettings;
    LearnEtch Etch;
    LearnOnlineAlign OnlineAlign;
    LearnRegistration Registration;
    LearnBinarization Binarization;
    LearnPOA POA;
    LearnStretching Stretching;
    LearnColorWidth ColorWidth;
    OptionalValue<float> DrillThickness;
    LoadRecord loadRecord;

    // Merges "PCBLearnSettings.json" of dir into the object through the
    // reload guard; false when the file was not read, or not fully read.
    bool load(const char* dir);
    // Writes the set values to "PCBLearnSettings.json" in dir.
    bool save(const char* dir) const;
    // True when something exists at that file's path.
    bool exists(const char* dir) const;
};

}  // namespace paramtrans
