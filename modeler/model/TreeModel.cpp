#include "model/TreeModel.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelDisplaySystem.h"
#include "ZelLight.h"
#include "ZelSysApp.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "model/ObjectManager.h"
#include "node/DeleteSubtree.h"
#include "model/PlaceholderNode.h"
#include "node/CNode.h"
#include "nodes/StartNode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
const char* const kDeletionAction = "object deletion";
const int kGrowthPreset = 3;
const int kSeasonPreset = 11;

template <typename T>
bool Contains(const std::vector<T*>& list, const void* pObject)
{
    return std::find(list.begin(), list.end(), pObject) != list.end();
}

template <typename T>
void Erase(std::vector<T*>& list, const T* pObject)
{
    auto it = std::find(list.begin(), list.end(), pObject);
    if (it != list.end())
        list.erase(it);
}

void PushUndo(ZelPropertyContainer* pObject)
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->PushUndo(pObject, kDeletionAction, false);
}

bool IsRootTemplate(const CNode* pTemplate)
{
    return dynamic_cast<const CStartNode*>(pTemplate) != nullptr;
}

// The text before the last blank of a name, or the name without one.
std::string BaseOf(const std::string& strName)
{
    const size_t nBlank = strName.rfind(' ');
    return nBlank == std::string::npos ? strName : strName.substr(0, nBlank);
}
} // namespace

CTreeModel::CTreeModel()
{
    SetName("Tree Model");

    m_pGrowthCurve = std::make_unique<CSplineProperty>("Growth", this);
    m_pGrowthCurve->Changed();
    if (ZelBezierSpline* pCurve = m_pGrowthCurve->EnableProfileSpline())
        pCurve->SetPreset(kGrowthPreset);
    m_pSeasonCurve = std::make_unique<CSplineProperty>("Season", this);
    m_pSeasonCurve->Changed();
    if (ZelBezierSpline* pCurve = m_pSeasonCurve->EnableProfileSpline())
        pCurve->SetPreset(kSeasonPreset);

    CreateNodeTemplates();
    CreateTreeGenerator();
    m_uiDrawFlags = kDefaultDrawFlags;
    m_pLight = new ZelLight();
}

CTreeModel::~CTreeModel()
{
    delete m_pLight;
    m_pLight = nullptr;
    Clear(true, true);
}

void CTreeModel::CreateNodeTemplates()
{
    m_vNodeTemplates.push_back(new CStartNode());
    for (const char* pKind : {"Spine", "Leaf", "Zone", "Proxy", "Cage", "SubDiv"})
        m_vNodeTemplates.push_back(new CPlaceholderNode(pKind));
    for (CNode* pTemplate : m_vNodeTemplates)
        pTemplate->BuildPropertyTemplate();
}

void CTreeModel::CreateTreeGenerator()
{
    CGenerator* pGenerator = CreateGenerator(this, m_vNodeTemplates[kTemplateTree]);
    if (pGenerator == nullptr)
        return;
    pGenerator->SetLevel(0);
    m_pRootNode = new CStartNode();
    m_pRootNode->SetName("Tree");
    AddChild(m_pRootNode, true);
    m_pRootNode->m_pGenerator = pGenerator;
    pGenerator->AddNode(m_pRootNode);
    pGenerator->ApplyPropertiesToNode(m_pRootNode, false, true);
    m_pRootNode->MarkDirty();
    RequestCompute();
}

// --- framework chain ---------------------------------------------------------------------------

ZelGuid CTreeModel::GetClassId() const
{
    return ZelGuid{{0x849E89E6u, 0x4914EE35u, 0x2D9055A5u, 0x913948E4u}};
}

const char* CTreeModel::GetTypeName() const
{
    return "TreeModel";
}

void CTreeModel::Draw(int nDetail, bool bCulled, RenderContext* pContext)
{
    (void)nDetail;
    (void)bCulled;
    (void)pContext;
}

