#include "userconfig/user_config_v1.h"

#include "userconfig/layout_reader.h"

namespace paramtrans {
namespace {

// The Nick&Prot entries of Line, Pad and SMT: two general limits and the
// per-size array that shares the entry's key.
template <class Entry>
LayoutMember nickProtsEntry(Entry& e) {
    return layoutEntry("Nick&Prot", e, {
        {"GeneralNick", &e.GeneralNick},
        {"GeneralProt", &e.GeneralProt},
        {"Nick&Prot", &e.NickProts},
    });
}

}  // namespace

UserConfigV1 parseUserConfigV1(const Json& document) {
    UserConfigV1 c;
    auto& drc = c.DRC;
    auto& drill = c.Drill;
    auto& nonCircle = c.NonCircleDrill;
    auto& general = c.General;
    auto& line = c.Line;
    auto& pg = c.PAndG;
    auto& pad = c.Pad;
    auto& smt = c.SMT;

    const std::vector<LayoutGroup> layout = {
        {"DRC", {
            layoutEntry("Dishdown", drc.Dishdown, {{"Senstivety", &drc.Dishdown.Senstivety}}),
            layoutEntry("Fineshort", drc.Fineshort, {{"Senstivety", &drc.Fineshort.Senstivety}}),
            layoutEntry("CosmeticIsland", drc.CosmeticIsland,
                        {{"SizeAbsolute", &drc.CosmeticIsland.SizeAbsolute}}),
            layoutEntry("CriticalIsland", drc.CriticalIsland,
                        {{"SizeAbsolute", &drc.CriticalIsland.SizeAbsolute}}),
            layoutEntry("CosmeticPinhole", drc.CosmeticPinhole,
                        {{"SizeAbsolute", &drc.CosmeticPinhole.SizeAbsolute}}),
            layoutEntry("CriticalPinhole", drc.CriticalPinhole,
                        {{"SizeAbsolute", &drc.CriticalPinhole.SizeAbsolute}}),
            layoutEntry("Space", drc.Space, {{"MinimumSpace", &drc.Space.MinimumSpace}}),
        }},
        {"Drill", {
            layoutEntry("Block", drill.Block, {{"AreaRatio", &drill.Block.AreaRatio}}),
            layoutEntry("Breakage", drill.Breakage, {{"Distance", &drill.Breakage.Distance}}),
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
            layoutEntry("RingThin", drill.RingThin, {{"Distance", &drill.RingThin.Distance}}),
            layoutEntry("Shift", drill.Shift, {{"Distance", &drill.Shift.Distance}}),
            layoutEntry("Size", drill.Size, {{"SizeRatioRange", &drill.Size.SizeRatioRange}}),
        }},
        {"NonCircleDrill", {
            layoutEntry("Block", nonCircle.Block, {{"AreaRatio", &nonCircle.Block.AreaRatio}}),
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
        {"General", {
            layoutParameter("ContourizeHighThreshold", general.ContourizeHighThreshold),
            layoutParameter("ContourizeMiddleThreshold", general.ContourizeMiddleThreshold),
            layoutParameter("ContourizeLowThreshold", general.ContourizeLowThreshold),
            layoutParameter("EtchValue", general.EtchValue),
            layoutParameter("MergeDistance", general.MergeDistance),
            layoutParameter("MergeType", general.MergeType),
            layoutParameter("Thinkness", general.Thinkness),
        }},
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
            layoutEntry("HighFreq", pg.HighFreq, {
                {"Nick", &pg.HighFreq.Nick},
                {"Prot", &pg.HighFreq.Prot},
            }),
            layoutEntry("LowFreq", pg.LowFreq, {
                {"Nick", &pg.LowFreq.Nick},
                {"Prot", &pg.LowFreq.Prot},
            }),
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
    readLayout(document, layout);
    return c;
}

}  // namespace paramtrans
