// What the root template answers the Tree generator: which tree-wide
// properties are listed and enabled, and which are its buttons.

#include "nodes/start/StartGeneratorRules.h"

#include "ZelProperty.h"
#include "node/GeneratorPropertyReads.h"
#include "nodes/start/StartNode.h"

#include <cstddef>
#include <cstring>

using GeneratorPropertyReads::At;
using GeneratorPropertyReads::BoolAt;
using GeneratorPropertyReads::IndexOf;

namespace
{
// Generator properties (template indices) the property bar never lists for
// the Tree generator: file options, level-of-detail distances, the transition
// range and the interactive-degradation values behind the tree window.
const int kHiddenIndices[] = {45, 46, 47, 48, 4, 5, 6, 7, 9, 39, 40, 41, 42, 44, 51};
// Matched by strstr anywhere in the full name, case included, so "Degradation" hides both the
// "Degradation:" and the "Interactive Degradation:" group.
const char* const kHiddenPathParts[] = {"Generation:Geometry:", "Masks", "APEX", "Degradation"};

// An index for which At finds no property is passed over, so the rules below need no checks of
// their own.
void Enable(const CNode::GeneratorProperties& properties, int nIndex, bool bOn)
{
    if (ZelProperty* pProperty = At(properties, nIndex))
        pProperty->SetEnabled(bOn);
}
} // namespace

bool StartGeneratorRules::IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties, bool) const
{
    if (pProperty == nullptr)
        return false;
    // Each index is resolved in the list passed in and compared by address, so the property must
    // come from that same list to be recognised.
    for (int nIndex : kHiddenIndices)
    {
        if (At(properties, nIndex) == pProperty)
            return false;
    }
    const char* pName = pProperty->GetName();
    for (const char* pPart : kHiddenPathParts)
    {
        if (std::strstr(pName, pPart) != nullptr)
            return false;
    }
    return true;
}

bool StartGeneratorRules::IsSeedShown(int, const GeneratorProperties&, HostServices&) const
{
    return false;
}

bool StartGeneratorRules::IsGeneratorActionProperty(ZelProperty* pProperty, const GeneratorProperties& properties) const
{
    switch (IndexOf(properties, pProperty))
    {
        case CStartNode::kLeafSpreadButton:
        case CStartNode::kLeafRestoreSpreadButton:
        case CStartNode::kLeafCullButton:
        case CStartNode::kLeafRestoreCulledButton:
        case CStartNode::kProxyCullButton:
        case CStartNode::kProxyRestoreButton:
            return true;
        default:
            return false;
    }
}

// Works out every dependent state again from the current values, whichever property changed, so
// the result doesn't depend on the order of the edits.
void StartGeneratorRules::OnGeneratorPropertyChanged(const GeneratorProperties& properties) const
{
    const bool bLod = BoolAt(properties, CStartNode::kLodEnabled);
    const bool bBillboards = BoolAt(properties, 80);
    // The billboard switch (80) hangs on levels of detail alone, while 81 and 82 below need both:
    // with billboards off, 80 can still be turned on again.
    for (int i : {3, 4, 5, 6, 7, 8, 9, 85, 80})
        Enable(properties, i, bLod);
    Enable(properties, 81, bLod && bBillboards);
    Enable(properties, 82, bLod && bBillboards);

    const bool bDegradation = BoolAt(properties, 33);
    for (int i : {34, 35, 36, 37, 50, 79})
        Enable(properties, i, bDegradation);
    const bool bInteractive = BoolAt(properties, 38);
    for (int i : {39, 40, 41, 42, 44, 51})
        Enable(properties, i, bInteractive);
    // Low detail navigation stays available even while interactive degradation is off.
    Enable(properties, 43, true);
    const bool bCollision = BoolAt(properties, CStartNode::kLeafCollisionEnabled);
    // The leaf collision switch itself (18) is not in the list; disabled with the rest, it could
    // not be turned back on.
    for (int i : {11, 12, 13, 14, 15, 16, 17, 78, 83, 84})
        Enable(properties, i, bCollision);
    Enable(properties, 47, !BoolAt(properties, 46));

    // Billboards take the last level of detail.
    if (ZelProperty* pCount = At(properties, CStartNode::kLodCount))
    {
        // The clamp is 1 to 3 with billboards, else 1 to 4. The stored count is then lowered too:
        // 4 becomes 3 when billboards go on, and stays 3 when they go off again.
        pCount->SetClamp(1, bBillboards ? 3 : 4);
        const int nCount = pCount->GetInt();
        if (nCount > (bBillboards ? 3 : 4))
            pCount->SetInt(bBillboards ? 3 : 4);
    }
}

const NodeGeneratorRules& CStartNode::GetGeneratorRules() const
{
    // One instance serves all root nodes, since the methods get the generator's properties as
    // arguments.
    static const StartGeneratorRules kRules;
    return kRules;
}