void CTreeModel::DrawBounds(int nDetail, bool bCulled, RenderContext* pContext)
{
    (void)nDetail;
    (void)bCulled;
    (void)pContext;
}

void CTreeModel::BindCategoryShader(int nCategory, int nMode)
{
    (void)nCategory;
    (void)nMode;
}

void CTreeModel::UnbindShader(int nCategory, int nMode)
{
    (void)nCategory;
    (void)nMode;
}

// --- accessors and registration -----------------------------------------------------------------

CNode* CTreeModel::GetNodeTemplate(unsigned nIndex) const
{
    if (nIndex >= m_vNodeTemplates.size())
    {
        ZelPrintf(ZelSysApp::Instance(),
                  "<error>[INTERNAL ERROR - CTreeModel::GetNodeTemplate( )]Node template index out of range (%d not "
                  "int [0, %d))",
                  static_cast<int>(nIndex), static_cast<int>(m_vNodeTemplates.size()));
        return nullptr;
    }
    return m_vNodeTemplates[nIndex];
}

CNode* CTreeModel::FindNodeTemplate(const char* pTypeName) const
{
    if (pTypeName == nullptr)
        return nullptr;
    for (CNode* pTemplate : m_vNodeTemplates)
    {
        if (std::strcmp(pTemplate->GetTypeName(), pTypeName) == 0)
            return pTemplate;
    }
    return nullptr;
}

bool CTreeModel::AdoptRootNode(CStartNode* pNode)
{
    if (pNode == nullptr || (m_pRootNode != nullptr && m_pRootNode != pNode))
        return false;
    m_pRootNode = pNode;
    if (!HasChild(pNode))
        AddChild(pNode, true);
    return true;
}

void CTreeModel::AppendGenerator(CGenerator* pGenerator)
{
    if (pGenerator != nullptr && !Contains(m_vGenerators, pGenerator))
        m_vGenerators.push_back(pGenerator);
}

void CTreeModel::AppendLink(CLink* pLink)
{
    if (pLink != nullptr && !Contains(m_vLinks, pLink))
        m_vLinks.push_back(pLink);
}

void CTreeModel::AppendCollisionObject(CCollisionObject* pObject)
{
    if (pObject != nullptr && !Contains(m_vCollisionObjects, pObject))
        m_vCollisionObjects.push_back(pObject);
}

// --- graph queries ------------------------------------------------------------------------------

void CTreeModel::GetParentGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& parents) const
{
    for (CLink* pLink : m_vLinks)
    {
        if (pLink->GetTarget() == pGenerator)
            parents.push_back(pLink->GetSource());
    }
}

void CTreeModel::GetChildGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& children) const
{
    for (CLink* pLink : m_vLinks)
    {
        if (pLink->GetSource() == pGenerator)
            children.push_back(pLink->GetTarget());
    }
}

void CTreeModel::GetDescendantGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& descendants) const
{
    std::vector<const CGenerator*> path;
    CollectReachable(pGenerator, &CTreeModel::GetChildGenerators, descendants, path);
}

void CTreeModel::GetAncestorGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& ancestors) const
{
    std::vector<const CGenerator*> path;
    CollectReachable(pGenerator, &CTreeModel::GetParentGenerators, ancestors, path);
}

void CTreeModel::CollectReachable(const CGenerator* pGenerator, NeighbourQuery fnNeighbours,
                                  std::vector<CGenerator*>& reached, std::vector<const CGenerator*>& path) const
{
    path.push_back(pGenerator);
    const size_t nFirst = reached.size();
    (this->*fnNeighbours)(pGenerator, reached);
    const size_t nEnd = reached.size();
    for (size_t i = nFirst; i < nEnd; ++i)
    {
        CGenerator* pNext = reached[i];
        if (pNext != nullptr && !Contains(path, pNext))
            CollectReachable(pNext, fnNeighbours, reached, path);
    }
    path.pop_back();
}

