/*
 * Takes an asset dropped on a generator box from raw payload bytes to changed generators. The
 * functions hold no shared state and form a chain: GeneratorAt and ReadPayload give the receiver
 * and the record, LibraryHolds rejects an id the model's library does not list, CollectCandidates
 * and EntryText supply the choices, and Apply writes the asset. The data index that Apply takes is
 * the one stored in a Candidate, and it only has meaning for the template of the generator the
 * candidates were collected from.
 */
#include "generation_editor/GeneratorAssetDrop.h"

#include "ZelSysApp.h"
#include "generation/CGenerator.h"
#include "model/AssetDropRecord.h"
#include "model/TreeModel.h"
#include "node/AssetLibrary.h"
#include "node/CNode.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace GeneratorAssetDrop
{
CGenerator* GeneratorAt(const CTreeModel& model, const EditorPoint& graph)
{
    for (CGenerator* pGenerator : model.GetGenerators())
    {
        if (pGenerator == nullptr || pGenerator->GetEditorState().IsHiddenByCollapse())
            continue;
        const EditorPoint position = pGenerator->GetEditorState().GetEditorPosition();
        // The comparison is strict: a point at offset (0.6, 0.6) is about 0.85 away and hits, one
        // at (1, 0) misses. Where two boxes overlap, the earlier one in the list wins.
        if (std::hypot(position.x - graph.x, position.y - graph.y) < 1.0f)
            return pGenerator;
    }
    return nullptr;
}

bool ReadPayload(const unsigned char* pBytes, size_t nSize, AssetDropRecord& record)
{
    // The length is compared first, so a payload of another size never reaches the reader and
    // leaves the record as it was.
    return nSize == AssetDropRecord::kPayloadSize && record.FromBytes(pBytes, nSize);
}

bool LibraryHolds(const CTreeModel& model, const AssetDropRecord& record)
{
    const AssetLibrary* pLibrary = model.GetAssetLibrary();
    if (pLibrary == nullptr)
        return true;
    AssetLibrary::AssetList list;
    switch (record.m_nKind)
    {
    case AssetDropRecord::kMaterial:
        pLibrary->GetMaterialList(list);
        break;
    case AssetDropRecord::kMesh:
        pLibrary->GetMeshList(list);
        break;
    case AssetDropRecord::kDisplacement:
        pLibrary->GetDisplacementList(list);
        break;
    case AssetDropRecord::kMask:
        pLibrary->GetMaskList(list);
        break;
    // Kinds without a list here, such as colour sets, cannot be checked and therefore pass.
    default:
        return true;
    }
    // The second member of a list entry is the asset id. An empty list holds nothing, so the
    // answer is then false.
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.second == record.m_nAssetId; });
}

std::vector<Candidate> CollectCandidates(const CGenerator& generator, int nKind)
{
    std::vector<Candidate> candidates;
    const CNode* pTemplate = generator.GetTemplateNode();
    if (pTemplate == nullptr)
        return candidates;
    const std::vector<PropertyTemplateRecord>& records = pTemplate->GetPropertyTemplate();
    for (size_t i = 0; i < records.size(); ++i)
    {
        const PropertyTemplateRecord& record = records[i];
        if (!record.m_bMaterialGroup)
            continue;
        // The position in the template doubles as the property index, which is why i is used both
        // for this query and as the data index.
        const bool bEnabled = generator.IsPropertyEnabledAt(static_cast<unsigned>(i));
        int nDataIndex = -1;
        switch (nKind)
        {
        case AssetDropRecord::kMaterial:
        case AssetDropRecord::kColorSet:
            nDataIndex = bEnabled ? static_cast<int>(i) : -1;
            break;
        case AssetDropRecord::kMesh:
            // Zone kinds take meshes on groups they switch off.
            nDataIndex =
                record.m_bGeometryColumn && (bEnabled || pTemplate->GetKindTraits().m_bZone) ? static_cast<int>(i) : -1;
            break;
        case AssetDropRecord::kDisplacement:
            // A displacement goes to the property linked to the group, not to the group itself: a
            // record at index 7 linked to 9 gives 9. A link of -1 drops out below.
            nDataIndex = bEnabled ? record.m_nLinkedProperty : -1;
            break;
        default:
            break;
        }
        if (nDataIndex != -1)
            candidates.push_back(Candidate{record.m_strName, nDataIndex});
    }
    return candidates;
}

