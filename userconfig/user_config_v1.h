// The user parameter file of the "Copper" layout. Members are named by their
// JSON keys, except "P&G" (`PAndG`), an entry "Nick&Prot" (`NickProt`) and the
// array "Nick&Prot" inside one (`NickProts`).
#pragma once

#include "userconfig/config_node.h"

namespace paramtrans {

// "DRC"
struct DRCDishdownEntryV1 : ConfigEntry {
    ConfigNodePtr Senstivety;
};
struct DRCFineshortEntryV1 : ConfigEntry {
    ConfigNodePtr Senstivety;
};
struct DRCCosmeticIslandEntryV1 : ConfigEntry {
    ConfigNodePtr SizeAbsolute;
};
struct DRCCriticalIslandEntryV1 : ConfigEntry {
    ConfigNodePtr SizeAbsolute;
};
struct DRCCosmeticPinholeEntryV1 : ConfigEntry {
    ConfigNodePtr SizeAbsolute;
};
struct DRCCriticalPinholeEntryV1 : ConfigEntry {
    ConfigNodePtr SizeAbsolute;
};
struct DRCSpaceEntryV1 : ConfigEntry {
    ConfigNodePtr MinimumSpace;
};
struct DRCGroupV1 {
    DRCDishdownEntryV1 Dishdown;
    DRCFineshortEntryV1 Fineshort;
    DRCCosmeticIslandEntryV1 CosmeticIsland;
    DRCCriticalIslandEntryV1 CriticalIsland;
    DRCCosmeticPinholeEntryV1 CosmeticPinhole;
    DRCCriticalPinholeEntryV1 CriticalPinhole;
    DRCSpaceEntryV1 Space;
};

// "Drill"
struct DrillBlockEntryV1 : ConfigEntry {
    ConfigNodePtr AreaRatio;
};
struct DrillBreakageEntryV1 : ConfigEntry {
    ConfigNodePtr Distance;
};
struct DrillIslandEntryV1 : ConfigEntry {
    ConfigNodePtr SizeAbsolute;
    ConfigNodePtr SizeRatio;
};
struct DrillMissingEntryV1 : ConfigEntry {};
struct DrillNickProtEntryV1 : ConfigEntry {
    ConfigNodePtr NickAbsolute;
    ConfigNodePtr NickRatio;
    ConfigNodePtr ProtAbsolute;
    ConfigNodePtr ProtRatio;
};
struct DrillRingThinEntryV1 : ConfigEntry {
    ConfigNodePtr Distance;
};
struct DrillShiftEntryV1 : ConfigEntry {
    ConfigNodePtr Distance;
};
struct DrillSizeEntryV1 : ConfigEntry {
    ConfigNodePtr SizeRatioRange;
};
struct DrillGroupV1 {
    DrillBlockEntryV1 Block;
    DrillBreakageEntryV1 Breakage;
    ConfigNodePtr DetectDrillSizeRange;
    DrillIslandEntryV1 Island;
    DrillMissingEntryV1 Missing;
    DrillNickProtEntryV1 NickProt;
    DrillRingThinEntryV1 RingThin;
    DrillShiftEntryV1 Shift;
    DrillSizeEntryV1 Size;
};

// "NonCircleDrill"
struct NonCircleDrillBlockEntryV1 : ConfigEntry {
    ConfigNodePtr AreaRatio;
};
struct NonCircleDrillMissingEntryV1 : ConfigEntry {};
struct NonCircleDrillNickProtEntryV1 : ConfigEntry {
    ConfigNodePtr NickAbsolute;
    ConfigNodePtr ProtAbsolute;
};
struct NonCircleDrillGroupV1 {
    NonCircleDrillBlockEntryV1 Block;
    NonCircleDrillMissingEntryV1 Missing;
    NonCircleDrillNickProtEntryV1 NickProt;
};

// "Filter"
struct FilterDrillFilterEntryV1 : ConfigEntry {
    ConfigNodePtr ConductorAbsolute;
    ConfigNodePtr ConductorRatio;
    ConfigNodePtr LaminateAbsolute;
    ConfigNodePtr LaminateRatio;
};
struct FilterGroupV1 {
    FilterDrillFilterEntryV1 DrillFilter;
};

// "General": direct parameters only.
struct GeneralGroupV1 {
    ConfigNodePtr ContourizeHighThreshold;
    ConfigNodePtr ContourizeMiddleThreshold;
    ConfigNodePtr ContourizeLowThreshold;
    ConfigNodePtr EtchValue;
    ConfigNodePtr MergeDistance;
    ConfigNodePtr MergeType;
    ConfigNodePtr Thinkness;
};

// "Line"
struct LineNickProtEntryV1 : ConfigEntry {
    ConfigNodePtr GeneralNick;
    ConfigNodePtr GeneralProt;
    ConfigNodePtr NickProts;
};
struct LineWidthEntryV1 : ConfigEntry {
    ConfigNodePtr MinLineWidth;
    ConfigNodePtr Widths;
};
struct LineGroupV1 {
    LineNickProtEntryV1 NickProt;
    LineWidthEntryV1 Width;
};

// "P&G"
struct PAndGClearanceEntryV1 : ConfigEntry {
    ConfigNodePtr Size;
    ConfigNodePtr Tolerance;
};
struct PAndGHighFreqEntryV1 : ConfigEntry {
    ConfigNodePtr Nick;
    ConfigNodePtr Prot;
};
struct PAndGLowFreqEntryV1 : ConfigEntry {
    ConfigNodePtr Nick;
    ConfigNodePtr Prot;
};
struct PAndGGroupV1 {
    PAndGClearanceEntryV1 Clearance;
    PAndGHighFreqEntryV1 HighFreq;
    PAndGLowFreqEntryV1 LowFreq;
    ConfigNodePtr LowFreqWHRatio;
};

// "Pad"
struct PadNickProtEntryV1 : ConfigEntry {
    ConfigNodePtr GeneralNick;
    ConfigNodePtr GeneralProt;
    ConfigNodePtr NickProts;
};
struct PadRadiusEntryV1 : ConfigEntry {
    ConfigNodePtr Radius;
};
struct PadGroupV1 {
    PadNickProtEntryV1 NickProt;
    PadRadiusEntryV1 Radius;
};

// "SMT"
struct SMTNickProtEntryV1 : ConfigEntry {
    ConfigNodePtr GeneralNick;
    ConfigNodePtr GeneralProt;
    ConfigNodePtr NickProts;
};
struct SMTSizeEntryV1 : ConfigEntry {
    ConfigNodePtr Tolerance;
};
struct SMTGroupV1 {
    SMTNickProtEntryV1 NickProt;
    SMTSizeEntryV1 Size;
};

struct UserConfigV1 {
    DRCGroupV1 DRC;
    DrillGroupV1 Drill;
    NonCircleDrillGroupV1 NonCircleDrill;
    FilterGroupV1 Filter;
    GeneralGroupV1 General;
    LineGroupV1 Line;
    PAndGGroupV1 PAndG;
    PadGroupV1 Pad;
    SMTGroupV1 SMT;
};

// Reads a "Copper" document; groups, entries and parameters that are missing
// keep their defaults (switch false, empty node). "Version" is not looked at.
UserConfigV1 parseUserConfigV1(const Json& document);

}  // namespace paramtrans
