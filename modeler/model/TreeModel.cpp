/*
 * Builds a tree model that starts with one generator and its root node, takes it apart again, and
 * passes drawing, material, hover and resource calls on to member helpers. The constructor's order
 * matters, because the first generator is made from a node template. m_pRootNode is the shared
 * anchor: CreateTreeGenerator sets it, AdoptRootNode accepts a node only if it is free or already
 * that node, and DeleteNode frees it. The append methods put objects into the model's lists at
 * most once.
 */
#include "model/TreeModel.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelLight.h"
#include "model/CAxis.h"
#include "HostServices.h"
#include "UnownedHostServices.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "model/FrameView.h"
#include "model/FrameViewSource.h"
#include "ZelDisplaySystem.h"
#include "model/ObjectManager.h"
#include "node/DeleteSubtree.h"
#include "model/PlaceholderNode.h"
#include "model/RenderModeFlags.h"
#include "model/SimpleLeafMesh.h"
#include "nodes/start/StartNode.h"
#include "wind/CFan.h"

#include <algorithm>

namespace
{
const int kGrowthPreset = 3;
const int kSeasonPreset = 11;

template <typename T>
bool Contains(const std::vector<T*>& list, const void* pObject)
{
    return std::find(list.begin(), list.end(), pObject) != list.end();
}
} // namespace

CTreeModel::CTreeModel()
{
    SetName("Tree Model");

    m_pGrowthCurve = std::make_unique<CSplineProperty>("Growth", this);
    m_pGrowthCurve->Changed();
    // Without a spline the property simply stays without a preset.
    if (ZelBezierSpline* pCurve = m_pGrowthCurve->EnableProfileSpline())
        pCurve->SetPreset(kGrowthPreset);
    m_pSeasonCurve = std::make_unique<CSplineProperty>("Season", this);
    m_pSeasonCurve->Changed();
    if (ZelBezierSpline* pCurve = m_pSeasonCurve->EnableProfileSpline())
        pCurve->SetPreset(kSeasonPreset);

    m_sSimpleLeaf = MakeSimpleLeafMesh();
    // Must precede CreateTreeGenerator, which asks for the tree template.
    m_nodeTemplates.Create();
    CreateTreeGenerator();
    // The light, fan and axis are raw pointers owned here; the destructor deletes them.
    m_pLight = new ZelLight();
    m_pFan = new CFan(&m_adapter);
    m_pAxis = new CAxis(this);
}

HostServices& CTreeModel::GetHostServices() const
{
    // Callers always get a usable reference: with no host set, the shared fallback answers, so
    // none of them needs a null check.
    if (m_pHostServices != nullptr)
        return *m_pHostServices;
    return UnownedHostServices();
}

CTreeModel::~CTreeModel()
{
    delete m_pLight;
    // Nulled so that anything reached from Clear below finds null instead of a dangling pointer.
    m_pLight = nullptr;
    delete m_pFan;
    m_pFan = nullptr;
    delete m_pAxis;
    m_pAxis = nullptr;
    // Runs in the destructor's body, while member objects such as the templates and edit tools
    // still exist.
    Clear(true, true);
    m_editTools.ReleaseEditingReferences();
}

void CTreeModel::CreateTreeGenerator()
{
    CGenerator* pGenerator = CreateGenerator(this, m_nodeTemplates.Get(kTemplateTree));
    // Without a generator the model is left with no root node and no compute is requested.
    if (pGenerator == nullptr)
        return;
    pGenerator->SetLevel(0);
    m_pRootNode = new CStartNode();
    m_pRootNode->SetName("Tree");
    AddChild(m_pRootNode, true);
    // The tie goes both ways: the node points to its generator, and the generator lists the node.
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
    const FrameViewSource* pSource = m_sceneDrawing.GetFrameViewSource();
    FrameView view;
    // A source that cannot describe the frame stops the drawing; with no source at all, drawing
    // goes on with a default view.
    if (pSource != nullptr && !pSource->GetFrameView(view))
        return;
    m_sceneDrawing.Draw(view);
}

void CTreeModel::OnHeldObjectDeleted(ZelBase* pObject)
{
    // Sees every deletion but acts only on the hovered object; the base class is told in either
    // case.
    m_hover.OnHeldObjectDeleted(pObject);
    ZelDisplayObject::OnHeldObjectDeleted(pObject);
}

void CTreeModel::DrawBounds(int nDetail, bool bCulled, RenderContext* pContext)
{
    (void)nDetail;
    (void)bCulled;
    (void)pContext;
}

void CTreeModel::BindMaterial(int nKind, int nMaterialId)
{
    // The shader manager is passed only while shaders are in use; otherwise the assets get null.
    m_assets.BindMaterial(nKind, nMaterialId, m_drawState.GetDrawFlags(),
                          m_batches.AreShadersInUse() ? &m_batches.GetShaderManager() : nullptr);
}

void CTreeModel::LoadDisplayResources()
{
    m_assets.LoadDisplayResources();
    m_batches.LoadShaders();
    // A state made now catches up with a clock that has long been running.
    HostServices& host = GetHostServices();
    m_compute.GetWindState().Prewarm(0.0f, static_cast<float>(host.GetTimeSeconds()), 0.2f);
}

// --- accessors and registration -----------------------------------------------------------------

bool CTreeModel::AdoptRootNode(CStartNode* pNode)
{
    // A second root is refused, while adopting the current one again succeeds.
    if (pNode == nullptr || (m_pRootNode != nullptr && m_pRootNode != pNode))
        return false;
    m_pRootNode = pNode;
    // A node that is already a child must not be added twice.
    if (!HasChild(pNode))
        AddChild(pNode, true);
    return true;
}

void CTreeModel::AppendGenerator(CGenerator* pGenerator)
{
    // Null and repeated objects are ignored silently, so callers may register again without harm.
    if (pGenerator != nullptr && !Contains(m_vGenerators, pGenerator))
        m_vGenerators.push_back(pGenerator);
}

void CTreeModel::AppendLink(CLink* pLink)
{
    // Appending keeps creation order, which TreeGraph's results follow.
    if (pLink != nullptr && !Contains(m_vLinks, pLink))
        m_vLinks.push_back(pLink);
}

void CTreeModel::AppendCollisionObject(CCollisionObject* pObject)
{
    // No name is given here; uniqueness is up to the caller.
    if (pObject != nullptr && !Contains(m_vCollisionObjects, pObject))
        m_vCollisionObjects.push_back(pObject);
}

// --- CNodeTreeModel --------------------------------------------------------------------------------

void CTreeModel::DeleteNode(CNode* pNode)
{
    // Cleared before the deletion, so the pointer never dangles and AdoptRootNode can take a new
    // root afterwards.
    if (pNode == m_pRootNode)
        m_pRootNode = nullptr;
    DeleteSubtree(pNode, true, true, false);
}
