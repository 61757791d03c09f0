// A force's properties, identity and naming, its asset links and its
// commands. Change handling and the listing rule are in
// CForceObjectRules.cpp, evaluation in CForceObjectEvaluation.cpp, the mesh
// data of the model file in CForceObjectXml.cpp.

#include "forces/CForceObject.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "HostServices.h"
#include "UnownedHostServices.h"
#include "assets/CAssets.h"
#include "forces/SyncCheckboxGroup.h"
#include "node/AddSplineProperty.h"
#include "node/ForceModel.h"

#include <atomic>
#include <cassert>
#include <cfloat>

namespace
{
// Goes to SyncCheckboxGroup with the mesh list, so the collection checkboxes have this path in
// front of their names.
const char* const kCollectionsPrefix = "Mesh:Collections:";
const int kFallingLinePreset = 4;

// The default colours of new forces, in turn over the whole program run.
std::atomic<unsigned> g_uiNextColor{0};
// RGBA rows, one per new force by a running counter modulo 4: the first four forces get rows 0 to
// 3 and the fifth starts again at row 0. A wrap of the unsigned counter does not break the cycle,
// since its range is a multiple of 4.
const float kCycleColors[4][4] = {
    {0.75f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.88f, 0.75f, 1.0f}, {0.75f, 1.0f, 0.75f, 1.0f}, {1.0f, 0.75f, 1.0f, 1.0f}};

// Indexed directly by the Kind value, so the order must follow the enum: "Mesh" sits at 6 here
// although the type property lists it last. A new kind needs its name here and a wider range test
// in GetForceTypeName.
const char* const kKindNames[9] = {"Direction", "Magnet", "Gnarl",  "Twist",       "Curl",
                                   "Planar",    "Mesh",   "Return", "Season light"};

// "None" 0 first, then the assets; a value no longer among them becomes 0.
void SetAssetOptions(ZelProperty* pProperty, const CForceObject::AssetList& assets)
{
    // A missing property is skipped, so nothing is offered or corrected for it.
    if (pProperty == nullptr)
        return;
    std::vector<std::string> names{"None"};
    std::vector<int32_t> values{0};
    // The value 0 counts as found from the start because "None" is always offered. With value 7
    // and assets 3 and 7 the choice stays; with assets 3 and 9 nothing matches and it falls back
    // to 0.
    bool bFound = pProperty->GetInt() == 0;
    for (const auto& asset : assets)
    {
        names.push_back(asset.first);
        values.push_back(asset.second);
        bFound = bFound || asset.second == pProperty->GetInt();
    }
    // The new options go in before the value is corrected, so the 0 written below is already one
    // of them. A choice that is still listed is not written again.
    pProperty->SetOptions(names, values);
    if (!bFound)
        pProperty->SetInt(0);
}
} // namespace

HostServices& CForceObject::GetHostServices() const
{
    if (m_pTreeModel != nullptr)
        return m_pTreeModel->GetHostServices();
    return UnownedHostServices();
}

// The properties must exist before UpdateProperties runs, since change handling works from them.
// The model is kept as a plain pointer and is not owned.
CForceObject::CForceObject(ForceModel* pTreeModel) : m_pTreeModel(pTreeModel)
{
    assert(m_pTreeModel && "m_pTreeModel");
    CreateForceProperties();
    // Derived values (falloff, caches, editable states) come up to date now;
    // the constructor's own property values queue nothing.
    UpdateProperties();
    // Set last: until then SetName asks the model for no refresh, so naming a half-built force
    // does not reach the generators.
    m_bConstructed = true;
}

CForceObject::~CForceObject()
{
    // The display lists go through the renderer; the skins, batches and
    // checkbox records go with their members.
    ReleaseDisplayLists();
    m_vLods.clear();
}

ZelGuid CForceObject::GetClassId() const
{
    return ZelGuid{{0x2D9CDDE9u, 0x4AE630E3u, 0x1502FD8Cu, 0xCA17F4D5u}};
}

const char* CForceObject::GetTypeName() const
{
    return "Force";
}

// --- properties ---------------------------------------------------------------------------------

ZelProperty* CForceObject::MakeProperty(const char* pName, uint32_t uiType, bool bBasic)
{
    // The basic flag is only ever cleared here; with bBasic true the property keeps what
    // CreateProperty gave it. A null result is passed on to the caller.
    ZelProperty* pProperty = CreateProperty(pName, uiType, true);
    if (pProperty != nullptr && !bBasic)
        pProperty->SetBasic(false);
    return pProperty;
}

