// The user parameter file of the "Paper" layout: values per defect rank, most
// parameters an array of DOUBLE items each naming its "Rank". Members are
// named by their JSON keys.
#pragma once

#include "userconfig/config_node.h"

namespace paramtrans {

// "DRC"
struct DRCIslandEntryV2 : ConfigEntry {
    ConfigNodePtr Size;
    ConfigNodePtr Area;
};
struct DRCPinholeEntryV2 : ConfigEntry {
    ConfigNodePtr Size;
    ConfigNodePtr Area;
};
struct DRCSpaceEntryV2 : ConfigEntry {
    ConfigNodePtr Minimum;
};
// Shared by the conductor and laminate entries.
struct DRCAnomalyColorEntryV2 : ConfigEntry {
    ConfigNodePtr Threshold;
    ConfigNodePtr Size;
    ConfigNodePtr Area;
};
struct DRCGroupV2 {
    DRCIslandEntryV2 Island;
    DRCPinholeEntryV2 Pinhole;
    DRCSpaceEntryV2 Space;
    DRCAnomalyColorEntryV2 AnomalyColorOnConductor;
    DRCAnomalyColorEntryV2 AnomalyColorOnLaminate;
};

// "General": direct parameters only.
struct GeneralGroupV2 {
    ConfigNodePtr ContourizeHighThreshold;
    ConfigNodePtr ContourizeMiddleThreshold;
    ConfigNodePtr ContourizeLowThreshold;
    ConfigNodePtr EtchValue;
    ConfigNodePtr MergeDistance;
    ConfigNodePtr MergeType;
    ConfigNodePtr Thinkness;
};

// "Line"
struct LineNickEntryV2 : ConfigEntry {
    ConfigNodePtr WidthAbsolute;
    ConfigNodePtr WidthRatio;
    ConfigNodePtr Length;
    ConfigNodePtr Area;
};
struct LineProtEntryV2 : ConfigEntry {
    ConfigNodePtr WidthAbsolute;
    ConfigNodePtr WidthRatio;
    ConfigNodePtr Length;
    ConfigNodePtr Area;
};
struct LineMinWidthEntryV2 : ConfigEntry {
    ConfigNodePtr Absolute;
    ConfigNodePtr Ratio;
};
struct LineMaxWidthEntryV2 : ConfigEntry {
    ConfigNodePtr Ratio;
};
struct LineGroupV2 {
    LineNickEntryV2 Nick;
    LineProtEntryV2 Prot;
    LineMinWidthEntryV2 MinWidth;
    LineMaxWidthEntryV2 MaxWidth;
};

// "PAndG"
struct PAndGHighFreqNickEntryV2 : ConfigEntry {
    ConfigNodePtr Width;
    ConfigNodePtr Length;
    ConfigNodePtr Area;
};
struct PAndGHighFreqProtEntryV2 : ConfigEntry {
    ConfigNodePtr Width;
    ConfigNodePtr Length;
    ConfigNodePtr Area;
};
struct PAndGLowFreqNickEntryV2 : ConfigEntry {
    ConfigNodePtr Width;
    ConfigNodePtr Length;
    ConfigNodePtr Area;
};
struct PAndGLowFreqProtEntryV2 : ConfigEntry {
    ConfigNodePtr Width;
    ConfigNodePtr Length;
    ConfigNodePtr Area;
};
struct PAndGGroupV2 {
    PAndGHighFreqNickEntryV2 HighFreqNick;
    PAndGHighFreqProtEntryV2 HighFreqProt;
    PAndGLowFreqNickEntryV2 LowFreqNick;
    PAndGLowFreqProtEntryV2 LowFreqProt;
    ConfigNodePtr LowFreqLWRatio;
};

// "Pad"
struct PadNickEntryV2 : ConfigEntry {
    ConfigNodePtr WidthAbsolute;
    ConfigNodePtr WidthRatio;
    ConfigNodePtr Length;
    ConfigNodePtr Area;
};
struct PadProtEntryV2 : ConfigEntry {
    ConfigNodePtr WidthAbsolute;
    ConfigNodePtr WidthRatio;
    ConfigNodePtr Length;
    ConfigNodePtr Area;
};
struct PadMinSizeEntryV2 : ConfigEntry {
    ConfigNodePtr Ratio;
};
struct PadMaxSizeEntryV2 : ConfigEntry {
    ConfigNodePtr Ratio;
};
struct PadGroupV2 {
    PadNickEntryV2 Nick;
    PadProtEntryV2 Prot;
    PadMinSizeEntryV2 MinSize;
    PadMaxSizeEntryV2 MaxSize;
};

// "SMT": read in full, applied nowhere.
struct SMTFingerTipNickEntryV2 : ConfigEntry {
    ConfigNodePtr WidthAbsolute;
    ConfigNodePtr WidthRatio;
    ConfigNodePtr Length;
    ConfigNodePtr Area;
};
struct SMTFingerTipProtEntryV2 : ConfigEntry {
    ConfigNodePtr WidthAbsolute;
    ConfigNodePtr WidthRatio;
    ConfigNodePtr Length;
    ConfigNodePtr Area;
};
struct SMTMinSizeEntryV2 : ConfigEntry {
    ConfigNodePtr Ratio;
};
struct SMTMaxSizeEntryV2 : ConfigEntry {
    ConfigNodePtr Ratio;
};
struct SMTGroupV2 {
    SMTFingerTipNickEntryV2 FingerTipNick;
    SMTFingerTipProtEntryV2 FingerTipProt;
    SMTMinSizeEntryV2 MinSize;
    SMTMaxSizeEntryV2 MaxSize;
};

struct UserConfigV2 {
    DRCGroupV2 DRC;
    GeneralGroupV2 General;
    LineGroupV2 Line;
    PAndGGroupV2 PAndG;
    PadGroupV2 Pad;
    SMTGroupV2 SMT;
};

// Reads a "Paper" document; groups, entries and parameters that are missing
// keep their defaults (switch false, empty node). "Version" is not looked at.
UserConfigV2 parseUserConfigV2(const Json& document);

}  // namespace paramtrans