void CTreeModel::GetLinksTo(const CGenerator* pGenerator, std::vector<CLink*>& links) const
{
    for (CLink* pLink : m_vLinks)
    {
        if (pLink->GetTarget() == pGenerator)
            links.push_back(pLink);
    }
}

void CTreeModel::GetLinksFrom(const CGenerator* pGenerator, std::vector<CLink*>& links) const
{
    for (CLink* pLink : m_vLinks)
    {
        if (pLink->GetSource() == pGenerator)
            links.push_back(pLink);
    }
}

bool CTreeModel::HasIncomingLink(const CGenerator* pGenerator) const
{
    return std::any_of(m_vLinks.begin(), m_vLinks.end(),
                       [pGenerator](const CLink* pLink) { return pLink->GetTarget() == pGenerator; });
}

CGenerator* CTreeModel::GetTreeGenerator() const
{
    for (CGenerator* pGenerator : m_vGenerators)
    {
        if (IsRootTemplate(pGenerator->GetTemplate()))
            return pGenerator;
    }
    return nullptr;
}

void CTreeModel::CollectSelectedNodes(ZelDisplayObject* pObject, std::vector<ZelDisplayObject*>& selected)
{
    if (pObject == nullptr)
        return;
    if (pObject->IsSelected())
    {
        selected.push_back(pObject);
        if (auto* pNode = dynamic_cast<CNode*>(pObject))
        {
            if (pNode->IsCageDependent())
                m_bSelectionHasSubDiv = true;
            if (pNode->IsCage())
                m_bSelectionHasCage = true;
            pNode->MarkForcesUsed();
        }
    }
    for (ZelDisplayObject* pChild : pObject->GetChildren())
        CollectSelectedNodes(pChild, selected);
}

void CTreeModel::CollectSelectedManipulables(std::vector<ZelDisplayObject*>& selected,
                                             const ZelDisplayObject* pExcluded) const
{
    for (CForceObject* pForce : m_vForces)
    {
        if (pForce->IsSelected() && pForce != pExcluded)
            selected.push_back(pForce);
    }
}

// --- naming and forces ---------------------------------------------------------------------------

unsigned CTreeModel::CountNodeEditLosses(std::vector<CGenerator*> generators, bool bDeep) const
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (pApp != nullptr && !pApp->WarnOnNodeEditLoss())
        return 0;
    unsigned nCount = 0;
    std::vector<const CGenerator*> visited;
    for (CGenerator* pGenerator : generators)
    {
        if (pGenerator == nullptr)
            continue;
        nCount += pGenerator->CountEditedNodes();
        visited.push_back(pGenerator);
    }
    if (!bDeep)
        return nCount;
    // Generation by generation below the given generators; a generator met
    // again (a cycle) is not walked twice.
    std::vector<CGenerator*> current = generators;
    while (!current.empty())
    {
        std::vector<CGenerator*> next;
        for (CGenerator* pGenerator : current)
        {
            if (pGenerator != nullptr)
                GetChildGenerators(pGenerator, next);
        }
        current.clear();
        for (CGenerator* pChild : next)
        {
            if (pChild == nullptr || Contains(visited, pChild))
                continue;
            visited.push_back(pChild);
            if (!pChild->IsSelected())
                nCount += pChild->CountEditedNodes();
            current.push_back(pChild);
        }
    }
    return nCount;
}

void CTreeModel::SetHandDrawnTarget(CGenerator* pGenerator)
{
    if (pGenerator != nullptr && pGenerator->IsHandDrawn())
    {
        std::vector<CGenerator*> parents;
        GetParentGenerators(pGenerator, parents);
        if (parents.size() == 1 && parents[0] != nullptr)
        {
            std::vector<CGenerator*> siblings;
            GetChildGenerators(parents[0], siblings);
            for (CGenerator* pSibling : siblings)
            {
                if (pSibling != nullptr)
                    pSibling->SetHandDrawnTarget(false);
            }
        }
        pGenerator->SetHandDrawnTarget(true);
    }
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestEditorRedraw(false);
}