// Fills m_props, which the other methods read by pointer. Options and clamps are set before the
// start value of the same property, so that value is written with its limits in place. The
// collection checkboxes are not made here, because they depend on the mesh list that SetMeshList
// brings.
void CForceObject::CreateForceProperties()
{
    m_props.m_pEnabled = MakeProperty("Force:Enabled", ZEL_TYPE_BOOLEAN, true);
    m_props.m_pEnabled->SetBool(true);
    m_props.m_pType = MakeProperty("Force:Type", ZEL_TYPE_INTEGER, true);
    // Listed with Mesh last; the values keep the kinds' numbers.
    m_props.m_pType->SetOptions(
        {"Direction", "Magnet", "Gnarl", "Twist", "Curl", "Planar", "Return", "Season light", "Mesh"},
        {0, 1, 2, 3, 4, 5, 7, 8, 6});
    m_props.m_pType->SetInt(kDirection);
    m_props.m_pStrength = MakeProperty("Force:Strength", ZEL_TYPE_REAL, true);
    m_props.m_pStrength->SetFloat(0.5);
    m_props.m_pColor = MakeProperty("Force:Color", ZEL_TYPE_COLOR, false);
    // The atomic add hands each caller its own number, so forces made at the same time on two
    // threads do not draw the same count. Count 5 gives row 1.
    const float* pColor = kCycleColors[g_uiNextColor.fetch_add(1) % 4];
    m_props.m_pColor->SetColorRgba(pColor[0], pColor[1], pColor[2], pColor[3]);
    m_props.m_pIndicatorScale = MakeProperty("Force:Indicator scale", ZEL_TYPE_REAL, false);
    m_props.m_pIndicatorScale->SetClamp(0.0f, FLT_MAX);
    m_props.m_pIndicatorScale->SetFloat(1.0);

    m_props.m_pIncludeInModel = MakeProperty("Mesh:Include in model", ZEL_TYPE_BOOLEAN, true);
    m_props.m_pMesh = MakeProperty("Mesh:Mesh", ZEL_TYPE_INTEGER, true);
    // Only "None" until SetMeshList supplies the assets; the material property below waits for
    // SetMaterialList in the same way.
    m_props.m_pMesh->SetOptions({"None"}, {0});
    m_props.m_pForceAction = MakeProperty("Mesh:Force action", ZEL_TYPE_INTEGER, true);
    m_props.m_pForceAction->SetOptions({"Avoid", "Attract", "None"}, {0, 1, 2});
    m_props.m_pForceAction->SetInt(kNoForceAction);
    m_props.m_pCollideAction = MakeProperty("Mesh:Collide action", ZEL_TYPE_INTEGER, true);
    m_props.m_pCollideAction->SetOptions({"None", "Obstruct", "Prune", "Stop"}, {0, 1, 2, 3});
    m_props.m_pKeepAction = MakeProperty("Mesh:Keep action", ZEL_TYPE_INTEGER, true);
    m_props.m_pKeepAction->SetOptions({"All", "Hits", "Misses"}, {0, 1, 2});
    m_props.m_pObstructionDistance = MakeProperty("Mesh:Obstruction distance", ZEL_TYPE_REAL, false);
    m_props.m_pMaxIterations = MakeProperty("Mesh:Max iterations", ZEL_TYPE_INTEGER, false);
    // The lower bound of 1 rules out an iteration count of zero or less.
    m_props.m_pMaxIterations->SetClamp(1, 1073741823);
    m_props.m_pMaxIterations->SetInt(30);
    m_props.m_pMaxAngle = MakeProperty("Mesh:Max angle", ZEL_TYPE_REAL, false);
    m_props.m_pMaxAngle->SetClamp(0.0f, 1.0f);
    m_props.m_pMaxAngle->SetFloat(0.5);
    m_props.m_pGiveUpAction = MakeProperty("Mesh:Give up action", ZEL_TYPE_INTEGER, false);
    // The stored values are not the list positions: the four entries store 0, 2, 3 and 4, so
    // "Stop", third in the list, is stored as 3. Code that reads this property must compare with
    // the enum.
    m_props.m_pGiveUpAction->SetOptions({"None", "Prune", "Stop", "Destroy"},
                                        {kGiveUpNone, kGiveUpPrune, kGiveUpStop, kGiveUpDestroy});
    m_props.m_pAmbientOccluder = MakeProperty("Mesh:Ambient occluder", ZEL_TYPE_BOOLEAN, false);

    m_props.m_pLevelOfDetail = AddSplineProperty(this, "Mesh:Level of detail");
    if (m_props.m_pLevelOfDetail != nullptr)
    {
        // Value, variance and parent curve are switched off, which leaves the profile curve as the
        // part to edit. It is the curve from which each level of detail gets its mesh LOD.
        m_props.m_pLevelOfDetail->SetFlagsA(
            CSplineProperty::kHasValue | CSplineProperty::kHasVariance | CSplineProperty::kHasParentCurve, false);
        m_props.m_pLevelOfDetail->SetFlagsA(CSplineProperty::kHasProfileCurve, true);
        m_props.m_pLevelOfDetail->SetFlagsB(CSplineProperty::kProfileAltColor, true);
        m_props.m_pLevelOfDetail->EnableProfileSpline()->SetPreset(kFallingLinePreset);
        m_props.m_pLevelOfDetail->SetBasic(false);
    }

    m_props.m_pMaterial = MakeProperty("Mesh:Material:Material", ZEL_TYPE_INTEGER, true);
    m_props.m_pMaterial->SetOptions({"None"}, {0});
    m_props.m_pMaterialColor = MakeProperty("Mesh:Material:Color", ZEL_TYPE_COLOR, true);
    m_props.m_pMaterialColor->SetColor(0xB28C7F7Fu);
    m_props.m_pAoOffset = MakeProperty("Mesh:Material:Ambient Occlusion:Offset", ZEL_TYPE_REAL, false);
    m_props.m_pAoOffset->SetFloat(0.3);
    m_props.m_pAoContrast = MakeProperty("Mesh:Material:Ambient Occlusion:Contrast", ZEL_TYPE_REAL, false);
    m_props.m_pAoContrast->SetClamp(0.0f, FLT_MAX);
    m_props.m_pAoContrast->SetFloat(1.0);
    m_props.m_pAoMin = MakeProperty("Mesh:Material:Ambient Occlusion:Min", ZEL_TYPE_REAL, false);
    m_props.m_pAoMin->SetClamp(0.0f, 1.0f);
    m_props.m_pAoMin->SetFloat(0.1);
    m_props.m_pAoMax = MakeProperty("Mesh:Material:Ambient Occlusion:Max", ZEL_TYPE_REAL, false);
    m_props.m_pAoMax->SetClamp(0.0f, 1.0f);
    m_props.m_pAoMax->SetFloat(1.0);
    m_props.m_pLightmapScale = MakeProperty("Mesh:Material:Lightmap:Scale", ZEL_TYPE_REAL, true);
    m_props.m_pLightmapScale->SetClamp(0.0f, FLT_MAX);
    m_props.m_pLightmapScale->SetFloat(1.0);

    m_props.m_pAttenuationType = MakeProperty("Attenuation:Type", ZEL_TYPE_INTEGER, true);
    m_props.m_pAttenuationType->SetOptions({"None", "Linear", "Quadratic", "Hard"}, {0, 1, 2, 3});
    m_props.m_pAttenuationDistance = MakeProperty("Attenuation:Distance", ZEL_TYPE_REAL, true);
    m_props.m_pAttenuationDistance->SetClamp(0.0f, FLT_MAX);
    m_props.m_pAttenuationDistance->SetFloat(15.0);
    m_props.m_pFalloffDistance = MakeProperty("Attenuation:Falloff distance", ZEL_TYPE_REAL, false);
    m_props.m_pFalloffDistance->SetClamp(0.0f, FLT_MAX);
    m_props.m_pFalloffDistance->SetFloat(5.0);
    m_props.m_pAttenuationIndicator = MakeProperty("Attenuation:Indicator", ZEL_TYPE_INTEGER, false);
    m_props.m_pAttenuationIndicator->SetOptions({"Selected", "Always", "Never"}, {0, 1, 2});

    CreateTransformProperties(true, true, true);
    for (TransformSlot eSlot : {TRANS_X, TRANS_Y, TRANS_Z, ROTATE_X, ROTATE_Y, ROTATE_Z, ROTATE_ANGLE, SCALE_X, SCALE_Y,
                                SCALE_Z, SCALE_UNIFORM})
    {
        // A slot for which no property exists is passed over.
        if (ZelProperty* pProperty = GetTransformProperty(eSlot))
            pProperty->SetBasic(false);
    }
}

