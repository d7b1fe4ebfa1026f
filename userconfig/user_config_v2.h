// The user parameter file of the "Paper" layout: values per defect rank, most
// parameters an array of DOUBLE items each naming its "Rank". Members are
// named by their JSON keys.
#pragma once

#include <vector>

#include "userconfig/config_entries.h"
#include "userconfig/layout_reader.h"

namespace paramtrans {

// "DRC"
using DRCIslandEntryV2 = SizeAreaEntry;
using DRCPinholeEntryV2 = SizeAreaEntry;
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

// "General"
using GeneralGroupV2 = GeneralGroup;

// "Line"
using LineNickEntryV2 = NickProtLimitsEntry;
using LineProtEntryV2 = NickProtLimitsEntry;
struct LineMinWidthEntryV2 : ConfigEntry {
    ConfigNodePtr Absolute;
    ConfigNodePtr Ratio;
};
using LineMaxWidthEntryV2 = RatioEntry;
struct LineGroupV2 {
    LineNickEntryV2 Nick;
    LineProtEntryV2 Prot;
    LineMinWidthEntryV2 MinWidth;
    LineMaxWidthEntryV2 MaxWidth;
};

// "PAndG"
using PAndGHighFreqNickEntryV2 = WidthLengthAreaEntry;
using PAndGHighFreqProtEntryV2 = WidthLengthAreaEntry;
using PAndGLowFreqNickEntryV2 = WidthLengthAreaEntry;
using PAndGLowFreqProtEntryV2 = WidthLengthAreaEntry;
struct PAndGGroupV2 {
    PAndGHighFreqNickEntryV2 HighFreqNick;
    PAndGHighFreqProtEntryV2 HighFreqProt;
    PAndGLowFreqNickEntryV2 LowFreqNick;
    PAndGLowFreqProtEntryV2 LowFreqProt;
    ConfigNodePtr LowFreqLWRatio;
};

// "Pad"
using PadNickEntryV2 = NickProtLimitsEntry;
using PadProtEntryV2 = NickProtLimitsEntry;
using PadMinSizeEntryV2 = RatioEntry;
using PadMaxSizeEntryV2 = RatioEntry;
struct PadGroupV2 {
    PadNickEntryV2 Nick;
    PadProtEntryV2 Prot;
    PadMinSizeEntryV2 MinSize;
    PadMaxSizeEntryV2 MaxSize;
};

// "SMT": read in full, applied nowhere.
using SMTFingerTipNickEntryV2 = NickProtLimitsEntry;
using SMTFingerTipProtEntryV2 = NickProtLimitsEntry;
using SMTMinSizeEntryV2 = RatioEntry;
using SMTMaxSizeEntryV2 = RatioEntry;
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

// The layout parseUserConfigV2 reads, pointing at the members of c.
std::vector<LayoutGroup> userConfigV2Layout(UserConfigV2& c);

}  // namespace paramtrans