std::string CTreeModel::MakeUniqueName(const std::string& strWanted, const CForceObject* pExcluded) const
{
    const bool bTaken = std::any_of(m_vForces.begin(), m_vForces.end(), [&](const CForceObject* pForce) {
        return pForce != pExcluded && strWanted == pForce->GetName();
    });
    if (!bTaken)
        return strWanted;

    const std::string strBase = BaseOf(strWanted);
    int nHighest = 1;
    for (const CForceObject* pForce : m_vForces)
    {
        if (pForce == pExcluded)
            continue;
        const std::string strName = pForce->GetName();
        const size_t nBlank = strName.rfind(' ');
        if (nBlank == std::string::npos || nBlank + 1 >= strName.size())
            continue;
        if (strName.compare(0, nBlank, strBase) != 0 || nBlank != strBase.size())
            continue;
        nHighest = std::max(nHighest, std::atoi(strName.c_str() + nBlank + 1));
    }
    return strBase + " " + std::to_string(nHighest + 1);
}

std::string CTreeModel::MakeUniqueCollisionName(const std::string& strBase) const
{
    for (unsigned i = 1;; ++i)
    {
        const std::string strName = strBase + " " + std::to_string(i);
        const bool bTaken = std::any_of(m_vCollisionObjects.begin(), m_vCollisionObjects.end(),
                                        [&](const CCollisionObject* pObject) { return strName == pObject->GetName(); });
        if (!bTaken)
            return strName;
    }
}

void CTreeModel::AddForce(CForceObject* pForce, const std::string& strName)
{
    if (pForce == nullptr)
        return;
    if (!Contains(m_vForces, pForce))
    {
        pForce->SetName(MakeUniqueName(strName, nullptr).c_str());
        pForce->SetLodCount(m_nLodCount, m_bLodEnabled);
        m_vForces.push_back(pForce);
    }
    RefreshMeshLists(false, false);
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;

    std::vector<std::pair<std::string, int>> materials;
    std::vector<std::pair<std::string, int>> displacements;
    std::vector<std::pair<std::string, int>> meshes;
    GetAssetLists(materials, displacements, meshes);
    for (CForceObject* pEach : m_vForces)
        pEach->SetMaterialList(materials);
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (pApp != nullptr)
    {
        pApp->RefreshPropertyBar(false, false);
        pApp->RequestViewUpdate();
    }

    SyncForceGroups();

    if (pApp != nullptr && !pApp->IsActiveViewBusy())
    {
        pApp->SelectAll(false);
        pForce->SetSelected(true);
        pApp->RequestRecompute();
    }
}

void CTreeModel::SyncForceGroups()
{
    for (CGenerator* pGenerator : m_vGenerators)
    {
        std::vector<CForceObject*> forces = m_vForces;
        pGenerator->SyncForceGroups(forces);
    }
    m_bSyncForceGroupsRequested = false;
}

// --- asset lists ---------------------------------------------------------------------------------
// The model has no asset library yet: the lists are those GetAssetLists
// answers (empty until one exists).

CTreeModel::AssetLists CTreeModel::FetchAssetListsForRefresh()
{
    // Batches hold material and mesh ids: every one is rebuilt.
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    AssetLists lists;
    GetAssetLists(lists.m_vMaterials, lists.m_vDisplacements, lists.m_vMeshes);
    return lists;
}

void CTreeModel::RefreshViewsAfterAssetRefresh()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
    {
        pApp->RefreshPropertyBar(false, false);
        pApp->RequestViewUpdate();
    }
}

void CTreeModel::RecomputeAfterAssetRefresh()
{
    if (m_pRootNode != nullptr)
    {
        m_pRootNode->MarkDirty();
        RequestCompute();
    }
    RefreshViewsAfterAssetRefresh();
}