// --- identity -----------------------------------------------------------------------------------

bool CForceObject::SetName(const char* pName)
{
    assert(m_pTreeModel && "m_pTreeModel");
    const std::string strWanted = pName != nullptr ? pName : "";
    // Null was turned into an empty name above. The model may answer with a different name than
    // the one wanted, and that answer is what gets stored; true is returned either way.
    const std::string strName = m_pTreeModel != nullptr ? m_pTreeModel->MakeUniqueName(strWanted, this) : strWanted;
    ZelDisplayObject::SetName(strName.c_str());
    if (m_bConstructed && m_pTreeModel != nullptr)
        m_pTreeModel->RequestObjectRefresh();
    return true;
}

void CForceObject::SetSelected(bool bSelected)
{
    // The base class records the selection first. Deselecting leaves the hidden state as it is, so
    // a force shown by being selected stays shown.
    ZelDisplayObject::SetSelected(bSelected);
    if (bSelected)
        SetHidden(false);
}

const char* CForceObject::GetForceTypeName(int nType)
{
    // Both ends are tested before the table is read, so -1 and 9 answer "Unknown" instead of
    // reading outside the nine names.
    return nType >= 0 && nType <= 8 ? kKindNames[nType] : "Unknown";
}

int CForceObject::GetForceType() const
{
    // Reads the property itself, whereas m_nCachedType, tested by SetMeshList and SetLodCount, is
    // a stored copy. Without the property the force counts as a direction force.
    return m_props.m_pType != nullptr ? m_props.m_pType->GetInt() : kDirection;
}

