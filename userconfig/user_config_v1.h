// The user parameter file of the "Copper" layout. Members are named by their
// JSON keys, except "P&G" (`PAndG`), an entry "Nick&Prot" (`NickProt`) and the
// array "Nick&Prot" inside one (`NickProts`).
#pragma once

#include <vector>

#include "userconfig/config_entries.h"
#include "userconfig/layout_reader.h"

namespace paramtrans {

// "DRC"
using DRCDishdownEntryV1 = SensitivityEntry;
using DRCFineshortEntryV1 = SensitivityEntry;
using DRCCosmeticIslandEntryV1 = SizeAbsoluteEntry;
using DRCCriticalIslandEntryV1 = SizeAbsoluteEntry;
using DRCCosmeticPinholeEntryV1 = SizeAbsoluteEntry;
using DRCCriticalPinholeEntryV1 = SizeAbsoluteEntry;
// A ConfigNodePtr does not fix the kind of node it holds: the "ValueType" in the file decides.
// asDoubleNode and its siblings are the checked way to the payload, as they return an empty
// pointer for a node that is missing, not valid or of another kind.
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
using DrillBlockEntryV1 = AreaRatioEntry;
using DrillBreakageEntryV1 = DistanceEntry;
// The two nodes are read independently, so either may be empty while the other is filled; the one
// switch covers the entry as a whole.
struct DrillIslandEntryV1 : ConfigEntry {
    ConfigNodePtr SizeAbsolute;
    ConfigNodePtr SizeRatio;
};
using DrillMissingEntryV1 = SwitchOnlyEntry;
struct DrillNickProtEntryV1 : ConfigEntry {
    ConfigNodePtr NickAbsolute;
    ConfigNodePtr NickRatio;
    ConfigNodePtr ProtAbsolute;
    ConfigNodePtr ProtRatio;
};
using DrillRingThinEntryV1 = DistanceEntry;
using DrillShiftEntryV1 = DistanceEntry;
struct DrillSizeEntryV1 : ConfigEntry {
    ConfigNodePtr SizeRatioRange;
};
struct DrillGroupV1 {
    DrillBlockEntryV1 Block;
    DrillBreakageEntryV1 Breakage;
    // Sits directly in the group without an entry around it, so no "Enable" goes with it.
    ConfigNodePtr DetectDrillSizeRange;
    DrillIslandEntryV1 Island;
    // Has no parameters in the layout: only its "Enable" is read.
    DrillMissingEntryV1 Missing;
    DrillNickProtEntryV1 NickProt;
    DrillRingThinEntryV1 RingThin;
    DrillShiftEntryV1 Shift;
    DrillSizeEntryV1 Size;
};

// "NonCircleDrill"
using NonCircleDrillBlockEntryV1 = AreaRatioEntry;
using NonCircleDrillMissingEntryV1 = SwitchOnlyEntry;
// Unlike DrillNickProtEntryV1 this has no ratio nodes; a "NickRatio" or "ProtRatio" in this
// group's entry is never looked up.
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

// "General"
using GeneralGroupV1 = GeneralGroup;

// "Line"
using LineNickProtEntryV1 = NickProtListsEntry;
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
using PAndGHighFreqEntryV1 = NickAndProtEntry;
using PAndGLowFreqEntryV1 = NickAndProtEntry;
struct PAndGGroupV1 {
    PAndGClearanceEntryV1 Clearance;
    PAndGHighFreqEntryV1 HighFreq;
    PAndGLowFreqEntryV1 LowFreq;
    // A direct parameter of the group, read whether or not the HighFreq and LowFreq entries are
    // present or enabled.
    ConfigNodePtr LowFreqWHRatio;
};

// "Pad"
using PadNickProtEntryV1 = NickProtListsEntry;
// Entry and parameter share a key: the switch is read from Pad, Radius, Enable and the node from
// Pad, Radius, Radius.
struct PadRadiusEntryV1 : ConfigEntry {
    ConfigNodePtr Radius;
};
struct PadGroupV1 {
    PadNickProtEntryV1 NickProt;
    PadRadiusEntryV1 Radius;
};

// "SMT"
using SMTNickProtEntryV1 = NickProtListsEntry;
struct SMTSizeEntryV1 : ConfigEntry {
    ConfigNodePtr Tolerance;
};
struct SMTGroupV1 {
    SMTNickProtEntryV1 NickProt;
    SMTSizeEntryV1 Size;
};

// A default-constructed value is already complete, with the switches false and the nodes empty.
// Copying it duplicates the switches but shares the nodes, so a change made to a node through one
// copy shows in the other.
struct UserConfigV1 {
    DRCGroupV1 DRC;
    DrillGroupV1 Drill;
    NonCircleDrillGroupV1 NonCircleDrill;
    FilterGroupV1 Filter;
    // The same type and the same generalLayout serve UserConfigV2, so a change to GeneralGroup
    // reaches both layouts.
    GeneralGroupV1 General;
    LineGroupV1 Line;
    PAndGGroupV1 PAndG;
    PadGroupV1 Pad;
    SMTGroupV1 SMT;
};

// Reads a "Copper" document; groups, entries and parameters that are missing
// keep their defaults (switch false, empty node). "Version" is not looked at.
UserConfigV1 parseUserConfigV1(const Json& document);

// The layout parseUserConfigV1 reads, pointing at the members of c.
std::vector<LayoutGroup> userConfigV1Layout(UserConfigV1& c);

}  // namespace paramtrans