void CTreeModel::RefreshMaterialLists(bool bGenerators, bool bNodes)
{
    const AssetLists lists = FetchAssetListsForRefresh();
    const auto& materials = lists.m_vMaterials;
    if (bGenerators)
    {
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->SetMaterialList(materials);
    }
    if (bNodes && m_pRootNode != nullptr)
        m_pRootNode->RefreshMaterialOptions(materials, true);
    for (CForceObject* pForce : m_vForces)
        pForce->SetMaterialList(materials);
    RefreshViewsAfterAssetRefresh();
}

void CTreeModel::RefreshDisplacementLists(bool bGenerators, bool bNodes)
{
    const AssetLists lists = FetchAssetListsForRefresh();
    const auto& displacements = lists.m_vDisplacements;
    if (bGenerators)
    {
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->SetDisplacementList(displacements);
    }
    if (bNodes && m_pRootNode != nullptr)
        m_pRootNode->RefreshDisplacementOptions(displacements, true);
    RecomputeAfterAssetRefresh();
}

void CTreeModel::RefreshMeshLists(bool bGenerators, bool bNodes)
{
    const AssetLists lists = FetchAssetListsForRefresh();
    const auto& meshes = lists.m_vMeshes;
    if (bGenerators)
    {
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->SetMeshList(meshes);
    }
    if (bNodes && m_pRootNode != nullptr)
        m_pRootNode->RefreshMeshOptions(meshes, true);
    for (CForceObject* pForce : m_vForces)
        pForce->SetMeshList(meshes);
    RecomputeAfterAssetRefresh();
}

void CTreeModel::RefreshMaskLists(bool bGenerators)
{
    // No asset library yet: no masks, so every generator's masks read "None".
    const std::vector<std::pair<std::string, int>> masks;
    if (bGenerators)
    {
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->SetMaskList(masks);
    }
    if (m_pRootNode != nullptr)
        m_pRootNode->RefreshMaskOptions();
    RecomputeAfterAssetRefresh();
}

// --- lifetime and deletion ---------------------------------------------------------------------------

void CTreeModel::Clear(bool bObjects, bool bTemplates)
{
    if (bObjects)
    {
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->DestroyNodes();
        for (CLink* pLink : m_vLinks)
        {
            pLink->Delete();
            delete pLink;
        }
        for (CGenerator* pGenerator : m_vGenerators)
        {
            pGenerator->DestroyNodes();
            pGenerator->Delete();
            delete pGenerator;
        }
        for (CForceObject* pForce : m_vForces)
        {
            pForce->Delete();
            delete pForce;
        }
        for (CCollisionObject* pObject : m_vCollisionObjects)
        {
            pObject->Delete();
            delete pObject;
        }
        m_vLinks.clear();
        m_vGenerators.clear();
        m_vForces.clear();
        m_vCollisionObjects.clear();
        m_vEditedNodes.clear();
    }
    if (bTemplates)
    {
        for (CNode* pTemplate : m_vNodeTemplates)
        {
            pTemplate->Delete();
            delete pTemplate;
        }
        m_vNodeTemplates.clear();
    }
    m_pRootNode = nullptr;
}

bool CTreeModel::HoldsNode(const CNode* pNode) const
{
    // Compares addresses only: the node may already be destroyed.
    for (const CGenerator* pGenerator : m_vGenerators)
    {
        if (Contains(pGenerator->GetNodes(), pNode))
            return true;
    }
    return false;
}

void CTreeModel::RemoveLink(CLink* pLink)
{
    pLink->Delete();
    Erase(m_vLinks, pLink);
    delete pLink;
}

void CTreeModel::RemoveGenerator(CGenerator* pGenerator)
{
    pGenerator->Delete();
    Erase(m_vGenerators, pGenerator);
    delete pGenerator;
}