int CForceObject::GetMeshAssetId() const
{
    // A mesh force with "None" chosen answers 0, so 0 and -1 tell "no mesh yet" from "not a mesh
    // force".
    return GetForceType() == kMesh ? m_props.m_pMesh->GetInt() : -1;
}

bool CForceObject::IsIncludedInModel(bool bMaterialRequired) const
{
    // The kind is tested first, so the mesh settings of other kinds have no effect. An included
    // mesh force with material 0 passes when bMaterialRequired is false and fails when it is true.
    return GetForceType() == kMesh && m_props.m_pIncludeInModel->GetBool() && (!bMaterialRequired || MaterialId() > 0);
}

bool CForceObject::OccludesAmbientLight() const
{
    // No material is asked for: an included mesh without one still occludes.
    return IsIncludedInModel(false) || (GetForceType() == kMesh && m_props.m_pAmbientOccluder->GetBool());
}

int CForceObject::MaterialId() const
{
    return m_props.m_pMaterial->GetInt();
}

bool CForceObject::IncludeInBounds() const
{
    return GetForceType() == kMesh && m_props.m_pIncludeInModel->GetBool();
}

void CForceObject::DrawBounds(int nDetail, bool bCulled, RenderContext* pContext)
{
    (void)nDetail;
    (void)bCulled;
    (void)pContext;
}

// --- asset links --------------------------------------------------------------------------------

void CForceObject::SetMeshList(const AssetList& meshes)
{
    m_vMeshes = meshes;
    SetAssetOptions(m_props.m_pMesh, meshes);
    // These flags only note the work; drawing and the mesh rebuild do it later. The pieces and the
    // collision skin both come from the mesh asset, so a new list makes both due. Other kinds have
    // no mesh to rebuild.
    if (m_nCachedType == kMesh)
    {
        m_rebuild.m_bReloadIndicators = true;
        m_rebuild.m_bRebuildLodMeshes = true;
        m_rebuild.m_bComputeAfterRebuild = true;
        m_rebuild.m_bRebuildCollisionSkin = true;
    }
    // Runs for every kind, so the checkboxes already match the list if the force is turned into a
    // mesh force later.
    SyncCheckboxGroup(*this, m_vCollections, meshes, kCollectionsPrefix);
    if (GetHostServices().IsActiveViewBusy())
        UpdateProperties();
}

void CForceObject::SetMaterialList(const AssetList& materials)
{
    m_vMaterials = materials;
    SetAssetOptions(m_props.m_pMaterial, materials);
}

void CForceObject::ApplyDroppedMaterial(int nMaterialId)
{
    if (GetForceType() != kMesh)
        return;
    HostServices& host = GetHostServices();
    // Recorded before the first change, so one undo step brings back both the old material and the
    // old include switch.
    host.PushUndo(this, "dropped material", false);
    m_props.m_pMaterial->SetInt(nMaterialId);
    m_props.m_pIncludeInModel->SetBool(true);
    host.RefreshPropertyBar(false, false);
}

