#include "userconfig/user_config_v2.h"

#include "userconfig/layout_reader.h"

namespace paramtrans {
namespace {

// The four parameters of every Nick and Prot entry of Line, Pad and SMT.
template <class Entry>
LayoutMember nickProtEntry(const char* key, Entry& e) {
    return layoutEntry(key, e, {
        {"WidthAbsolute", &e.WidthAbsolute},
        {"WidthRatio", &e.WidthRatio},
        {"Length", &e.Length},
        {"Area", &e.Area},
    });
}

// The three parameters of every P&G entry.
template <class Entry>
LayoutMember pAndGEntry(const char* key, Entry& e) {
    return layoutEntry(key, e, {{"Width", &e.Width}, {"Length", &e.Length}, {"Area", &e.Area}});
}

template <class Entry>
LayoutMember ratioEntry(const char* key, Entry& e) {
    return layoutEntry(key, e, {{"Ratio", &e.Ratio}});
}

}  // namespace

UserConfigV2 parseUserConfigV2(const Json& document) {
    UserConfigV2 c;
    auto& drc = c.DRC;
    auto& general = c.General;
    auto& line = c.Line;
    auto& pg = c.PAndG;
    auto& pad = c.Pad;
    auto& smt = c.SMT;

    const std::vector<LayoutGroup> layout = {
        {"DRC", {
            layoutEntry("Island", drc.Island,
                        {{"Size", &drc.Island.Size}, {"Area", &drc.Island.Area}}),
            layoutEntry("Pinhole", drc.Pinhole,
                        {{"Size", &drc.Pinhole.Size}, {"Area", &drc.Pinhole.Area}}),
            layoutEntry("Space", drc.Space, {{"Minimum", &drc.Space.Minimum}}),
            layoutEntry("AnomalyColorOnConductor", drc.AnomalyColorOnConductor, {
                {"Threshold", &drc.AnomalyColorOnConductor.Threshold},
                {"Size", &drc.AnomalyColorOnConductor.Size},
                {"Area", &drc.AnomalyColorOnConductor.Area},
            }),
            layoutEntry("AnomalyColorOnLaminate", drc.AnomalyColorOnLaminate, {
                {"Threshold", &drc.AnomalyColorOnLaminate.Threshold},
                {"Size", &drc.AnomalyColorOnLaminate.Size},
                {"Area", &drc.AnomalyColorOnLaminate.Area},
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
            nickProtEntry("Nick", line.Nick),
            nickProtEntry("Prot", line.Prot),
            layoutEntry("MinWidth", line.MinWidth,
                        {{"Absolute", &line.MinWidth.Absolute}, {"Ratio", &line.MinWidth.Ratio}}),
            ratioEntry("MaxWidth", line.MaxWidth),
        }},
        {"PAndG", {
            pAndGEntry("HighFreqNick", pg.HighFreqNick),
            pAndGEntry("HighFreqProt", pg.HighFreqProt),
            pAndGEntry("LowFreqNick", pg.LowFreqNick),
            pAndGEntry("LowFreqProt", pg.LowFreqProt),
            layoutParameter("LowFreqLWRatio", pg.LowFreqLWRatio),
        }},
        {"Pad", {
            nickProtEntry("Nick", pad.Nick),
            nickProtEntry("Prot", pad.Prot),
            ratioEntry("MinSize", pad.MinSize),
            ratioEntry("MaxSize", pad.MaxSize),
        }},
        {"SMT", {
            nickProtEntry("FingerTipNick", smt.FingerTipNick),
            nickProtEntry("FingerTipProt", smt.FingerTipProt),
            ratioEntry("MinSize", smt.MinSize),
            ratioEntry("MaxSize", smt.MaxSize),
        }},
    };
    readLayout(document, layout);
    return c;
}

}  // namespace paramtrans
