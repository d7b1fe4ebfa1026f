/*
 * Applies a parsed "Paper" layout to the inspect and learn settings. The inspect side is driven by
 * a table whose rows pair an accessor into UserConfigV2 with one into InspectSettings, with a
 * conversion between them for the values; applyMapping runs that table against the two objects it
 * is given. The learn side bypasses the table and goes through mapUserConfigToLearn. The import
 * function at the end joins parsing and mapping for a caller that holds only the JSON document.
 * The accessor macros exist only between the two includes around the table, so rows must stay
 * between them.
 */
#include "transform/paper_mapping.h"

#include <vector>

#include "transform/mapping_rows.h"

namespace paramtrans {
namespace {

#include "transform/row_macros.h"

// The 66 steps: the direct values, then each entry with the per-rank values
// its switch governs.
const std::vector<MappingEntry<UserConfigV2>>& paperEntries() {
    using MappedConfig = UserConfigV2;  // the layout the macros read
    // Lengths are divided once and areas twice: 25 becomes 0.025, 2500 becomes 0.0025. Minimum
    // ratios are stored as 1 - x and maximum ratios as x - 1, so 0.75 and 1.25 both give 0.25; the
    // InFloat forms narrow before subtracting, and the ToFloat forms could differ in the last
    // bits. Colour thresholds drop their fraction: 12.9 gives 12. MergeDistance stays in double,
    // while the two contour thresholds are rounded to float and widened again. A
    // PARAMTRANS_FIRST_GROUP accessor resizes its list when it is called, even before anything is
    // written, and rows naming the same list fill the same single group.
    static const std::vector<MappingEntry<MappedConfig>> entries = {
        direct(number(PARAMTRANS_NODE(General.ContourizeHighThreshold),
                      to(throughFloat, PARAMTRANS_FIELD(Binarization.multiHighThresh)))),
        direct(number(PARAMTRANS_NODE(General.ContourizeLowThreshold),
                      to(throughFloat, PARAMTRANS_FIELD(Binarization.multiLowThresh)))),
        direct(name(PARAMTRANS_NODE(General.MergeType), kMergeTypeNames,
                    {to(truncateToInt, PARAMTRANS_FIELD(Summerize.mode))})),
        direct(number(PARAMTRANS_NODE(General.MergeDistance), to(divide1000, PARAMTRANS_FIELD(Summerize.distance)))),
        direct(number(PARAMTRANS_NODE(PAndG.LowFreqLWRatio),
                      to(toFloat, PARAMTRANS_FIELD(PolygonDetector.lowFreqWHRatio)))),
        entry(PARAMTRANS_SWITCH(PAndG.LowFreqNick), {PARAMTRANS_FIELD(PolygonDetector.lowFreqNickEnable)},
              {rankValue(PARAMTRANS_NODE(PAndG.LowFreqNick.Width), divide1000ToFloat,
                         PARAMTRANS_CRITERION(PolygonDetector, lowFreqNick.dis)),
               rankValue(PARAMTRANS_NODE(PAndG.LowFreqNick.Length), divide1000ToFloat,
                         PARAMTRANS_CRITERION(PolygonDetector, lowFreqNick.length)),
               rankValue(PARAMTRANS_NODE(PAndG.LowFreqNick.Area), divide1000TwiceToFloat,
                         PARAMTRANS_CRITERION(PolygonDetector, lowFreqNick.area))}),
        entry(PARAMTRANS_SWITCH(PAndG.LowFreqProt), {PARAMTRANS_FIELD(PolygonDetector.lowFreqProtEnable)},
              {rankValue(PARAMTRANS_NODE(PAndG.LowFreqProt.Width), divide1000ToFloat,
                         PARAMTRANS_CRITERION(PolygonDetector, lowFreqProt.dis)),
               rankValue(PARAMTRANS_NODE(PAndG.LowFreqProt.Length), divide1000ToFloat,
                         PARAMTRANS_CRITERION(PolygonDetector, lowFreqProt.length)),
               rankValue(PARAMTRANS_NODE(PAndG.LowFreqProt.Area), divide1000TwiceToFloat,
                         PARAMTRANS_CRITERION(PolygonDetector, lowFreqProt.area))}),
        entry(PARAMTRANS_SWITCH(PAndG.HighFreqNick), {PARAMTRANS_FIELD(PolygonDetector.highFreqNickEnable)},
              {rankValue(PARAMTRANS_NODE(PAndG.HighFreqNick.Width), divide1000ToFloat,
                         PARAMTRANS_CRITERION(PolygonDetector, highFreqNick.dis)),
               rankValue(PARAMTRANS_NODE(PAndG.HighFreqNick.Length), divide1000ToFloat,
                         PARAMTRANS_CRITERION(PolygonDetector, highFreqNick.length)),
               rankValue(PARAMTRANS_NODE(PAndG.HighFreqNick.Area), divide1000TwiceToFloat,
                         PARAMTRANS_CRITERION(PolygonDetector, highFreqNick.area))}),
        entry(PARAMTRANS_SWITCH(PAndG.HighFreqProt), {PARAMTRANS_FIELD(PolygonDetector.highFreqProtEnable)},
              {rankValue(PARAMTRANS_NODE(PAndG.HighFreqProt.Width), divide1000ToFloat,
                         PARAMTRANS_CRITERION(PolygonDetector, highFreqProt.dis)),
               rankValue(PARAMTRANS_NODE(PAndG.HighFreqProt.Length), divide1000ToFloat,
                         PARAMTRANS_CRITERION(PolygonDetector, highFreqProt.length)),
               rankValue(PARAMTRANS_NODE(PAndG.HighFreqProt.Area), divide1000TwiceToFloat,
                         PARAMTRANS_CRITERION(PolygonDetector, highFreqProt.area))}),
        entry(PARAMTRANS_SWITCH(DRC.Island), {PARAMTRANS_FIELD(TopologyDetector.islandEnable)},
              {rankValue(PARAMTRANS_NODE(DRC.Island.Size), divide1000ToFloat,
                         PARAMTRANS_CRITERION(TopologyDetector, island.size)),
               rankValue(PARAMTRANS_NODE(DRC.Island.Area), divide1000TwiceToFloat,
                         PARAMTRANS_CRITERION(TopologyDetector, island.area))}),
        entry(PARAMTRANS_SWITCH(DRC.Pinhole), {PARAMTRANS_FIELD(TopologyDetector.pinholeEnable)},
              {rankValue(PARAMTRANS_NODE(DRC.Pinhole.Size), divide1000ToFloat,
                         PARAMTRANS_CRITERION(TopologyDetector, pinhole.size)),
               rankValue(PARAMTRANS_NODE(DRC.Pinhole.Area), divide1000TwiceToFloat,
                         PARAMTRANS_CRITERION(TopologyDetector, pinhole.area))}),
        entry(PARAMTRANS_SWITCH(Pad.Nick), {PARAMTRANS_FIELD(CirclePadDetector.nickEnable)},
              {rankValue(PARAMTRANS_NODE(Pad.Nick.WidthAbsolute), divide1000ToFloat,
                         PARAMTRANS_FIRST_GROUP(CirclePadDetector, nick, disAbsolute)),
               rankValue(PARAMTRANS_NODE(Pad.Nick.WidthRatio), toFloat,
                         PARAMTRANS_FIRST_GROUP(CirclePadDetector, nick, disRatio)),
               rankValue(PARAMTRANS_NODE(Pad.Nick.Length), divide1000ToFloat,
                         PARAMTRANS_FIRST_GROUP(CirclePadDetector, nick, length)),
               rankValue(PARAMTRANS_NODE(Pad.Nick.Area), divide1000TwiceToFloat,
                         PARAMTRANS_FIRST_GROUP(CirclePadDetector, nick, area))}),
        entry(PARAMTRANS_SWITCH(Pad.Prot), {PARAMTRANS_FIELD(CirclePadDetector.protEnable)},
              {rankValue(PARAMTRANS_NODE(Pad.Prot.WidthAbsolute), divide1000ToFloat,
                         PARAMTRANS_FIRST_GROUP(CirclePadDetector, prot, disAbsolute)),
               rankValue(PARAMTRANS_NODE(Pad.Prot.WidthRatio), toFloat,
                         PARAMTRANS_FIRST_GROUP(CirclePadDetector, prot, disRatio)),
               rankValue(PARAMTRANS_NODE(Pad.Prot.Length), divide1000ToFloat,
                         PARAMTRANS_FIRST_GROUP(CirclePadDetector, prot, length)),
               rankValue(PARAMTRANS_NODE(Pad.Prot.Area), divide1000TwiceToFloat,
                         PARAMTRANS_FIRST_GROUP(CirclePadDetector, prot, area))}),
        entry(PARAMTRANS_SWITCH(Pad.MinSize), {PARAMTRANS_FIELD(CirclePadDetector.minSizeEnable)},
              {rankValue(PARAMTRANS_NODE(Pad.MinSize.Ratio), oneMinusInFloat,
                         PARAMTRANS_FIRST_GROUP(CirclePadDetector, minSize, ratio))}),
        entry(PARAMTRANS_SWITCH(Pad.MaxSize), {PARAMTRANS_FIELD(CirclePadDetector.maxSizeEnable)},
              {rankValue(PARAMTRANS_NODE(Pad.MaxSize.Ratio), minusOneInFloat,
                         PARAMTRANS_FIRST_GROUP(CirclePadDetector, maxSize, ratio))}),
        entry(PARAMTRANS_SWITCH(Line.Nick), {PARAMTRANS_FIELD(LineDetector.nickEnable)},
              {rankValue(PARAMTRANS_NODE(Line.Nick.WidthAbsolute), divide1000ToFloat,
                         PARAMTRANS_FIRST_GROUP(LineDetector, nick, disAbsolute)),
               rankValue(PARAMTRANS_NODE(Line.Nick.WidthRatio), toFloat,
                         PARAMTRANS_FIRST_GROUP(LineDetector, nick, disRatio)),
               rankValue(PARAMTRANS_NODE(Line.Nick.Length), divide1000ToFloat,
                         PARAMTRANS_FIRST_GROUP(LineDetector, nick, length)),
               rankValue(PARAMTRANS_NODE(Line.Nick.Area), divide1000TwiceToFloat,
                         PARAMTRANS_FIRST_GROUP(LineDetector, nick, area))}),
        entry(PARAMTRANS_SWITCH(Line.Prot), {PARAMTRANS_FIELD(LineDetector.protEnable)},
              {rankValue(PARAMTRANS_NODE(Line.Prot.WidthAbsolute), divide1000ToFloat,
                         PARAMTRANS_FIRST_GROUP(LineDetector, prot, disAbsolute)),
               rankValue(PARAMTRANS_NODE(Line.Prot.WidthRatio), toFloat,
                         PARAMTRANS_FIRST_GROUP(LineDetector, prot, disRatio)),
               rankValue(PARAMTRANS_NODE(Line.Prot.Length), divide1000ToFloat,
                         PARAMTRANS_FIRST_GROUP(LineDetector, prot, length)),
               rankValue(PARAMTRANS_NODE(Line.Prot.Area), divide1000TwiceToFloat,
                         PARAMTRANS_FIRST_GROUP(LineDetector, prot, area))}),
        entry(PARAMTRANS_SWITCH(Line.MinWidth), {PARAMTRANS_FIELD(LineDetector.minSizeEnable)},
              {rankValue(PARAMTRANS_NODE(Line.MinWidth.Absolute), divide1000ToFloat,
                         PARAMTRANS_CRITERION(LineDetector, minSizeAbsolute)),
               rankValue(PARAMTRANS_NODE(Line.MinWidth.Ratio), oneMinusInFloat,
                         PARAMTRANS_FIRST_GROUP(LineDetector, minSize, ratio))}),
        entry(PARAMTRANS_SWITCH(Line.MaxWidth), {PARAMTRANS_FIELD(LineDetector.maxSizeEnable)},
              {rankValue(PARAMTRANS_NODE(Line.MaxWidth.Ratio), minusOneInFloat,
                         PARAMTRANS_FIRST_GROUP(LineDetector, maxSize, ratio))}),
        entry(PARAMTRANS_SWITCH(DRC.AnomalyColorOnConductor), {PARAMTRANS_FIELD(AnomalyColor.conductorEnable)},
              {rankValue(PARAMTRANS_NODE(DRC.AnomalyColorOnConductor.Threshold), truncateToInt,
                         PARAMTRANS_CRITERION(AnomalyColor, conductor.threshold)),
               rankValue(PARAMTRANS_NODE(DRC.AnomalyColorOnConductor.Size), divide1000ToFloat,
                         PARAMTRANS_CRITERION(AnomalyColor, conductor.size)),
               rankValue(PARAMTRANS_NODE(DRC.AnomalyColorOnConductor.Area), divide1000TwiceToFloat,
                         PARAMTRANS_CRITERION(AnomalyColor, conductor.area))}),
        entry(PARAMTRANS_SWITCH(DRC.AnomalyColorOnLaminate), {PARAMTRANS_FIELD(AnomalyColor.laminateEnable)},
              {rankValue(PARAMTRANS_NODE(DRC.AnomalyColorOnLaminate.Threshold), truncateToInt,
                         PARAMTRANS_CRITERION(AnomalyColor, laminate.threshold)),
               rankValue(PARAMTRANS_NODE(DRC.AnomalyColorOnLaminate.Size), divide1000ToFloat,
                         PARAMTRANS_CRITERION(AnomalyColor, laminate.size)),
               rankValue(PARAMTRANS_NODE(DRC.AnomalyColorOnLaminate.Area), divide1000TwiceToFloat,
                         PARAMTRANS_CRITERION(AnomalyColor, laminate.area))}),
        entry(PARAMTRANS_SWITCH(DRC.Space), {PARAMTRANS_FIELD(SpacingDetector.enable)},
              {rankValue(PARAMTRANS_NODE(DRC.Space.Minimum), divide1000ToFloat,
                         PARAMTRANS_CRITERION(SpacingDetector, distance))}),
    };
    // The table is built on the first call, under the language's thread-safe initialisation of
    // local statics, and the same object is returned until program exit. Its accessors are lambdas
    // without captures, turned into plain function pointers by the leading plus, so they hold on
    // to no config or settings object and one table serves every import. The step count is 5
    // direct values + 17 switches + 44 per-rank values = 66; adding a row means updating the
    // comments that quote it.
    return entries;
}

#include "transform/row_macros_end.h"

}  // namespace

// Expects a layout that is already parsed, reads it through a const reference and changes
// `inspect` in place. Three members of the General group have no row in the table:
// ContourizeMiddleThreshold, which belongs to the learn settings, and EtchValue and Thinkness, so
// this mapping carries none of them over. `inspect.Version` is not set by a row either;
// importUserConfigToSettings records it before the layout is read.
void mapUserConfigV2ToInspect(InspectSettings& inspect, const UserConfigV2& config) {
    // What is particular to "Paper" sits in the rows, and this call only hands them over with the
    // two objects. A new parameter therefore needs a member in the layout struct, a field in the
    // settings and a row joining them, with no change here. The accessors return references into
    // `inspect` and `config`, so both must outlive the call.
    applyMapping(inspect, config, paperEntries());
}

void mapUserConfigV2ToLearn(LearnSettings& learn, const UserConfigV2& config) { mapUserConfigToLearn(learn, config); }

// Makes no check of "Version" itself: importUserConfigToSettings has matched the text to layout id
// 2 before calling it. A direct caller must know that the document is a "Paper" one, and must set
// `inspect.Version` itself if it needs it, since that assignment is made in the dispatcher.
void importUserConfigV2(const Json& document, InspectSettings& inspect, LearnSettings& learn) {
    // The layout type, its parser and its inspect mapping are fixed as template arguments, so a
    // function whose signature does not fit is rejected at compile time. mapUserConfigV2ToLearn is
    // not among them, and `learn` is passed straight to the template; look at how importUserConfig
    // fills it before giving that function any behaviour of its own.
    importUserConfig<UserConfigV2, parseUserConfigV2, mapUserConfigV2ToInspect>(document, inspect, learn);
}

}  // namespace paramtrans
