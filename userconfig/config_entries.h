// The entry shapes of the user parameter layouts, each declared once; the
// layouts name their entries by aliases of these. An entry is its "Enable"
// switch (ConfigEntry) and its parameters, named by their JSON keys.
#pragma once

#include "userconfig/config_node.h"

namespace paramtrans {

// "General" of both layouts: direct parameters only.
struct GeneralGroup {
    ConfigNodePtr ContourizeHighThreshold;
    ConfigNodePtr ContourizeMiddleThreshold;
    ConfigNodePtr ContourizeLowThreshold;
    ConfigNodePtr EtchValue;
    ConfigNodePtr MergeDistance;
    ConfigNodePtr MergeType;
    ConfigNodePtr Thinkness;
};

// An entry with nothing but its switch.
using SwitchOnlyEntry = ConfigEntry;

// Entries of one parameter, by its key.
struct SensitivityEntry : ConfigEntry {
    ConfigNodePtr Senstivety;
};
struct SizeAbsoluteEntry : ConfigEntry {
    ConfigNodePtr SizeAbsolute;
};
struct AreaRatioEntry : ConfigEntry {
    ConfigNodePtr AreaRatio;
};
struct DistanceEntry : ConfigEntry {
    ConfigNodePtr Distance;
};
struct RatioEntry : ConfigEntry {
    ConfigNodePtr Ratio;
};

// "Copper": the two general limits and the per-size array of a Nick&Prot
// entry of Line, Pad and SMT; the Nick and Prot values of a P&G frequency.
struct NickProtListsEntry : ConfigEntry {
    ConfigNodePtr GeneralNick;
    ConfigNodePtr GeneralProt;
    ConfigNodePtr NickProts;
};
struct NickAndProtEntry : ConfigEntry {
    ConfigNodePtr Nick;
    ConfigNodePtr Prot;
};

// "Paper": the limits of a nick or prot entry of Line, Pad and SMT, of a P&G
// entry, and of a DRC island or pinhole entry.
struct NickProtLimitsEntry : ConfigEntry {
    ConfigNodePtr WidthAbsolute;
    ConfigNodePtr WidthRatio;
    ConfigNodePtr Length;
    ConfigNodePtr Area;
};
struct WidthLengthAreaEntry : ConfigEntry {
    ConfigNodePtr Width;
    ConfigNodePtr Length;
    ConfigNodePtr Area;
};
struct SizeAreaEntry : ConfigEntry {
    ConfigNodePtr Size;
    ConfigNodePtr Area;
};

}  // namespace paramtrans