void CForceObject::ApplyDroppedMesh(int nMeshId)
{
    if (GetForceType() != kMesh)
        return;
    GetHostServices().PushUndo(this, "dropped mesh", false);
    m_props.m_pMesh->SetInt(nMeshId);
}

void CForceObject::ApplyDroppedColorSet(int nColorSetId)
{
    if (GetForceType() != kMesh || m_pTreeModel == nullptr)
        return;
    // Changes the material in the asset library, found by this force's material id; no property of
    // the force is written.
    m_pTreeModel->GetAssets().SetMaterialColorSet(MaterialId(), nColorSetId);
}

void CForceObject::CollectUsedMaterials(std::set<int>& materials, std::set<int>& meshes) const
{
    if (GetForceType() != kMesh)
        return;
    // Id 0 is "None" and names no asset, so it stays out of both sets.
    if (MaterialId() != 0)
        materials.insert(MaterialId());
    if (m_props.m_pMesh->GetInt() != 0)
        meshes.insert(m_props.m_pMesh->GetInt());
}

void CForceObject::CollectIncludedMaterial(std::set<int>& materials) const
{
    if (GetForceType() == kMesh && m_props.m_pIncludeInModel->GetBool())
        materials.insert(MaterialId());
}

void CForceObject::EnableCollection(int nMeshId)
{
    // The loop does not stop at the first match, so several records with the same mesh id are all
    // ticked; a record without a checkbox is skipped.
    for (const SCollectionCheckbox& checkbox : m_vCollections)
    {
        if (checkbox.m_nMeshId == nMeshId && checkbox.m_pCheckbox != nullptr)
            checkbox.m_pCheckbox->SetBool(true);
    }
}

bool CForceObject::AnyCollectionTicked() const
{
    for (const SCollectionCheckbox& checkbox : m_vCollections)
    {
        if (checkbox.m_pCheckbox != nullptr && checkbox.m_pCheckbox->GetBool())
            return true;
    }
    return false;
}

// --- commands -----------------------------------------------------------------------------------

void CForceObject::SetLodCount(int nCount, bool bEnabled)
{
    m_bLodEnabled = bEnabled;
    // A count of 4 is kept while enabled; 4 with the switch off, or 0 with it on, gives 1, so
    // there is at least one level.
    m_nLodCount = (bEnabled && nCount > 0) ? nCount : 1;
    // There is one piece per level, so a new count needs new pieces. The collision skin is not
    // flagged, because it is built from LOD 0 whatever the count.
    if (m_nCachedType == kMesh)
    {
        m_rebuild.m_bReloadIndicators = true;
        m_rebuild.m_bRebuildLodMeshes = true;
    }
    GetHostServices().RequestViewUpdate();
}

void CForceObject::SetAttractAndObstruct()
{
    m_props.m_pForceAction->SetInt(kAttract);
    // 1 is "Obstruct" in the option list of this property.
    m_props.m_pCollideAction->SetInt(1);
}

void CForceObject::SetIncludedOccluder()
{
    m_props.m_pIncludeInModel->SetBool(true);
    m_props.m_pAmbientOccluder->SetBool(true);
}

void CForceObject::ResetLightmapScale()
{
    m_props.m_pLightmapScale->SetFloat(1.0);
}

// With factor 2 the default distances 15 and 5 become 30 and 10, and a force at (1, 2, 3) moves to
// (2, 4, 6), so its reach keeps its proportion to the scene. The strength is not a length and
// stays.
void CForceObject::Scale(float fFactor)
{
    m_props.m_pFalloffDistance->SetFloat(m_props.m_pFalloffDistance->GetFloat() * fFactor);
    m_props.m_pAttenuationDistance->SetFloat(m_props.m_pAttenuationDistance->GetFloat() * fFactor);
    SetTranslation(GetTranslation() * fFactor);
    if (GetForceType() == kMesh)
    {
        // Only a mesh force has a size of its own in the scene; for the other kinds the scale
        // property is left alone.
        if (ZelProperty* pUniform = GetTransformProperty(SCALE_UNIFORM))
            pUniform->SetFloat(pUniform->GetFloat() * fFactor);
    }
}

void CForceObject::RequestModelCompute() const
{
    if (m_pTreeModel != nullptr)
        m_pTreeModel->RequestCompute();
}