std::string EntryText(int nKind, const std::string& strName, bool bAdd)
{
    // Only the text after the last colon is shown, so "Leaves:Color" becomes "color"; a name
    // without a colon is used whole.
    const size_t nColon = strName.rfind(':');
    std::string strLabel = nColon == std::string::npos ? strName : strName.substr(nColon + 1);
    std::transform(strLabel.begin(), strLabel.end(), strLabel.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const char* pPrefix = bAdd ? "Add " : "Replace ";
    switch (nKind)
    {
    case AssetDropRecord::kMaterial:
        return pPrefix + strLabel + " material";
    case AssetDropRecord::kMesh:
        return pPrefix + strLabel + " mesh";
    case AssetDropRecord::kDisplacement:
        // Displacements and colour sets can only replace, so bAdd has no effect on their texts.
        return "Replace " + strLabel + " displacement source";
    case AssetDropRecord::kColorSet:
        return "Replace color set on " + strLabel + " material(s)";
    default:
        return strLabel;
    }
}

int Apply(CTreeModel& model, CGenerator& receiver, const AssetDropRecord& record, int nDataIndex, bool bAdd)
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    std::vector<CGenerator*> targets;
    model.GetEditTools().CollectDropTargets(&receiver, targets);
    const bool bMask = record.m_nKind == AssetDropRecord::kMask;
    const int nAsset = record.m_nAssetId;
    int nChanged = 0;
    for (CGenerator* pTarget : targets)
    {
        // Only generators of one kind share the property indices.
        if (!bMask && pTarget->GetTemplateNode() != receiver.GetTemplateNode())
            continue;
        switch (record.m_nKind)
        {
        case AssetDropRecord::kMaterial:
            // The undo step is pushed before the change, so that it can record the old state.
            // Without an application object the change is still made, just without undo.
            if (pApp != nullptr)
                pApp->PushUndo(pTarget, "dropped material", false);
            pTarget->GetAssetDrops().ApplyDroppedMaterial(0, nAsset, nDataIndex, true, bAdd);
            break;
        case AssetDropRecord::kMesh:
            if (pApp != nullptr)
                pApp->PushUndo(pTarget, "dropped mesh", false);
            pTarget->GetAssetDrops().ApplyDroppedMesh(0, 0, nAsset, nDataIndex, true, bAdd);
            break;
        case AssetDropRecord::kDisplacement:
            if (pApp != nullptr)
                pApp->PushUndo(pTarget, "dropped displacement", false);
            pTarget->SetPropertyInt(nAsset, nDataIndex);
            break;
        case AssetDropRecord::kColorSet:
            pTarget->GetAssetDrops().ApplyDroppedColorSet(nAsset, nDataIndex);
            break;
        case AssetDropRecord::kMask:
            pTarget->GetAssetDrops().ApplyDroppedMask(nAsset);
            break;
        // The kind is the same for all targets, so an unknown one returns on the first with 0
        // changed and asks for no recompute or redraw.
        default:
            return nChanged;
        }
        ++nChanged;
    }
    // A colour set skips the recompute, while the batches are marked dirty for each kind that gets
    // here.
    if (record.m_nKind != AssetDropRecord::kColorSet)
        model.RequestCompute();
    model.GetDrawState().MarkBatchesDirty();
    model.GetDrawState().SetAllBatchesDirty(true);
    if (pApp != nullptr)
    {
        pApp->RequestViewUpdate();
        pApp->RefreshPropertyBar(true, true);
    }
    return nChanged;
}
} // namespace GeneratorAssetDrop