bool CTreeModel::DeleteObjects(const std::vector<ZelBase*>& objects, bool bRecordUndo)
{
    ZelSysApp* pApp = ZelSysApp::Instance();

    // Sorted out once, before anything goes: later passes compare addresses
    // only, so an object destroyed by an earlier pass (a listed node below
    // another listed node) is never touched again.
    struct Entry
    {
        CNode* m_pNode = nullptr;
        CLink* m_pLink = nullptr;
        CGenerator* m_pGenerator = nullptr;
        CForceObject* m_pForce = nullptr;
        CCollisionObject* m_pCollision = nullptr;
        bool m_bDone = false;
    };
    std::vector<Entry> entries(objects.size());
    std::vector<CGenerator*> touched;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        ZelBase* pObject = objects[i];
        Entry& entry = entries[i];
        if ((entry.m_pNode = dynamic_cast<CNode*>(pObject)) != nullptr)
            continue;
        if ((entry.m_pLink = dynamic_cast<CLink*>(pObject)) != nullptr)
        {
            if (Contains(m_vLinks, entry.m_pLink) && entry.m_pLink->GetTarget() != nullptr)
                touched.push_back(entry.m_pLink->GetTarget());
        }
        else if ((entry.m_pGenerator = dynamic_cast<CGenerator*>(pObject)) != nullptr)
        {
            if (Contains(m_vGenerators, entry.m_pGenerator))
                touched.push_back(entry.m_pGenerator);
        }
        else if ((entry.m_pForce = dynamic_cast<CForceObject*>(pObject)) == nullptr)
        {
            entry.m_pCollision = dynamic_cast<CCollisionObject*>(pObject);
        }
    }

    const unsigned nLosses = CountNodeEditLosses(touched, true);
    if (nLosses > 0 && pApp != nullptr && !pApp->ConfirmNodeEditLoss(nLosses))
        return false;

    // (The shell empties the property bar here once it exists.)

    bool bLinkRemoved = false;
    bool bLeafPass = false;
    bool bCageDependent = false;
    bool bForceRemoved = false;

    if (bRecordUndo)
    {
        for (const Entry& entry : entries)
        {
            CGenerator* pGenerator = entry.m_pGenerator;
            if (pGenerator == nullptr || !Contains(m_vGenerators, pGenerator))
                continue;
            std::vector<CLink*> attached;
            for (CLink* pLink : m_vLinks)
            {
                if ((pLink->GetSource() == pGenerator || pLink->GetTarget() == pGenerator) &&
                    std::none_of(entries.begin(), entries.end(),
                                 [pLink](const Entry& other) { return other.m_pLink == pLink; }))
                    attached.push_back(pLink);
            }
            for (CLink* pLink : attached)
            {
                PushUndo(pLink);
                RemoveLink(pLink);
                bLinkRemoved = true;
            }
        }
    }

    // Pass 1: nodes, each with its subtree.
    for (Entry& entry : entries)
    {
        CNode* pNode = entry.m_pNode;
        // The root node stays while its Tree generator does: a model without
        // one could be saved but never opened again.
        if (pNode == nullptr || entry.m_bDone || !HoldsNode(pNode) || pNode == m_pRootNode)
            continue;
        bLeafPass = bLeafPass || pNode->NeedsLeafPass();
        bCageDependent = bCageDependent || pNode->IsCageDependent();
        if (bRecordUndo)
            PushUndo(pNode);
        pNode->Delete();
        DeleteSubtree(pNode, true, true, false);
        entry.m_bDone = true;
    }

    // Pass 2: links.
    for (Entry& entry : entries)
    {
        CLink* pLink = entry.m_pLink;
        if (pLink == nullptr || entry.m_bDone || !Contains(m_vLinks, pLink))
            continue;
        if (bRecordUndo)
            PushUndo(pLink);
        const CGenerator* pSource = pLink->GetSource();
        const CGenerator* pTarget = pLink->GetTarget();
        if (pSource != nullptr && pSource->GetTemplate() != nullptr)
            bCageDependent = bCageDependent || pSource->GetTemplate()->IsCageDependent();
        else if (pTarget != nullptr && pTarget->GetTemplate() != nullptr)
            bCageDependent = bCageDependent || pTarget->GetTemplate()->IsCageDependent();
        RemoveLink(pLink);
        bLinkRemoved = true;
        entry.m_bDone = true;
    }

    // Pass 3: generators.
    for (Entry& entry : entries)
    {
        CGenerator* pGenerator = entry.m_pGenerator;
        if (pGenerator == nullptr || entry.m_bDone || !Contains(m_vGenerators, pGenerator))
            continue;
        if (const CNode* pTemplate = pGenerator->GetTemplate())
        {
            bLeafPass = bLeafPass || pTemplate->NeedsLeafPass();
            bCageDependent = bCageDependent || pTemplate->IsCageDependent();
        }
        if (bRecordUndo)
            PushUndo(pGenerator);
        RemoveGenerator(pGenerator);
        entry.m_bDone = true;
    }

    // Pass 4: forces and collision objects, withdrawn from the view first.
    ZelDisplaySystem* pDisplay = pApp != nullptr ? pApp->GetActiveDisplaySystem() : nullptr;
    for (Entry& entry : entries)
    {
        ZelDisplayObject* pObject = nullptr;
        if (entry.m_pForce != nullptr && Contains(m_vForces, entry.m_pForce))
            pObject = entry.m_pForce;
        else if (entry.m_pCollision != nullptr && Contains(m_vCollisionObjects, entry.m_pCollision))
            pObject = entry.m_pCollision;
        if (pObject == nullptr || entry.m_bDone)
            continue;
        if (bRecordUndo)
            PushUndo(pObject);
        if (pDisplay != nullptr)
            pDisplay->RemoveDisplayObject(pObject);
        pObject->Delete();
        if (entry.m_pForce != nullptr)
        {
            Erase(m_vForces, entry.m_pForce);
            bForceRemoved = true;
        }
        else
        {
            Erase(m_vCollisionObjects, entry.m_pCollision);
        }
        delete pObject;
        entry.m_bDone = true;
    }

    if (bLinkRemoved)
    {
        RequestCompute();
        m_bLeafPassPending = true;
    }
    if (bLeafPass)
        m_bLeafPassPending = true;
    if (bCageDependent)
    {
        for (CGenerator* pGenerator : m_vGenerators)
        {
            if (pGenerator->GetTemplate() != nullptr && pGenerator->GetTemplate()->IsCage())
                pGenerator->InvalidateNodes();
        }
    }
    // The generators' force groups still name a removed force until they are
    // synchronised with the list again.
    if (bForceRemoved)
        m_bSyncForceGroupsRequested = true;

    if (pApp != nullptr)
    {
        pApp->RequestViewUpdate();
        pApp->RefreshPropertyBar(true, false);
        pApp->RequestRecompute();
    }
    m_bBatchesDirtyAll = true;
    return true;
}

