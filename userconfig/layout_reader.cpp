/*
 * Walks a layout, a tree of keys and pointers, alongside the JSON document and writes what it
 * finds through those pointers. Each key is looked up only inside the object matched one level
 * above, so equal keys at different levels do not collide. Building a layout reads nothing;
 * readLayout does the reading.
 */
#include "userconfig/layout_reader.h"

namespace paramtrans {

LayoutGroup generalLayout(GeneralGroup& general) {
    return {"General",
            {
                layoutParameter("ContourizeHighThreshold", general.ContourizeHighThreshold),
                layoutParameter("ContourizeMiddleThreshold", general.ContourizeMiddleThreshold),
                layoutParameter("ContourizeLowThreshold", general.ContourizeLowThreshold),
                layoutParameter("EtchValue", general.EtchValue),
                layoutParameter("MergeDistance", general.MergeDistance),
                layoutParameter("MergeType", general.MergeType),
                layoutParameter("Thinkness", general.Thinkness),
            }};
}

void readLayout(const Json& document, const std::vector<LayoutGroup>& layout) {
    for (const LayoutGroup& group : layout) {
        const Json* groupJson = findChildNode(document, group.key);
        if (!groupJson) continue;
        for (const LayoutMember& member : group.members) {
            const Json* memberJson = findChildNode(*groupJson, member.key);
            if (member.node) {
                // A null memberJson is passed on too, and parseNode then empties the node. A
                // direct parameter has no entry, so the steps below must not run.
                parseNode(memberJson, *member.node);
                continue;
            }
            if (!memberJson) continue;
            parseEnable(member.entry->enable, *memberJson);
            for (const LayoutParameter& parameter : member.parameters) {
                parseNode(findChildNode(*memberJson, parameter.key), *parameter.node);
            }
        }
    }
}

}  // namespace paramtrans
