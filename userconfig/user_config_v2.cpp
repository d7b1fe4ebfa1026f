/*
 * Maps the members of UserConfigV2 to their JSON keys and fills one from a document. The helpers
 * cover entry shapes that recur under different keys; userConfigV2Layout arranges them by group,
 * and parseUserConfigV2 passes the result to readLayout. The layout holds raw pointers into the
 * struct it was built from, so it is usable only while that struct stays where it is.
 */
#include "userconfig/user_config_v2.h"

#include "userconfig/layout_reader.h"

namespace paramtrans {
namespace {

// The four parameters of every Nick and Prot entry of Line, Pad and SMT.
LayoutMember nickProtEntry(const char* key, NickProtLimitsEntry& e) {
    // Nick and Prot are separate entries here, each with its own "Enable", where the V1 layout
    // puts both under one "Nick&Prot" entry.
    return layoutEntry(key, e,
                       {
                           {"WidthAbsolute", &e.WidthAbsolute},
                           {"WidthRatio", &e.WidthRatio},
                           {"Length", &e.Length},
                           {"Area", &e.Area},
                       });
}

// The three parameters of every P&G entry.
LayoutMember pAndGEntry(const char* key, WidthLengthAreaEntry& e) {
    return layoutEntry(key, e, {{"Width", &e.Width}, {"Length", &e.Length}, {"Area", &e.Area}});
}

// Fits Line's MaxWidth and the MinSize and MaxSize of Pad and SMT. Line's MinWidth has an
// "Absolute" node as well, so the layout spells it out.
LayoutMember ratioEntry(const char* key, RatioEntry& e) { return layoutEntry(key, e, {{"Ratio", &e.Ratio}}); }

LayoutMember anomalyColorEntry(const char* key, DRCAnomalyColorEntryV2& e) {
    return layoutEntry(key, e, {{"Threshold", &e.Threshold}, {"Size", &e.Size}, {"Area", &e.Area}});
}

LayoutMember sizeAreaEntry(const char* key, SizeAreaEntry& e) {
    return layoutEntry(key, e, {{"Size", &e.Size}, {"Area", &e.Area}});
}

}  // namespace

std::vector<LayoutGroup> userConfigV2Layout(UserConfigV2& c) {
    // References, not copies: the addresses taken through them are used after this function has
    // returned and must be those of c's own members.
    auto& drc = c.DRC;
    auto& line = c.Line;
    auto& pg = c.PAndG;
    auto& pad = c.Pad;
    auto& smt = c.SMT;

    // One line per member, nested as the document is.
    // clang-format off
    return {
        {"DRC", {
            sizeAreaEntry("Island", drc.Island),
            sizeAreaEntry("Pinhole", drc.Pinhole),
            layoutEntry("Space", drc.Space, {{"Minimum", &drc.Space.Minimum}}),
            anomalyColorEntry("AnomalyColorOnConductor", drc.AnomalyColorOnConductor),
            anomalyColorEntry("AnomalyColorOnLaminate", drc.AnomalyColorOnLaminate),
        }},
        generalLayout(c.General),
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
    // clang-format on
}

UserConfigV2 parseUserConfigV2(const Json& document) {
    UserConfigV2 c;
    // A group key that does not match is passed over without an error: a document with "P&G"
    // instead of "PAndG" leaves c.PAndG at its defaults.
    readLayout(document, userConfigV2Layout(c));
    return c;
}

}  // namespace paramtrans