void CTreeModel::DeleteSelection()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    bool bLeafPass = false;

    // Nodes, deepest first so that no visited node was destroyed with an
    // ancestor before.
    std::vector<ZelDisplayObject*> selected;
    CollectSelectedNodes(this, selected);
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    {
        auto* pNode = dynamic_cast<CNode*>(*it);
        if (pNode == nullptr)
            continue;
        bLeafPass = bLeafPass || pNode->NeedsLeafPass();
        if (pNode->IsCageDependent() && m_pRootNode != nullptr)
            m_pRootNode->MarkDirty();
        if (pNode->m_pHandDrawn && pNode != m_pRootNode)
        {
            PushUndo(pNode);
            if (auto* pGenerator = dynamic_cast<CGenerator*>(pNode->GetGenerator()))
                PushUndo(pGenerator);
            if (auto* pParent = dynamic_cast<ZelPropertyContainer*>(pNode->GetParent()))
                PushUndo(pParent);
            pNode->Delete();
            DeleteSubtree(pNode, true, true, false);
        }
        else
        {
            PushUndo(pNode);
            pNode->DeleteNode();
        }
    }

    // Collision objects.
    const std::vector<CCollisionObject*> collisionObjects = m_vCollisionObjects;
    for (CCollisionObject* pObject : collisionObjects)
    {
        if (!pObject->IsSelected())
            continue;
        PushUndo(pObject);
        pObject->Delete();
        Erase(m_vCollisionObjects, pObject);
        delete pObject;
    }

    // Forces: generators and nodes change their force groups with them.
    std::vector<CForceObject*> removedForces;
    for (CForceObject* pForce : m_vForces)
    {
        if (pForce->IsSelected())
        {
            PushUndo(pForce);
            removedForces.push_back(pForce);
        }
    }
    for (CForceObject* pForce : removedForces)
        Erase(m_vForces, pForce);
    if (!removedForces.empty())
    {
        for (CGenerator* pGenerator : m_vGenerators)
        {
            PushUndo(pGenerator);
            for (CNode* pNode : pGenerator->GetNodes())
                PushUndo(pNode);
        }
        for (CForceObject* pForce : removedForces)
        {
            pForce->Delete();
            delete pForce;
        }
        SyncForceGroups();
    }

    // Generators, except the Tree generator, with the links into and out of them.
    const std::vector<CGenerator*> generators = m_vGenerators;
    for (CGenerator* pGenerator : generators)
    {
        if (!pGenerator->IsSelected() || IsRootTemplate(pGenerator->GetTemplate()))
            continue;
        std::vector<CLink*> attached;
        for (CLink* pLink : m_vLinks)
        {
            if (pLink->GetSource() == pGenerator || pLink->GetTarget() == pGenerator)
                attached.push_back(pLink);
        }
        for (CLink* pLink : attached)
        {
            PushUndo(pLink);
            RemoveLink(pLink);
        }
        if (const CNode* pTemplate = pGenerator->GetTemplate())
        {
            bLeafPass = bLeafPass || pTemplate->NeedsLeafPass();
            if ((pTemplate->IsCageDependent() || pTemplate->IsCage()) && m_pRootNode != nullptr)
                m_pRootNode->MarkDirty();
        }
        PushUndo(pGenerator);
        RemoveGenerator(pGenerator);
    }

    if (bLeafPass)
        m_bLeafPassPending = true;
    m_bBatchesDirtyAll = true;
    // The property bar is emptied by the shell.
    if (pApp != nullptr)
    {
        pApp->RequestRecompute();
        pApp->RequestViewUpdate();
    }
}

// --- CNodeTreeModel --------------------------------------------------------------------------------

void CTreeModel::GetLinkTargetsFrom(const CNodeGenerator* pGenerator, std::vector<CNodeGenerator*>& targets) const
{
    for (CLink* pLink : m_vLinks)
    {
        CGenerator* pSource = pLink->GetSource();
        if (pSource != nullptr && static_cast<const CNodeGenerator*>(pSource) == pGenerator)
            targets.push_back(pLink->GetTarget());
    }
}

void CTreeModel::RequestCompute()
{
    m_bComputeRequested.store(true, std::memory_order_relaxed);
}

void CTreeModel::DeleteNode(CNode* pNode)
{
    if (pNode == m_pRootNode)
        m_pRootNode = nullptr;
    DeleteSubtree(pNode, true, true, false);
}

void CTreeModel::RemoveControlPoints(CNode* pNode, bool bAll)
{
    (void)pNode;
    (void)bAll;
}

void CTreeModel::AddEditedNode(CNode* pNode)
{
    if (pNode != nullptr)
        m_vEditedNodes.push_back(pNode);
}
