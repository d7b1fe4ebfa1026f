/*
 * Ties the members of UserConfigV1 to the JSON keys they are read from, and fills one from a
 * document. Small helpers build the entries whose shape recurs; userConfigV1Layout nests them by
 * group, and parseUserConfigV1 hands the result to readLayout, which writes through the pointers.
 * The layout owns none of the config, so the struct it was built from must stay alive and in place
 * while the layout is used.
 */
#include "userconfig/user_config_v1.h"

#include "userconfig/layout_reader.h"

namespace paramtrans {
namespace {

// The Nick&Prot entries of Line, Pad and SMT: two general limits and the
// per-size array that shares the entry's key.
LayoutMember nickProtsEntry(NickProtListsEntry& e) {
    // The key occurs twice, for the entry in its group and for the array within the entry.
    // readLayout looks for the inner one in the entry's own object, so in "Line" the path Line,
    // Nick&Prot, Nick&Prot fills e.NickProts.
    return layoutEntry("Nick&Prot", e,
                       {
                           {"GeneralNick", &e.GeneralNick},
                           {"GeneralProt", &e.GeneralProt},
                           {"Nick&Prot", &e.NickProts},
                       });
}

// The layout keeps the entry as a ConfigEntry pointer, which reaches only the switch, so each
// parameter has to bring its own pointer.
LayoutMember sizeAbsoluteEntry(const char* key, SizeAbsoluteEntry& e) {
    return layoutEntry(key, e, {{"SizeAbsolute", &e.SizeAbsolute}});
}

LayoutMember distanceEntry(const char* key, DistanceEntry& e) {
    return layoutEntry(key, e, {{"Distance", &e.Distance}});
}

// Takes no key, because Drill and NonCircleDrill both name this entry "Block".
LayoutMember areaRatioEntry(AreaRatioEntry& e) { return layoutEntry("Block", e, {{"AreaRatio", &e.AreaRatio}}); }

// The lookup folds letter case and nothing else, so "Senstivety" has to match the document letter
// for letter; under another spelling the node would end up empty.
LayoutMember sensitivityEntry(const char* key, SensitivityEntry& e) {
    return layoutEntry(key, e, {{"Senstivety", &e.Senstivety}});
}

LayoutMember nickAndProtEntry(const char* key, NickAndProtEntry& e) {
    return layoutEntry(key, e, {{"Nick", &e.Nick}, {"Prot", &e.Prot}});
}

}  // namespace

std::vector<LayoutGroup> userConfigV1Layout(UserConfigV1& c) {
    // These references only shorten the paths below. Plain copies would not do: the layout would
    // then point at locals that are gone once the function returns.
    auto& drc = c.DRC;
    auto& drill = c.Drill;
    auto& nonCircle = c.NonCircleDrill;
    auto& line = c.Line;
    auto& pg = c.PAndG;
    auto& pad = c.Pad;
    auto& smt = c.SMT;

    // One line per member, nested as the document is.
    // clang-format off
    return {
        {"DRC", {
            sensitivityEntry("Dishdown", drc.Dishdown),
            sensitivityEntry("Fineshort", drc.Fineshort),
            sizeAbsoluteEntry("CosmeticIsland", drc.CosmeticIsland),
            sizeAbsoluteEntry("CriticalIsland", drc.CriticalIsland),
            sizeAbsoluteEntry("CosmeticPinhole", drc.CosmeticPinhole),
            sizeAbsoluteEntry("CriticalPinhole", drc.CriticalPinhole),
            layoutEntry("Space", drc.Space, {{"MinimumSpace", &drc.Space.MinimumSpace}}),
        }},
        {"Drill", {
            areaRatioEntry(drill.Block),
            distanceEntry("Breakage", drill.Breakage),
            layoutParameter("DetectDrillSizeRange", drill.DetectDrillSizeRange),
            layoutEntry("Island", drill.Island, {
                {"SizeAbsolute", &drill.Island.SizeAbsolute},
                {"SizeRatio", &drill.Island.SizeRatio},
            }),
            layoutEntry("Missing", drill.Missing),
            layoutEntry("Nick&Prot", drill.NickProt, {
                {"NickAbsolute", &drill.NickProt.NickAbsolute},
                {"NickRatio", &drill.NickProt.NickRatio},
                {"ProtAbsolute", &drill.NickProt.ProtAbsolute},
                {"ProtRatio", &drill.NickProt.ProtRatio},
            }),
            distanceEntry("RingThin", drill.RingThin),
            distanceEntry("Shift", drill.Shift),
            layoutEntry("Size", drill.Size, {{"SizeRatioRange", &drill.Size.SizeRatioRange}}),
        }},
        {"NonCircleDrill", {
            areaRatioEntry(nonCircle.Block),
            layoutEntry("Missing", nonCircle.Missing),
            layoutEntry("Nick&Prot", nonCircle.NickProt, {
                {"NickAbsolute", &nonCircle.NickProt.NickAbsolute},
                {"ProtAbsolute", &nonCircle.NickProt.ProtAbsolute},
            }),
        }},
        {"Filter", {
            layoutEntry("DrillFilter", c.Filter.DrillFilter, {
                {"ConductorAbsolute", &c.Filter.DrillFilter.ConductorAbsolute},
                {"ConductorRatio", &c.Filter.DrillFilter.ConductorRatio},
                {"LaminateAbsolute", &c.Filter.DrillFilter.LaminateAbsolute},
                {"LaminateRatio", &c.Filter.DrillFilter.LaminateRatio},
            }),
        }},
        generalLayout(c.General),
        {"Line", {
            nickProtsEntry(line.NickProt),
            layoutEntry("Width", line.Width, {
                {"MinLineWidth", &line.Width.MinLineWidth},
                {"Widths", &line.Width.Widths},
            }),
        }},
        {"P&G", {
            layoutEntry("Clearance", pg.Clearance, {
                {"Size", &pg.Clearance.Size},
                {"Tolerance", &pg.Clearance.Tolerance},
            }),
            nickAndProtEntry("HighFreq", pg.HighFreq),
            nickAndProtEntry("LowFreq", pg.LowFreq),
            layoutParameter("LowFreqWHRatio", pg.LowFreqWHRatio),
        }},
        {"Pad", {
            nickProtsEntry(pad.NickProt),
            layoutEntry("Radius", pad.Radius, {{"Radius", &pad.Radius.Radius}}),
        }},
        {"SMT", {
            nickProtsEntry(smt.NickProt),
            layoutEntry("Size", smt.Size, {{"Tolerance", &smt.Size.Tolerance}}),
        }},
    };
    // clang-format on
}

UserConfigV1 parseUserConfigV1(const Json& document) {
    UserConfigV1 c;
    // The layout is a temporary that dies at the end of this statement, so no pointer into c
    // outlives the call. Starting from a fresh c is what gives missing parts their defaults.
    readLayout(document, userConfigV1Layout(c));
    return c;
}

}  // namespace paramtrans
