/*
 * Sets up the generators and meshes that stand in for a simplified generator. Settings travel as
 * property snapshots from the source to the simplified generator, whose frond material rows are
 * then rebuilt from the lists of ids. The crossed copy is made by duplicating the simplified
 * generator through the document's selection, so it takes over what was configured before that
 * call. The mesh part works on its own, copying a cutout's geometry and normalising it to unit
 * size.
 */
#include "imagetools/SimplifiedGenerator.h"

#include "CSplineProperty.h"
#include "PropertySnapshot.h"
#include "ZelMultiProperty.h"
#include "ZelSysApp.h"
#include "ZelUtility.h"
#include "assets/SMeshAsset.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace
{
const char* const kSpineCopies[] = {"Spine:Start angle", "Spine:Length", "Spine:Length %", "Spine:Length style"};
// Columns of a "Materials:Frond" row.
const int kMeshColumn = 0;
const int kMaterialColumn = 1;
} // namespace

// The dynamic_cast turns both a missing property and one of another type into false. An equal
// value still returns true but skips Changed(), so callers can read the result as "the curve
// exists".
bool SetGeneratorCurveValue(CGenerator& generator, const char* pName, float fValue)
{
    ZelProperty* pProperty = generator.FindProperty(pName);
    CSplineProperty* pCurve = pProperty != nullptr ? dynamic_cast<CSplineProperty*>(pProperty) : nullptr;
    if (pCurve == nullptr)
        return false;
    if (pCurve->GetCurveValue() != fValue)
    {
        pCurve->SetCurveValue(fValue);
        pCurve->Changed();
    }
    return true;
}

void ConfigureSimplifiedGenerator(CGenerator& source, CGenerator& simplified, const std::vector<int>& materials,
                                  const std::vector<int>& meshes)
{
    const std::string strName = std::string(source.GetName()) + " (Simplified)";
    simplified.SetName(strName.c_str());

    std::vector<PropertySnapshot> snapshots;
    for (ZelProperty* pProperty : source.GetPropertyList())
    {
        // The match is by substring, so the group text may stand anywhere in the property's name.
        if (std::strstr(pProperty->GetName(), "Generation:") != nullptr)
            TakePropertySnapshot(pProperty, snapshots);
    }
    for (const char* pName : kSpineCopies)
        TakePropertySnapshot(source.FindProperty(pName), snapshots);
    // Snapshots are complete before the first one is applied, and the target list is fetched once
    // for all of them.
    const std::vector<ZelProperty*>& targets = simplified.GetPropertyList();
    for (const PropertySnapshot& snapshot : snapshots)
        ApplyPropertySnapshot(snapshot, targets);

    ZelProperty* pGroupProperty = simplified.FindProperty("Materials:Frond");
    if (pGroupProperty == nullptr || !pGroupProperty->IsMultiProperty())
    {
        ZelPrintf(ZelSysApp::Instance(), "<error>The simplified generator [%s] has no frond materials.\n",
                  simplified.GetName());
        return;
    }
    ZelMultiProperty& group = static_cast<ZelMultiProperty&>(*pGroupProperty);
    // The loop ends only at a row count of zero, so each RemoveRow call has to take a row away.
    // Clearing first keeps old rows from mixing with the new ones.
    while (group.GetRowCount() > 0)
        group.RemoveRow(-1);
    for (size_t i = 0; i < materials.size(); ++i)
    {
        if (group.AddRow() == nullptr)
            break;
        // The cell lookup relies on AddRow appending: the new row is addressed as the last one.
        const int nRow = group.GetRowCount() - 1;
        if (ZelProperty* pCell = group.GetChild(nRow, kMaterialColumn))
            pCell->SetInt(materials[i]);
        // The mesh list may be shorter than the material list; rows past its end get a material
        // only.
        if (i < meshes.size() && meshes[i] != -1)
        {
            if (ZelProperty* pCell = group.GetChild(nRow, kMeshColumn))
                pCell->SetInt(meshes[i]);
        }
    }
}

CGenerator* AddCrossPiece(CTreeDocument& document, CGenerator& parent, CGenerator& simplified,
                          const std::string& strSourceName)
{
    CTreeModel& model = document.GetTreeModel();
    // DuplicateSelection hands back no pointer here, so the copy is found as the first generator
    // that was not in this set.
    const std::set<CGenerator*> before(model.GetGenerators().begin(), model.GetGenerators().end());
    // Duplication works on the selection, so everything else must be deselected or it would be
    // copied too.
    model.GetEditTools().SelectAll(false);
    simplified.SetSelected(true);
    document.DuplicateSelection();

    CGenerator* pCopy = nullptr;
    for (CGenerator* pGenerator : model.GetGenerators())
    {
        if (before.count(pGenerator) == 0)
        {
            pCopy = pGenerator;
            break;
        }
    }
    if (pCopy == nullptr)
        return nullptr;
    const std::string strName = strSourceName + " (Cross)";
    pCopy->SetName(strName.c_str());
    if (CLink* pLink = CreateLink(&model, &parent, pCopy))
    {
        if (ZelSysApp* pApp = ZelSysApp::Instance())
            pApp->PushUndo(pLink, "Simplify", true);
    }
    SetGeneratorCurveValue(*pCopy, "Frond:Roll", 0.5f);
    return pCopy;
}

void FillMeshFromShot(SMeshAsset& mesh, const SMeshAsset& cutout)
{
    mesh.Embedded = true;
    mesh.FixWinding = false;
    mesh.FlipNormals = false;
    mesh.Weight = 1.0f;
    mesh.CollisionScale = 1.0f;

    SMeshLod& lod = mesh.Lods[0];
    lod.Vertices.clear();
    lod.Indices.clear();
    lod.OrigScale = 1.0f;
    const SMeshLod& source = cutout.Lods[0];
    lod.Vertices = source.Vertices;
    lod.Indices = source.Indices;

    // The box starts inverted, so the first vertex sets both its minimum and its maximum on each
    // axis.
    float afBox[6] = {FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const SMeshVertex& vertex : lod.Vertices)
    {
        const float afPosition[3] = {vertex.Position.x, vertex.Position.y, vertex.Position.z};
        for (int k = 0; k < 3; ++k)
        {
            afBox[k] = std::min(afBox[k], afPosition[k]);
            afBox[k + 3] = std::max(afBox[k + 3], afPosition[k]);
        }
    }
    std::copy(afBox, afBox + 6, lod.OrigExtents);
    if (lod.Vertices.empty())
        return;
    // One divisor for all three axes keeps the proportions. A box from (-1, 0, 0) to (1, 4, 0)
    // gives 4, so x runs from -0.25 to 0.25 and y from 0 to 1.
    const float fScale = std::max({afBox[3] - afBox[0], afBox[4] - afBox[1], afBox[5] - afBox[2]});
    // Coincident vertices have no extent; leaving here avoids a division by zero.
    if (fScale <= 0.0f)
        return;
    // Multiplying a stored position by OrigScale gives back its size in the cutout.
    lod.OrigScale = fScale;
    for (SMeshVertex& vertex : lod.Vertices)
    {
        vertex.Position.x /= fScale;
        vertex.Position.y /= fScale;
        vertex.Position.z /= fScale;
    }
    for (int k = 0; k < 6; ++k)
        lod.Extents[k] = afBox[k] / fScale;
}
