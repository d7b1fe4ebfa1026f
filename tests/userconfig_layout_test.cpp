/*
 * Checks how parseUserConfigV1 and parseUserConfigV2 place the keys of "Copper" and "Paper"
 * documents in their structs. Two tables per layout pair a key path with a lambda that reads the
 * matching member; fullDocument builds a document from these tables, and shared helpers parse it
 * and read it back through the lambdas. Further tables hold literal documents with one probe and
 * its expected text, for letter case, missing values and wrong kinds. Nodes are mostly compared as
 * the text from testsupport::describe, so kind, validity and payload are checked in one string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "userconfig/user_config_v1.h"
#include "userconfig/user_config_v2.h"
#include "userconfig_describe.h"

using namespace paramtrans;
using testsupport::describe;

namespace {

// Where each key of a layout lands: one row per parameter (entry nullptr for
// a direct parameter of the group) and one per entry switch.
template <class Config>
struct ParameterRow {
    // The keys as the document spells them. "P&G" and "Nick&Prot" cannot be C++ names, so in the
    // structs they are PAndG and NickProt, and a row has to give both forms.
    const char* group;
    // With nullptr here, fullDocument puts the parameter straight into the group, beside the
    // entries.
    const char* entry;
    const char* parameter;
    // A plain function pointer keeps the tables simple arrays. A lambda converts to it only when
    // it captures nothing and returns exactly ConfigNodePtr.
    ConfigNodePtr (*node)(const Config&);
};

// The group and entry keys lead to the object that holds "Enable". "General" has no rows of this
// kind, since its parameters sit directly in the group, while "Missing" has rows only of this
// kind, since it is an entry without parameters.
template <class Config>
struct EnableRow {
    const char* group;
    const char* entry;
    // Reads the switch of this one entry from the parsed struct.
    bool (*enable)(const Config&);
};

// The path is pasted in as source text, so a row can name a nested member such as
// DRC.Space.MinimumSpace and the compiler rejects a misspelt one. The lambda returns the node
// pointer by value, which gives it the return type that ParameterRow::node needs.
#define V1_NODE(path) [](const UserConfigV1& c) { return c.path; }
#define V2_NODE(path) [](const UserConfigV2& c) { return c.path; }

// The position of a row is its test value: row i is written to the document as i + 1.
// "DetectDrillSizeRange" comes after seven "DRC" rows and two "Drill" rows, so i is 9 and its node
// must read "DOUBLE 10 Default". Rows may be reordered, but a key path may appear only once,
// because a second row would overwrite the number of the first and make that one fail. A new
// parameter of the layout is covered only after it gets a row here.
const ParameterRow<UserConfigV1> kCopperParameters[] = {
    {"DRC", "Dishdown", "Senstivety", V1_NODE(DRC.Dishdown.Senstivety)},
    {"DRC", "Fineshort", "Senstivety", V1_NODE(DRC.Fineshort.Senstivety)},
    {"DRC", "CosmeticIsland", "SizeAbsolute", V1_NODE(DRC.CosmeticIsland.SizeAbsolute)},
    {"DRC", "CriticalIsland", "SizeAbsolute", V1_NODE(DRC.CriticalIsland.SizeAbsolute)},
    {"DRC", "CosmeticPinhole", "SizeAbsolute", V1_NODE(DRC.CosmeticPinhole.SizeAbsolute)},
    {"DRC", "CriticalPinhole", "SizeAbsolute", V1_NODE(DRC.CriticalPinhole.SizeAbsolute)},
    {"DRC", "Space", "MinimumSpace", V1_NODE(DRC.Space.MinimumSpace)},
    {"Drill", "Block", "AreaRatio", V1_NODE(Drill.Block.AreaRatio)},
    {"Drill", "Breakage", "Distance", V1_NODE(Drill.Breakage.Distance)},
    {"Drill", nullptr, "DetectDrillSizeRange", V1_NODE(Drill.DetectDrillSizeRange)},
    {"Drill", "Island", "SizeAbsolute", V1_NODE(Drill.Island.SizeAbsolute)},
    {"Drill", "Island", "SizeRatio", V1_NODE(Drill.Island.SizeRatio)},
    {"Drill", "Nick&Prot", "NickAbsolute", V1_NODE(Drill.NickProt.NickAbsolute)},
    {"Drill", "Nick&Prot", "NickRatio", V1_NODE(Drill.NickProt.NickRatio)},
    {"Drill", "Nick&Prot", "ProtAbsolute", V1_NODE(Drill.NickProt.ProtAbsolute)},
    {"Drill", "Nick&Prot", "ProtRatio", V1_NODE(Drill.NickProt.ProtRatio)},
    {"Drill", "RingThin", "Distance", V1_NODE(Drill.RingThin.Distance)},
    {"Drill", "Shift", "Distance", V1_NODE(Drill.Shift.Distance)},
    {"Drill", "Size", "SizeRatioRange", V1_NODE(Drill.Size.SizeRatioRange)},
    {"NonCircleDrill", "Block", "AreaRatio", V1_NODE(NonCircleDrill.Block.AreaRatio)},
    {"NonCircleDrill", "Nick&Prot", "NickAbsolute", V1_NODE(NonCircleDrill.NickProt.NickAbsolute)},
    {"NonCircleDrill", "Nick&Prot", "ProtAbsolute", V1_NODE(NonCircleDrill.NickProt.ProtAbsolute)},
    {"Filter", "DrillFilter", "ConductorAbsolute", V1_NODE(Filter.DrillFilter.ConductorAbsolute)},
    {"Filter", "DrillFilter", "ConductorRatio", V1_NODE(Filter.DrillFilter.ConductorRatio)},
    {"Filter", "DrillFilter", "LaminateAbsolute", V1_NODE(Filter.DrillFilter.LaminateAbsolute)},
    {"Filter", "DrillFilter", "LaminateRatio", V1_NODE(Filter.DrillFilter.LaminateRatio)},
    {"General", nullptr, "ContourizeHighThreshold", V1_NODE(General.ContourizeHighThreshold)},
    {"General", nullptr, "ContourizeMiddleThreshold", V1_NODE(General.ContourizeMiddleThreshold)},
    {"General", nullptr, "ContourizeLowThreshold", V1_NODE(General.ContourizeLowThreshold)},
    {"General", nullptr, "EtchValue", V1_NODE(General.EtchValue)},
    {"General", nullptr, "MergeDistance", V1_NODE(General.MergeDistance)},
    {"General", nullptr, "MergeType", V1_NODE(General.MergeType)},
    {"General", nullptr, "Thinkness", V1_NODE(General.Thinkness)},
    {"Line", "Nick&Prot", "GeneralNick", V1_NODE(Line.NickProt.GeneralNick)},
    {"Line", "Nick&Prot", "GeneralProt", V1_NODE(Line.NickProt.GeneralProt)},
    {"Line", "Nick&Prot", "Nick&Prot", V1_NODE(Line.NickProt.NickProts)},
    {"Line", "Width", "MinLineWidth", V1_NODE(Line.Width.MinLineWidth)},
    {"Line", "Width", "Widths", V1_NODE(Line.Width.Widths)},
    {"P&G", "Clearance", "Size", V1_NODE(PAndG.Clearance.Size)},
    {"P&G", "Clearance", "Tolerance", V1_NODE(PAndG.Clearance.Tolerance)},
    {"P&G", "HighFreq", "Nick", V1_NODE(PAndG.HighFreq.Nick)},
    {"P&G", "HighFreq", "Prot", V1_NODE(PAndG.HighFreq.Prot)},
    {"P&G", "LowFreq", "Nick", V1_NODE(PAndG.LowFreq.Nick)},
    {"P&G", "LowFreq", "Prot", V1_NODE(PAndG.LowFreq.Prot)},
    {"P&G", nullptr, "LowFreqWHRatio", V1_NODE(PAndG.LowFreqWHRatio)},
    {"Pad", "Nick&Prot", "GeneralNick", V1_NODE(Pad.NickProt.GeneralNick)},
    {"Pad", "Nick&Prot", "GeneralProt", V1_NODE(Pad.NickProt.GeneralProt)},
    {"Pad", "Nick&Prot", "Nick&Prot", V1_NODE(Pad.NickProt.NickProts)},
    {"Pad", "Radius", "Radius", V1_NODE(Pad.Radius.Radius)},
    {"SMT", "Nick&Prot", "GeneralNick", V1_NODE(SMT.NickProt.GeneralNick)},
    {"SMT", "Nick&Prot", "GeneralProt", V1_NODE(SMT.NickProt.GeneralProt)},
    {"SMT", "Nick&Prot", "Nick&Prot", V1_NODE(SMT.NickProt.NickProts)},
    {"SMT", "Size", "Tolerance", V1_NODE(SMT.Size.Tolerance)},
};

// The path names the entry, not the switch: the macro adds .enable itself. The member has to be a
// bool, or the lambda would not convert to the pointer type in EnableRow.
#define V1_ENABLE(path) [](const UserConfigV1& c) { return c.path.enable; }
#define V2_ENABLE(path) [](const UserConfigV2& c) { return c.path.enable; }

// Each row costs one more parse of a full document, because the switches are turned on one at a
// time. Entry names such as "Block", "Size" and "Nick&Prot" occur in several groups, so it takes
// the group and the entry together to identify a row.
const EnableRow<UserConfigV1> kCopperEnables[] = {
    {"DRC", "Dishdown", V1_ENABLE(DRC.Dishdown)},
    {"DRC", "Fineshort", V1_ENABLE(DRC.Fineshort)},
    {"DRC", "CosmeticIsland", V1_ENABLE(DRC.CosmeticIsland)},
    {"DRC", "CriticalIsland", V1_ENABLE(DRC.CriticalIsland)},
    {"DRC", "CosmeticPinhole", V1_ENABLE(DRC.CosmeticPinhole)},
    {"DRC", "CriticalPinhole", V1_ENABLE(DRC.CriticalPinhole)},
    {"DRC", "Space", V1_ENABLE(DRC.Space)},
    {"Drill", "Block", V1_ENABLE(Drill.Block)},
    {"Drill", "Breakage", V1_ENABLE(Drill.Breakage)},
    {"Drill", "Island", V1_ENABLE(Drill.Island)},
    {"Drill", "Missing", V1_ENABLE(Drill.Missing)},
    {"Drill", "Nick&Prot", V1_ENABLE(Drill.NickProt)},
    {"Drill", "RingThin", V1_ENABLE(Drill.RingThin)},
    {"Drill", "Shift", V1_ENABLE(Drill.Shift)},
    {"Drill", "Size", V1_ENABLE(Drill.Size)},
    {"NonCircleDrill", "Block", V1_ENABLE(NonCircleDrill.Block)},
    {"NonCircleDrill", "Missing", V1_ENABLE(NonCircleDrill.Missing)},
    {"NonCircleDrill", "Nick&Prot", V1_ENABLE(NonCircleDrill.NickProt)},
    {"Filter", "DrillFilter", V1_ENABLE(Filter.DrillFilter)},
    {"Line", "Nick&Prot", V1_ENABLE(Line.NickProt)},
    {"Line", "Width", V1_ENABLE(Line.Width)},
    {"P&G", "Clearance", V1_ENABLE(PAndG.Clearance)},
    {"P&G", "HighFreq", V1_ENABLE(PAndG.HighFreq)},
    {"P&G", "LowFreq", V1_ENABLE(PAndG.LowFreq)},
    {"Pad", "Nick&Prot", V1_ENABLE(Pad.NickProt)},
    {"Pad", "Radius", V1_ENABLE(Pad.Radius)},
    {"SMT", "Nick&Prot", V1_ENABLE(SMT.NickProt)},
    {"SMT", "Size", V1_ENABLE(SMT.Size)},
};

// Numbered by position like the "Copper" table. The differences between similar entries are
// deliberate parts of the layout: those of "PAndG" have a single "Width" where "Line", "Pad" and
// "SMT" split it into "WidthAbsolute" and "WidthRatio", and "MaxWidth" has only a "Ratio" while
// "MinWidth" has an "Absolute" too. Copying rows from one group to another therefore needs a check
// of the keys.
const ParameterRow<UserConfigV2> kPaperParameters[] = {
    {"DRC", "Island", "Size", V2_NODE(DRC.Island.Size)},
    {"DRC", "Island", "Area", V2_NODE(DRC.Island.Area)},
    {"DRC", "Pinhole", "Size", V2_NODE(DRC.Pinhole.Size)},
    {"DRC", "Pinhole", "Area", V2_NODE(DRC.Pinhole.Area)},
    {"DRC", "Space", "Minimum", V2_NODE(DRC.Space.Minimum)},
    {"DRC", "AnomalyColorOnConductor", "Threshold", V2_NODE(DRC.AnomalyColorOnConductor.Threshold)},
    {"DRC", "AnomalyColorOnConductor", "Size", V2_NODE(DRC.AnomalyColorOnConductor.Size)},
    {"DRC", "AnomalyColorOnConductor", "Area", V2_NODE(DRC.AnomalyColorOnConductor.Area)},
    {"DRC", "AnomalyColorOnLaminate", "Threshold", V2_NODE(DRC.AnomalyColorOnLaminate.Threshold)},
    {"DRC", "AnomalyColorOnLaminate", "Size", V2_NODE(DRC.AnomalyColorOnLaminate.Size)},
    {"DRC", "AnomalyColorOnLaminate", "Area", V2_NODE(DRC.AnomalyColorOnLaminate.Area)},
    {"General", nullptr, "ContourizeHighThreshold", V2_NODE(General.ContourizeHighThreshold)},
    {"General", nullptr, "ContourizeMiddleThreshold", V2_NODE(General.ContourizeMiddleThreshold)},
    {"General", nullptr, "ContourizeLowThreshold", V2_NODE(General.ContourizeLowThreshold)},
    {"General", nullptr, "EtchValue", V2_NODE(General.EtchValue)},
    {"General", nullptr, "MergeDistance", V2_NODE(General.MergeDistance)},
    {"General", nullptr, "MergeType", V2_NODE(General.MergeType)},
    {"General", nullptr, "Thinkness", V2_NODE(General.Thinkness)},
    {"Line", "Nick", "WidthAbsolute", V2_NODE(Line.Nick.WidthAbsolute)},
    {"Line", "Nick", "WidthRatio", V2_NODE(Line.Nick.WidthRatio)},
    {"Line", "Nick", "Length", V2_NODE(Line.Nick.Length)},
    {"Line", "Nick", "Area", V2_NODE(Line.Nick.Area)},
    {"Line", "Prot", "WidthAbsolute", V2_NODE(Line.Prot.WidthAbsolute)},
    {"Line", "Prot", "WidthRatio", V2_NODE(Line.Prot.WidthRatio)},
    {"Line", "Prot", "Length", V2_NODE(Line.Prot.Length)},
    {"Line", "Prot", "Area", V2_NODE(Line.Prot.Area)},
    {"Line", "MinWidth", "Absolute", V2_NODE(Line.MinWidth.Absolute)},
    {"Line", "MinWidth", "Ratio", V2_NODE(Line.MinWidth.Ratio)},
    {"Line", "MaxWidth", "Ratio", V2_NODE(Line.MaxWidth.Ratio)},
    {"PAndG", "HighFreqNick", "Width", V2_NODE(PAndG.HighFreqNick.Width)},
    {"PAndG", "HighFreqNick", "Length", V2_NODE(PAndG.HighFreqNick.Length)},
    {"PAndG", "HighFreqNick", "Area", V2_NODE(PAndG.HighFreqNick.Area)},
    {"PAndG", "HighFreqProt", "Width", V2_NODE(PAndG.HighFreqProt.Width)},
    {"PAndG", "HighFreqProt", "Length", V2_NODE(PAndG.HighFreqProt.Length)},
    {"PAndG", "HighFreqProt", "Area", V2_NODE(PAndG.HighFreqProt.Area)},
    {"PAndG", "LowFreqNick", "Width", V2_NODE(PAndG.LowFreqNick.Width)},
    {"PAndG", "LowFreqNick", "Length", V2_NODE(PAndG.LowFreqNick.Length)},
    {"PAndG", "LowFreqNick", "Area", V2_NODE(PAndG.LowFreqNick.Area)},
    {"PAndG", "LowFreqProt", "Width", V2_NODE(PAndG.LowFreqProt.Width)},
    {"PAndG", "LowFreqProt", "Length", V2_NODE(PAndG.LowFreqProt.Length)},
    {"PAndG", "LowFreqProt", "Area", V2_NODE(PAndG.LowFreqProt.Area)},
    {"PAndG", nullptr, "LowFreqLWRatio", V2_NODE(PAndG.LowFreqLWRatio)},
    {"Pad", "Nick", "WidthAbsolute", V2_NODE(Pad.Nick.WidthAbsolute)},
    {"Pad", "Nick", "WidthRatio", V2_NODE(Pad.Nick.WidthRatio)},
    {"Pad", "Nick", "Length", V2_NODE(Pad.Nick.Length)},
    {"Pad", "Nick", "Area", V2_NODE(Pad.Nick.Area)},
    {"Pad", "Prot", "WidthAbsolute", V2_NODE(Pad.Prot.WidthAbsolute)},
    {"Pad", "Prot", "WidthRatio", V2_NODE(Pad.Prot.WidthRatio)},
    {"Pad", "Prot", "Length", V2_NODE(Pad.Prot.Length)},
    {"Pad", "Prot", "Area", V2_NODE(Pad.Prot.Area)},
    {"Pad", "MinSize", "Ratio", V2_NODE(Pad.MinSize.Ratio)},
    {"Pad", "MaxSize", "Ratio", V2_NODE(Pad.MaxSize.Ratio)},
    {"SMT", "FingerTipNick", "WidthAbsolute", V2_NODE(SMT.FingerTipNick.WidthAbsolute)},
    {"SMT", "FingerTipNick", "WidthRatio", V2_NODE(SMT.FingerTipNick.WidthRatio)},
    {"SMT", "FingerTipNick", "Length", V2_NODE(SMT.FingerTipNick.Length)},
    {"SMT", "FingerTipNick", "Area", V2_NODE(SMT.FingerTipNick.Area)},
    {"SMT", "FingerTipProt", "WidthAbsolute", V2_NODE(SMT.FingerTipProt.WidthAbsolute)},
    {"SMT", "FingerTipProt", "WidthRatio", V2_NODE(SMT.FingerTipProt.WidthRatio)},
    {"SMT", "FingerTipProt", "Length", V2_NODE(SMT.FingerTipProt.Length)},
    {"SMT", "FingerTipProt", "Area", V2_NODE(SMT.FingerTipProt.Area)},
    {"SMT", "MinSize", "Ratio", V2_NODE(SMT.MinSize.Ratio)},
    {"SMT", "MaxSize", "Ratio", V2_NODE(SMT.MaxSize.Ratio)},
};

// Here the group key and the member name are the same word, "PAndG" included, unlike in the
// "Copper" rows.
const EnableRow<UserConfigV2> kPaperEnables[] = {
    {"DRC", "Island", V2_ENABLE(DRC.Island)},
    {"DRC", "Pinhole", V2_ENABLE(DRC.Pinhole)},
    {"DRC", "Space", V2_ENABLE(DRC.Space)},
    {"DRC", "AnomalyColorOnConductor", V2_ENABLE(DRC.AnomalyColorOnConductor)},
    {"DRC", "AnomalyColorOnLaminate", V2_ENABLE(DRC.AnomalyColorOnLaminate)},
    {"Line", "Nick", V2_ENABLE(Line.Nick)},
    {"Line", "Prot", V2_ENABLE(Line.Prot)},
    {"Line", "MinWidth", V2_ENABLE(Line.MinWidth)},
    {"Line", "MaxWidth", V2_ENABLE(Line.MaxWidth)},
    {"PAndG", "HighFreqNick", V2_ENABLE(PAndG.HighFreqNick)},
    {"PAndG", "HighFreqProt", V2_ENABLE(PAndG.HighFreqProt)},
    {"PAndG", "LowFreqNick", V2_ENABLE(PAndG.LowFreqNick)},
    {"PAndG", "LowFreqProt", V2_ENABLE(PAndG.LowFreqProt)},
    {"Pad", "Nick", V2_ENABLE(Pad.Nick)},
    {"Pad", "Prot", V2_ENABLE(Pad.Prot)},
    {"Pad", "MinSize", V2_ENABLE(Pad.MinSize)},
    {"Pad", "MaxSize", V2_ENABLE(Pad.MaxSize)},
    {"SMT", "FingerTipNick", V2_ENABLE(SMT.FingerTipNick)},
    {"SMT", "FingerTipProt", V2_ENABLE(SMT.FingerTipProt)},
    {"SMT", "MinSize", V2_ENABLE(SMT.MinSize)},
    {"SMT", "MaxSize", V2_ENABLE(SMT.MaxSize)},
};

// A document with every entry of the layout, only the entry `enabled` (an
// index into the enable rows, or -1) switched on, and parameter i holding the
// number i + 1.
template <class Config, std::size_t P, std::size_t E>
Json fullDocument(const ParameterRow<Config> (&parameters)[P], const EnableRow<Config> (&enables)[E], int enabled) {
    // Both loops rely on operator[], which turns a null value into an object and adds a missing
    // member. Groups and entries thus come into being at first use, and the second loop adds to
    // the objects the first one made.
    Json document = Json::object();
    for (std::size_t i = 0; i < E; ++i) {
        // With enabled at -1 no index matches, so every switch is written as false rather than
        // left out.
        document[enables[i].group][enables[i].entry]["Enable"] = static_cast<int>(i) == enabled;
    }
    for (std::size_t i = 0; i < P; ++i) {
        const auto& row = parameters[i];
        // Both branches yield a reference into the document, so the assignment below changes the
        // document itself and not a copy.
        Json& parent = row.entry ? document[row.group][row.entry] : document[row.group];
        // Counting from 1 keeps 0 out of the document, so no parameter is tested with a zero. The
        // description has neither "ValueType" nor "Rank"; the reader then gives a DOUBLE node with
        // the rank "Default".
        parent[row.parameter] = Json{{"Value", static_cast<int>(i) + 1}};
    }
    return document;
}

// Takes the tables as references to arrays, which lets the compiler work out P and E, and requires
// the parser and both tables to share one Config. It parses E + 1 documents: one with all switches
// off for the parameters, then one per switch. The "Copper" table has 28 switches, so that layout
// is parsed 29 times.
template <class Config, std::size_t P, std::size_t E>
void expectEveryKeyLandsInItsMember(Config (*parse)(const Json&), const ParameterRow<Config> (&parameters)[P],
                                    const EnableRow<Config> (&enables)[E]) {
    // Parameters are read whatever the switch says.
    const Config allOff = parse(fullDocument(parameters, enables, -1));
    for (std::size_t i = 0; i < P; ++i) {
        const auto& row = parameters[i];
        // Since the numbers differ, a parameter stored in the wrong member shows up with the
        // number of the row it came from. If "NickAbsolute" and "NickRatio" were exchanged, both
        // rows would fail, each showing the other's number. A member that was never filled would
        // read "none". Whole numbers print without decimals, so the text from describe matches
        // std::to_string.
        EXPECT_EQ(describe(row.node(allOff)), "DOUBLE " + std::to_string(i + 1) + " Default")
            << row.group << "/" << (row.entry ? row.entry : "") << "/" << row.parameter;
    }
    // Each switch is its own entry's.
    for (std::size_t on = 0; on < E; ++on) {
        // The document is built anew for each switch, so nothing stays on from the round before.
        const Config config = parse(fullDocument(parameters, enables, static_cast<int>(on)));
        for (std::size_t i = 0; i < E; ++i) {
            // Compares every switch with the one that was turned on: exactly the row with i == on
            // may be true. Two entries reading the same "Enable" would both be true in one round
            // and fail there, which a single document with all switches on could not show.
            EXPECT_EQ(enables[i].enable(config), i == on)
                << enables[i].group << "/" << enables[i].entry << " with " << enables[on].entry << " on";
        }
    }
}

// Uses the same tables to visit the whole struct, so a parameter or switch is covered here as soon
// as it has a row. The text of the document serves only to identify the case in a failure message.
template <class Config, std::size_t P, std::size_t E>
void expectDefaults(const Config& config, const ParameterRow<Config> (&parameters)[P],
                    const EnableRow<Config> (&enables)[E], const char* document) {
    // A missing parameter has to be a null pointer. A node that exists but is not valid would mean
    // that something was found under the key, and it fails here.
    for (const auto& row : parameters) EXPECT_EQ(row.node(config), nullptr) << document << " " << row.parameter;
    for (const auto& row : enables) EXPECT_FALSE(row.enable(config)) << document << " " << row.entry;
}

// Documents that hold nothing of either layout, bare values included.
const char* const kEmptyDocuments[] = {
    R"({})",
    R"(null)",
    R"([])",
    R"(5)",
    R"("Copper")",
    R"([{"DRC": {"Dishdown": {"Enable": true}}}])",
    R"({"Version": "Copper", "Groups": {"DRC": {}}})",
    R"({"DRC": 1, "Drill": [1], "General": "x", "Line": true, "P&G": null, "PAndG": 2, "Pad": [], "SMT": {}})",
};

}  // namespace

// The parser is passed as a function pointer, and the layout type follows from it and the two
// tables.
TEST(CopperLayout, EveryKeyLandsInItsMember) {
    expectEveryKeyLandsInItsMember(&parseUserConfigV1, kCopperParameters, kCopperEnables);
}

// The same helper as for "Copper"; only the parser and the tables differ, so a change to the
// helper affects both layouts.
TEST(PaperLayout, EveryKeyLandsInItsMember) {
    expectEveryKeyLandsInItsMember(&parseUserConfigV2, kPaperParameters, kPaperEnables);
}

// The inputs range from an empty object to roots that are no object at all. The array holding a
// "DRC" group shows that the parser does not look for groups inside an array root, and the
// "Groups" member shows that it does not look for them one level further down. In the last
// document the group keys are present, but their values are of the wrong kind or empty.
TEST(CopperLayout, NothingReadGivesDefaults) {
    for (const char* text : kEmptyDocuments) {
        const Json document = Json::parse(text);
        // Declared outside the macro because the assigned value is needed after it.
        UserConfigV1 config;
        // The root or a group of the wrong kind must be taken as having no members and must not
        // raise an exception. The expectation does not end the loop, so the remaining documents
        // are still tried after a failure.
        EXPECT_NO_THROW(config = parseUserConfigV1(document)) << text;
        expectDefaults(config, kCopperParameters, kCopperEnables, text);
    }
}

// Runs the same documents through the other parser. The list has to stay free of usable keys of
// both layouts, which is why its last document names both "P&G" and "PAndG", each with a value
// that has no members.
TEST(PaperLayout, NothingReadGivesDefaults) {
    for (const char* text : kEmptyDocuments) {
        const Json document = Json::parse(text);
        UserConfigV2 config;
        EXPECT_NO_THROW(config = parseUserConfigV2(document)) << text;
        expectDefaults(config, kPaperParameters, kPaperEnables, text);
    }
}

namespace {

// One member of a parsed document, as text: a switch as true or false, a node
// as testsupport::describe gives it.
template <class Config>
struct LayoutCase {
    // Parsed by the test when it runs, so a typing error in the JSON raises a parse exception
    // there. The text is also printed when the case fails.
    const char* document;
    // Looks at one member only. A document worth checking in two places therefore appears in two
    // rows, as the "Dishdown" one does for its switch and its parameter.
    std::string (*probe)(const Config&);
    // For a node the whole text has to match: kind, payload, rank and children.
    const char* expected;
};

// The result of describe is already a std::string, which is what the probe pointer has to return.
// A null node is allowed and gives "none".
#define V1_SHOW(path) [](const UserConfigV1& c) { return describe(c.path); }
// The std::string around the choice is needed: without it the lambda would return const char* and
// no longer convert to the type of LayoutCase::probe.
#define V1_SWITCH(path) [](const UserConfigV1& c) { return std::string(c.path.enable ? "true" : "false"); }
#define V2_SHOW(path) [](const UserConfigV2& c) { return describe(c.path); }
#define V2_SWITCH(path) [](const UserConfigV2& c) { return std::string(c.path.enable ? "true" : "false"); }

// Three outcomes are kept apart. "none" means that no value was found under the key, null
// included; "!DOUBLE" means that something was there but could not be read as the kind it was
// taken for; other node texts show a valid node. Because DOUBLE is assumed when "ValueType" is
// absent, {"Value": [1, 2]} gives "!DOUBLE", and the same kind of pair is read once "DOUBLE_RANGE"
// is named. For the two spellings of one group, "DRC" is read before "drc" because upper-case
// letters have the lower byte values.
const LayoutCase<UserConfigV1> kCopperCases[] = {
    // An entry with only its switch.
    {R"({"DRC": {"Dishdown": {"Enable": true}}})", V1_SWITCH(DRC.Dishdown), "true"},
    {R"({"DRC": {"Dishdown": {"Enable": true}}})", V1_SHOW(DRC.Dishdown.Senstivety), "none"},
    // A switched-off entry still carries its parameters.
    {R"({"DRC": {"Dishdown": {"Enable": false, "Senstivety": {"ValueType": "ENUM", "Value": "High"}}}})",
     V1_SHOW(DRC.Dishdown.Senstivety), "ENUM High"},
    // Group, entry and parameter keys match in any letter case.
    {R"({"drc": {"cosmeticisland": {"ENABLE": true, "sizeABSOLUTE": {"Value": 3}}}})",
     V1_SHOW(DRC.CosmeticIsland.SizeAbsolute), "DOUBLE 3 Default"},
    {R"({"Drc": {"CosmeticIsland": {"Enable": true}}})", V1_SWITCH(DRC.CosmeticIsland), "true"},
    {R"({"p&g": {"LowFreqWHRatio": {"Value": 2}}})", V1_SHOW(PAndG.LowFreqWHRatio), "DOUBLE 2 Default"},
    // Of two spellings of one group, the first in byte order is read.
    {R"({"drc": {"Dishdown": {"Enable": false}}, "DRC": {"Dishdown": {"Enable": true}}})", V1_SWITCH(DRC.Dishdown),
     "true"},
    // "Paper" keys mean nothing here, nor do the correct spellings of the
    // misspelt keys.
    {R"({"PAndG": {"LowFreqWHRatio": {"Value": 2}}})", V1_SHOW(PAndG.LowFreqWHRatio), "none"},
    {R"({"DRC": {"Space": {"Enable": true, "Minimum": {"Value": 1}}}})", V1_SHOW(DRC.Space.MinimumSpace), "none"},
    {R"({"DRC": {"Dishdown": {"Sensitivity": {"ValueType": "ENUM", "Value": "High"}}}})",
     V1_SHOW(DRC.Dishdown.Senstivety), "none"},
    {R"({"General": {"Thickness": {"Value": 1}}})", V1_SHOW(General.Thinkness), "none"},
    {R"({"General": {"THINKNESS": {"Value": 1}}})", V1_SHOW(General.Thinkness), "DOUBLE 1 Default"},
    // The reader takes any kind; the mapping decides.
    {R"({"Drill": {"DetectDrillSizeRange": {"Value": [1, 2]}}})", V1_SHOW(Drill.DetectDrillSizeRange), "!DOUBLE"},
    {R"({"Drill": {"DetectDrillSizeRange": {"ValueType": "DOUBLE_RANGE", "Value": [0.1, 6]}}})",
     V1_SHOW(Drill.DetectDrillSizeRange), "DOUBLE_RANGE 0.1 6"},
    // "Nick&Prot" is both the entry and its array parameter.
    {R"({"Line": {"Nick&Prot": {"Enable": true, "Nick&Prot": {"ValueType": "ARRAY", "Array": [
         {"ValueType": "SECTION", "Range": {"ValueType": "DOUBLE_RANGE", "Value": [0, 50]},
                                  "Value": {"ValueType": "DOUBLE_RANGE", "Value": [10, 12]}},
         {"ValueType": "SECTION", "Range": {"ValueType": "DOUBLE_RANGE", "Value": [50, 100]},
                                  "Value": {"ValueType": "DOUBLE_RANGE", "Value": [20, 22]}}]}}}})",
     V1_SHOW(Line.NickProt.NickProts),
     "ARRAY [SECTION (DOUBLE_RANGE 0 50; DOUBLE_RANGE 10 12), SECTION (DOUBLE_RANGE 50 100; DOUBLE_RANGE 20 22)]"},
    {R"({"Line": {"nick&prot": {"GeneralNick": {"Value": 4}}}})", V1_SHOW(Line.NickProt.GeneralNick),
     "DOUBLE 4 Default"},
    // "Radius" and "Size" at two levels: each lookup stays in its own parent.
    {R"({"Pad": {"Radius": {"Enable": true, "Radius": {"ValueType": "ARRAY", "Array": []}}}})",
     V1_SHOW(Pad.Radius.Radius), "ARRAY []"},
    {R"({"Drill": {"Size": {"Enable": true}}, "P&G": {"Clearance": {"Size": {"Value": 4}}}})",
     V1_SHOW(PAndG.Clearance.Size), "DOUBLE 4 Default"},
    {R"({"Drill": {"Size": {"Enable": true, "Size": {"Value": 4}}}})", V1_SHOW(Drill.Size.SizeRatioRange), "none"},
    // A missing parameter of a present entry; the switch is read anyway.
    {R"({"Drill": {"Island": {"Enable": true, "SizeRatio": {"Value": 1}}}})", V1_SHOW(Drill.Island.SizeAbsolute),
     "none"},
    {R"({"Drill": {"Island": {"Enable": true, "SizeRatio": {"Value": 1}}}})", V1_SWITCH(Drill.Island), "true"},
    {R"({"Drill": {"Missing": {"enable": true}}})", V1_SWITCH(Drill.Missing), "true"},
    // Null counts as missing; a bare value where an object belongs has no members.
    {R"({"DRC": {"Dishdown": null}})", V1_SWITCH(DRC.Dishdown), "false"},
    {R"({"DRC": {"Dishdown": true}})", V1_SWITCH(DRC.Dishdown), "false"},
    {R"({"DRC": {"Dishdown": {"Enable": true, "Senstivety": null}}})", V1_SHOW(DRC.Dishdown.Senstivety), "none"},
    {R"({"DRC": {"Dishdown": {"Enable": true, "Senstivety": "High"}}})", V1_SHOW(DRC.Dishdown.Senstivety), "!DOUBLE"},
    {R"({"General": {"MergeDistance": 5}})", V1_SHOW(General.MergeDistance), "!DOUBLE"},
    {R"({"General": {"MergeType": {"ValueType": "ENUM", "Value": "Union"}}})", V1_SHOW(General.MergeType),
     "ENUM Union"},
};

// The array cases show what the reader leaves alone: items are not sorted, equal or unknown ranks
// are no error, and "cosmetic" keeps its small letter, while an item without a rank gets
// "Default". A null item is dropped and leaves no gap, so the three items of the "Pinhole" case
// give two nodes. Its section stays valid although both of its children are not: empty objects are
// present, but hold no number.
const LayoutCase<UserConfigV2> kPaperCases[] = {
    // The group key is "PAndG" here, in any case; "P&G" means nothing.
    {R"({"P&G": {"LowFreqLWRatio": {"Value": 2}}})", V2_SHOW(PAndG.LowFreqLWRatio), "none"},
    {R"({"pandg": {"LowFreqLWRatio": {"Value": 2}}})", V2_SHOW(PAndG.LowFreqLWRatio), "DOUBLE 2 Default"},
    // Items keep file order and their "Rank" as written.
    {R"({"DRC": {"Island": {"Enable": true, "Size": {"ValueType": "ARRAY", "Array": [
         {"Value": 30, "Rank": "Critical"}, {"Value": 20}, {"Value": 10, "Rank": "cosmetic"}]}}}})",
     V2_SHOW(DRC.Island.Size), "ARRAY [DOUBLE 30 Critical, DOUBLE 20 Default, DOUBLE 10 cosmetic]"},
    {R"({"DRC": {"Island": {"Size": {"ValueType": "ARRAY", "Array": [
         {"Value": 1, "Rank": "default"}, {"Value": 2, "Rank": "default"}, {"Value": 3, "Rank": "nonesuch"}]}}}})",
     V2_SHOW(DRC.Island.Size), "ARRAY [DOUBLE 1 default, DOUBLE 2 default, DOUBLE 3 nonesuch]"},
    {R"({"DRC": {"Pinhole": {"Area": {"ValueType": "ARRAY", "Array": [
         {"ValueType": "SECTION", "Range": {}, "Value": {}}, null, {"Value": 5, "Rank": "critical"}]}}}})",
     V2_SHOW(DRC.Pinhole.Area), "ARRAY [SECTION (!DOUBLE; !DOUBLE), DOUBLE 5 critical]"},
    // "Width" belongs to the P&G entries only.
    {R"({"Line": {"Nick": {"Enable": true, "Width": {"Value": 1}}}})", V2_SHOW(Line.Nick.WidthAbsolute), "none"},
    {R"({"Pad": {"Prot": {"Width": {"Value": 1}}}})", V2_SHOW(Pad.Prot.WidthRatio), "none"},
    {R"({"PAndG": {"HighFreqNick": {"Width": {"Value": 1}}}})", V2_SHOW(PAndG.HighFreqNick.Width), "DOUBLE 1 Default"},
    // The two anomaly-colour entries are separate members.
    {R"({"DRC": {"AnomalyColorOnConductor": {"Enable": true, "Threshold": {"Value": 9}}}})",
     V2_SWITCH(DRC.AnomalyColorOnConductor), "true"},
    {R"({"DRC": {"AnomalyColorOnConductor": {"Enable": true, "Threshold": {"Value": 9}}}})",
     V2_SWITCH(DRC.AnomalyColorOnLaminate), "false"},
    {R"({"DRC": {"AnomalyColorOnConductor": {"Enable": true, "Threshold": {"Value": 9}}}})",
     V2_SHOW(DRC.AnomalyColorOnLaminate.Threshold), "none"},
    // "Copper" keys mean nothing here.
    {R"({"DRC": {"Space": {"Enable": true, "MinimumSpace": {"Value": 1}}}})", V2_SHOW(DRC.Space.Minimum), "none"},
    {R"({"SMT": {"MinSize": {"Enable": true, "Ratio": {"ValueType": "ENUM", "Value": "x"}}}})",
     V2_SHOW(SMT.MinSize.Ratio), "ENUM x"},
    {R"({"General": {"ContourizeMiddleThreshold": {"Value": 0.25}}})", V2_SHOW(General.ContourizeMiddleThreshold),
     "DOUBLE 0.25 Default"},
};

}  // namespace

// Each row is parsed on its own, so rows may be added or moved freely, and a failing row does not
// keep the later ones from running.
TEST(CopperLayout, EdgeCases) {
    for (const auto& c : kCopperCases) {
        // The probe returns a std::string, so the comparison with the const char* goes by content
        // and not by address. The temporary document and struct live until the end of this
        // statement, long enough for the probe.
        EXPECT_EQ(c.probe(parseUserConfigV1(Json::parse(c.document))), c.expected) << c.document;
    }
}

// Needs its own loop because the row type depends on the layout; the check itself is the one used
// for "Copper".
TEST(PaperLayout, EdgeCases) {
    for (const auto& c : kPaperCases) {
        EXPECT_EQ(c.probe(parseUserConfigV2(Json::parse(c.document))), c.expected) << c.document;
    }
}

// An ENUM parameter is used because it carries text, the kind of value that could be kept as a
// pointer or view into the parsed JSON instead of a copy.
TEST(CopperLayout, StructHoldsNoReferenceIntoTheDocument) {
    UserConfigV1 config;
    {
        // The document lives only inside these braces and is destroyed before the struct is read.
        const Json document = Json::parse(R"({"General": {"MergeType": {"ValueType": "ENUM", "Value": "Intersect"}}})");
        config = parseUserConfigV1(document);
    }
    // Reads the text after the document is gone, so the node must own its characters. A caller may
    // therefore drop the document once parsing is done.
    EXPECT_EQ(describe(config.General.MergeType), "ENUM Intersect");
}
