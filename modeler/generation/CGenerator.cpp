/*
 * Builds a generator's property set from its template node and gives each property a starting
 * value, then answers queries about the result. Construction runs in fixed phases: the mode
 * property and the algorithms, the shared generation properties, the template's properties and
 * seeds, the fill plan, and last the values. Property pointers are stored as they are made, and a
 * refused name leaves null, so later steps test for null. Descriptors, properties and curve views
 * share the template index, while the order of creation follows a separate display order.
 * Randomize later redraws the seeds this setup made.
 */
#include "generation/CGenerator.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelMultiProperty.h"
#include "ZelPropertyNameSet.h"
#include "ZelPropertyType.h"
#include "HostServices.h"
#include "UnownedHostServices.h"
#include "generation/CGenAlgAbsoluteNumber.h"
#include "generation/CGenAlgAbsoluteSteps.h"
#include "generation/CGenAlgClassic.h"
#include "generation/CGenAlgProportional.h"
#include "generation/CGenAlgProportionalSteps.h"
#include "generation/CGenerationModel.h"
#include "generation/NewGeneratorSeeds.h"
#include "node/AddSplineProperty.h"
#include "node/CNode.h"

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{
// Compared exactly, including case, with the template's kind name to recognise the root generator.
const char* const kRootKindName = "Tree";
// The trailing colon belongs to the prefix, so a property named just "Generation:Collections" does
// not match.
const char* const kCollectionsPrefix = "Generation:Collections:";
// The flat curve at 1.0.
const int kFlatPreset = 1;
// "Simple leaf" in a geometry column.
const int32_t kSimpleLeafGeometry = -3;

// Saturating float to int, for clamp bounds stored as floats.
int BoundToInt(float fValue)
{
    // NaN is the one value that differs from itself. It gets 0 here because it would pass both
    // range tests below and converting it to int is undefined.
    if (fValue != fValue)
        return 0;
    // INT_MAX has no exact float: the cast rounds up to 2147483648, which no longer fits an int.
    // The test therefore needs >= so that this value saturates too, as FLT_MAX does.
    if (fValue >= static_cast<float>(INT_MAX))
        return INT_MAX;
    if (fValue <= static_cast<float>(INT_MIN))
        return INT_MIN;
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(fValue);
}

// Values for an option list in which each label stands for its own position: a count of 3 gives 0,
// 1, 2.
std::vector<int32_t> Indices(size_t nCount)
{
    std::vector<int32_t> values(nCount);
    for (size_t i = 0; i < nCount; ++i)
        values[i] = static_cast<int32_t>(i);
    return values;
}

// A display order is usable when it is a permutation of the template indices.
bool IsPermutation(const std::vector<int32_t>& order, size_t nCount)
{
    // With the length equal to the count, no index out of range and none repeated, every index
    // must occur exactly once, so no separate search for gaps is needed.
    if (order.size() != nCount)
        return false;
    std::vector<bool> seen(nCount, false);
    for (int32_t nIndex : order)
    {
        // The sign is tested before the cast, since a negative index would turn into a huge
        // size_t. For three entries, the order 0, 2, 2 fails at its last element because 2 was
        // already seen.
        if (nIndex < 0 || static_cast<size_t>(nIndex) >= nCount || seen[static_cast<size_t>(nIndex)])
            return false;
        seen[static_cast<size_t>(nIndex)] = true;
    }
    return true;
}
} // namespace

CGenerator::CGenerator(CGenerationModel* pModel, CNode* pTemplate) : m_pModel(pModel), m_pTemplate(pTemplate)
{
    // Decided once from the kind name; GiveStartingValues reads it later to choose how the size
    // scalar may vary.
    m_bIsRootGenerator = m_pTemplate != nullptr && std::strcmp(m_pTemplate->GetKindName(), kRootKindName) == 0;
    if (m_pTemplate != nullptr)
    {
        SetName(m_pTemplate->GetKindName());
        m_strTypeName = std::string(m_pTemplate->GetKindName()) + " Generator";
    }
    else
    {
        m_strTypeName = "Generator";
    }

    // New seeds and Randomize draw from the C library's generator.
    const uint32_t uiTime = NewGeneratorSeeds::Now();
    // The C library keeps one sequence for the whole process, so making a generator restarts it
    // for the Randomize calls of all generators. The same clock value also feeds the
    // NewGeneratorSeeds calls below.
    std::srand(uiTime);

    // Made before the other properties here, because the order of creation decides the place in
    // the property bar.
    m_ownProperties.m_pModeProperty = CreateUniqueProperty("Generation:Mode", ZEL_TYPE_INTEGER, true);
    if (m_ownProperties.m_pModeProperty != nullptr)
    {
        m_ownProperties.m_pModeProperty->SetOptions(
            {"Classic", "Proportional", "Proportional steps", "Absolute", "Absolute steps"}, Indices(kModeCount));
        // A value from a hand-edited file must still name one of the modes.
        m_ownProperties.m_pModeProperty->SetClamp(0, kModeCount - 1);
    }
    // Each slot is indexed by its Mode value, the same number the mode property stores, so
    // GetAlgorithm can look a mode up directly.
    m_apAlgorithms[ModeClassic] = std::make_unique<CGenAlgClassic>(this);
    m_apAlgorithms[ModeProportional] = std::make_unique<CGenAlgProportional>(this);
    m_apAlgorithms[ModeProportionalSteps] = std::make_unique<CGenAlgProportionalSteps>(this);
    m_apAlgorithms[ModeAbsolute] = std::make_unique<CGenAlgAbsoluteNumber>(this);
    m_apAlgorithms[ModeAbsoluteSteps] = std::make_unique<CGenAlgAbsoluteSteps>(this);
    // All the modes are bound, not just the active one, so each has its properties before
    // Configure visits them in a second pass below.
    for (auto& pAlgorithm : m_apAlgorithms)
        pAlgorithm->BindProperties();

    // The order matters. Names are first come, first served, so a template entry that repeats the
    // name of a generation property is refused and stays null. The fill plan comes last because it
    // is taken from the finished properties.
    CreateGenerationProperties();
    DeriveTemplateProperties();
    PlanFillSteps();

    if (m_ownProperties.m_pModeProperty != nullptr)
        m_ownProperties.m_pModeProperty->SetInt(ModeClassic);
    for (auto& pAlgorithm : m_apAlgorithms)
        pAlgorithm->Configure();

    if (m_ownProperties.m_pForcesSeedProperty != nullptr)
        m_ownProperties.m_pForcesSeedProperty->SetInt(NewGeneratorSeeds::ForcesSeed(uiTime));

    // Runs before GiveStartingValues, which afterwards replaces the size scalar's variance and
    // parent curve flags according to whether this is the root.
    ConfigureGenerationCurves();
    if (m_ownProperties.m_pDegradationStyleProperty != nullptr)
        m_ownProperties.m_pDegradationStyleProperty->SetInt(0);
    if (m_ownProperties.m_pAllowForcesProperty != nullptr)
        m_ownProperties.m_pAllowForcesProperty->SetBool(true);

    GiveStartingValues(uiTime);
}

// Defined here rather than in the header because destroying the unique_ptr array needs the
// complete CGenerationAlgorithm type, which the header only declares.
CGenerator::~CGenerator() = default;

// --- framework chain -------------------------------------------------------------------------

ZelGuid CGenerator::GetClassId() const
{
    // Without a template the result is a default-constructed identifier.
    return m_pTemplate != nullptr ? m_pTemplate->GetKindId() : ZelGuid();
}

const char* CGenerator::GetTypeName() const
{
    // The pointer refers to the generator's own string, so it must not outlive the generator.
    return m_strTypeName.c_str();
}

bool CGenerator::HasRandomizeButton(ZelProperty* pProperty) const
{
    // Must come first: a refused property is stored as null, and a null argument would otherwise
    // compare equal to it and be reported as a seed.
    if (pProperty == nullptr)
        return false;
    if (pProperty == m_ownProperties.m_pGenerationSeedProperty || pProperty == m_ownProperties.m_pForcesSeedProperty)
        return true;
    for (const GeneratorSeed& seed : m_vSeeds)
    {
        if (seed.m_pProperty == pProperty)
            return true;
    }
    return false;
}

// --- queries ---------------------------------------------------------------------------------

CNodeTreeModel* CGenerator::GetTreeModel() const
{
    return m_pModel;
}

HostServices& CGenerator::GetHostServices() const
{
    // Error messages can be printed even for a generator without a model, since there is always a
    // host to print to.
    if (m_pModel != nullptr)
        return m_pModel->GetHostServices();
    return UnownedHostServices();
}

bool CGenerator::AnyCollectionEnabled() const
{
    const size_t nPrefix = std::strlen(kCollectionsPrefix);
    for (ZelProperty* pProperty : GetPropertyList())
    {
        // The type is tested first so that GetBool is asked only of Boolean properties; other
        // types under the prefix are passed over.
        if (pProperty->GetType() == ZEL_TYPE_BOOLEAN &&
            std::strncmp(pProperty->GetName(), kCollectionsPrefix, nPrefix) == 0 && pProperty->GetBool())
            return true;
    }
    return false;
}

ZelProperty* CGenerator::GetProperty(unsigned nIndex) const
{
    if (nIndex >= m_vProperties.size())
    {
        ZelPrintf(&GetHostServices(), "<error>[INTERNAL ERROR]Property for index '%d' on generator '%s' not found.\n",
                  static_cast<int>(nIndex), GetName());
        return nullptr;
    }
    return m_vProperties[nIndex];
}

CGenerationAlgorithm* CGenerator::GetAlgorithm(int nMode) const
{
    // A mode outside 0..4 gives null. The returned algorithm stays owned by the generator.
    if (nMode < 0 || nMode >= kModeCount)
        return nullptr;
    return m_apAlgorithms[static_cast<size_t>(nMode)].get();
}

// One visible child settles the answer as false. Null targets are skipped, so a list with no
// children, or with nulls alone, counts as all hidden. Without a model the answer is false.
bool CGenerator::AreAllChildrenHidden() const
{
    if (m_pModel == nullptr)
        return false;
    std::vector<CNodeGenerator*> children;
    m_pModel->GetLinkTargetsFrom(this, children);
    for (CNodeGenerator* pChild : children)
    {
        if (pChild != nullptr && !pChild->AsDisplayObject()->IsHidden())
            return false;
    }
    return true;
}

// --- property creation -----------------------------------------------------------------------

bool CGenerator::IsPropertyNameTaken(const char* pName)
{
    // While DeriveTemplateProperties runs, its name set answers; before and after that the pointer
    // is null and the property list is searched.
    if (m_pDerivationNames != nullptr)
        return m_pDerivationNames->Contains(pName);
    return FindProperty(pName) != nullptr;
}

// Null is the normal answer to a duplicate name, not an error that gets printed, so callers check
// the result before they configure it.
ZelProperty* CGenerator::CreateUniqueProperty(const char* pName, uint32_t uiType, bool bPersistent)
{
    if (IsPropertyNameTaken(pName))
        return nullptr;
    return CreateProperty(pName, uiType, bPersistent);
}

CSplineProperty* CGenerator::CreateUniqueCurve(const char* pName)
{
    if (IsPropertyNameTaken(pName))
        return nullptr;
    return AddSplineProperty(this, pName);
}

void CGenerator::CreateGenerationProperties()
{
    struct Shared
    {
        // The address of the member that receives the property, so one loop can fill several
        // members of m_ownProperties.
        CSplineProperty** ppProperty;
        const char* pName;
        const char* pLabel;
        bool bBasic;
    };
    // Creation order is the property bar's order.
    const Shared curves[] = {
        {&m_ownProperties.m_pSizeScalarProperty, "Generation:Size scalar", "Generation:Shared:Size scalar", true},
        {&m_ownProperties.m_pFirstProperty, "Generation:First", "Generation:Shared:First", true},
        {&m_ownProperties.m_pLastProperty, "Generation:Last", "Generation:Shared:Last", true},
        {&m_ownProperties.m_pSinkProperty, "Generation:Sink", "Generation:Shared:Sink", false},
    };
    for (const Shared& shared : curves)
    {
        *shared.ppProperty = CreateUniqueCurve(shared.pName);
        if (*shared.ppProperty != nullptr)
        {
            (*shared.ppProperty)->SetLabel(shared.pLabel);
            (*shared.ppProperty)->SetBasic(shared.bBasic);
        }
    }

    m_ownProperties.m_pDegradationStyleProperty =
        CreateUniqueProperty("Generation:Degradation style", ZEL_TYPE_INTEGER, true);
    if (m_ownProperties.m_pDegradationStyleProperty != nullptr)
    {
        // The stored values are 0 for Default, 1 for Never and 2 for Always; the constructor
        // starts with 0.
        m_ownProperties.m_pDegradationStyleProperty->SetOptions({"Default", "Never", "Always"}, Indices(3));
        m_ownProperties.m_pDegradationStyleProperty->SetLabel("Generation:Shared:Degradation style");
        m_ownProperties.m_pDegradationStyleProperty->SetBasic(false);
    }

    m_ownProperties.m_pPruningProperty = CreateUniqueCurve("Generation:Pruning");
    if (m_ownProperties.m_pPruningProperty != nullptr)
    {
        m_ownProperties.m_pPruningProperty->SetLabel("Generation:Shared:Pruning");
        m_ownProperties.m_pPruningProperty->SetBasic(false);
    }

    // A list property does not go through CreateUniqueProperty, so the name test is made here. If
    // the name is taken, the member keeps its initial value and the next test decides whether to
    // configure it.
    if (FindProperty("Generation:Masks") == nullptr)
        m_ownProperties.m_pMasksProperty = CreateListProperty("Generation:Masks", ZEL_TYPE_INTEGER, true);
    if (m_ownProperties.m_pMasksProperty != nullptr)
        m_ownProperties.m_pMasksProperty->SetBasic(false);

    m_ownProperties.m_pAllowForcesProperty = CreateUniqueProperty("Forces:Allow forces", ZEL_TYPE_BOOLEAN, true);
}

void CGenerator::PrintNoTemplate() const
{
    ZelPrintf(&GetHostServices(),
              "<error>[INTERNAL ERROR - '%s']No template node, computing for this generator disabled.\n", GetName());
}

// Makes the template's properties in display order but stores them by template index. An early
// return leaves m_vProperties unassigned, which CountsMatch later compares with the number of
// descriptors.
void CGenerator::DeriveTemplateProperties()
{
    if (m_pTemplate == nullptr)
    {
        PrintNoTemplate();
        return;
    }
    const std::vector<std::string>& seedNames = m_pTemplate->GetSeedNames();
    m_vDescriptors = m_pTemplate->GetPropertyTemplate();
    // Recorded before the order is checked. When the order is refused, this count stays above zero
    // for a non-empty template while the property list remains empty, so CountsMatch fails and no
    // descriptor values are given.
    m_uiNumDescriptors = static_cast<uint32_t>(m_vDescriptors.size());
    const std::vector<int32_t>& order = m_pTemplate->GetPropertyOrder();
    // The seed slots must exist before CreateSeedGroup runs, because it fills them by index and
    // stops at the end of this vector.
    m_vSeeds.assign(seedNames.size(), GeneratorSeed());
    m_uiNumSeeds = static_cast<uint32_t>(m_vSeeds.size());
    // The order indexes the template; one that is not a permutation of it
    // would leave properties out or make one twice.
    if (!IsPermutation(order, m_vDescriptors.size()))
    {
        ZelPrintf(&GetHostServices(),
                  "<error>[INTERNAL ERROR - %s]Property order vector does not match property record vector - no "
                  "properties added.\n",
                  GetName());
        return;
    }

    // Sized up front because the slots are filled out of sequence: with the order 2, 0, 1 the
    // first property made goes into slot 2. A slot whose property is refused stays null.
    m_vProperties.assign(m_vDescriptors.size(), nullptr);
    // Each property made asks whether its name is taken: a set of the
    // list's names keeps that from scanning the whole list every time.
    ZelPropertyNameSet names(GetPropertyList());
    m_pDerivationNames = &names;
    // The set lives on this frame: no later question may reach it, whatever
    // way the derivation ends.
    struct ForgetNames
    {
        // A reference to the member itself, so the destructor clears the generator's pointer and
        // not a copy of it.
        ZelPropertyNameSet*& m_pNames;
        ~ForgetNames() { m_pNames = nullptr; }
    } forget{m_pDerivationNames};
    const int nSeedPosition = m_pTemplate->GetKindTraits().m_nSeedInsertPosition;
    bool bSeedsMade = false;
    bool bFirstGroupMet = false;
    for (size_t nPosition = 0; nPosition < order.size(); ++nPosition)
    {
        // The seeds go in just before the template property at this display position; 0 puts them
        // ahead of all of them. A position outside the order never matches, and the seeds are then
        // made after the loop.
        if (!bSeedsMade && static_cast<int>(nPosition) == nSeedPosition)
        {
            CreateSeedGroup(false);
            bSeedsMade = true;
        }
        const size_t nIndex = static_cast<size_t>(order[nPosition]);
        const PropertyTemplateRecord& descriptor = m_vDescriptors[nIndex];
        m_vProperties[nIndex] = CreateDerivedProperty(descriptor, nIndex);
        // First means first in display order, though the index remembered is the template index.
        // The curve test mirrors CreateDerivedProperty, where a curve descriptor is made as a
        // curve even if it is also flagged as a material group.
        if (descriptor.m_bMaterialGroup && !descriptor.IsCurve() && !bFirstGroupMet)
        {
            m_materialRows.SetFirstMaterialGroup(static_cast<int>(nIndex));
            bFirstGroupMet = true;
        }
    }
    if (!bSeedsMade)
        CreateSeedGroup(true);
    // Parallel to m_vProperties. Entries that are not curves stay null, and so does a refused
    // curve, since casting a null pointer gives null.
    m_vCurves.assign(m_vProperties.size(), nullptr);
    m_vStreamDraws.clear();
    for (size_t i = 0; i < m_vProperties.size(); ++i)
    {
        if (m_vDescriptors[i].IsCurve())
            m_vCurves[i] = dynamic_cast<CSplineProperty*>(m_vProperties[i]);
    }
}

// The flag tells how the group was placed: false when it was inserted among the template's
// properties, true when it was appended after them.
void CGenerator::CreateSeedGroup(bool bBasic)
{
    auto makeSeed = [this, bBasic](const char* pName) {
        ZelProperty* pProperty = CreateUniqueProperty(pName, ZEL_TYPE_INTEGER, true);
        if (pProperty != nullptr)
            pProperty->SetBasic(bBasic);
        return pProperty;
    };
    m_ownProperties.m_pGenerationSeedProperty = makeSeed("Random Seeds:Generation");
    m_ownProperties.m_pForcesSeedProperty = makeSeed("Random Seeds:Forces");
    const std::vector<std::string>& seedNames = m_pTemplate->GetSeedNames();
    // Slot i belongs to the template's seed name i. A refused name keeps its slot with a null
    // property, so the numbering of the later seeds does not shift.
    for (size_t i = 0; i < seedNames.size() && i < m_vSeeds.size(); ++i)
        m_vSeeds[i].m_pProperty = makeSeed(seedNames[i].c_str());
    m_ownProperties.m_pRandomizeAllProperty =
        CreateUniqueProperty("Random Seeds:Randomize all", ZEL_TYPE_BOOLEAN, true);
}

// A curve takes precedence over a material group, and a material group over a plain property. The
// result is null when the name is taken; values and limits follow later in GiveDescriptorValue.
ZelProperty* CGenerator::CreateDerivedProperty(const PropertyTemplateRecord& descriptor, size_t nIndex)
{
    (void)nIndex;
    const char* pName = descriptor.m_strName.c_str();
    ZelProperty* pProperty = nullptr;
    if (descriptor.IsCurve())
    {
        CSplineProperty* pCurve = CreateUniqueCurve(pName);
        if (pCurve != nullptr)
        {
            pCurve->SetFlagsB(CSplineProperty::kNoVariance, !descriptor.m_bRandomVariance);
            // Negative levels are raised to 0 before the conversion, as -1 would become 4294967295
            // when unsigned.
            pCurve->SetParentLevel(static_cast<uint32_t>(descriptor.m_nParentLevel < 0 ? 0 : descriptor.m_nParentLevel));
        }
        // The mismatch is only reported: the curve is kept and the option names are ignored.
        if (!descriptor.m_vOptions.empty())
            ZelPrintf(&GetHostServices(),
                      "<error>Property '%s' in generator '%s' requested enumeration names for a spline property.\n",
                      pName, GetName());
        pProperty = pCurve;
    }
    else if (descriptor.m_bMaterialGroup)
    {
        std::vector<std::string> columns;
        std::vector<int32_t> types;
        // The column order of geometry if present, then material, then weight must stay the same
        // as the order of the defaults in GiveDescriptorValue, which are matched by position.
        if (descriptor.m_bGeometryColumn)
        {
            columns.push_back(":%d:Geometry");
            types.push_back(ZEL_TYPE_INTEGER);
        }
        columns.push_back(":%d:Material");
        types.push_back(ZEL_TYPE_INTEGER);
        columns.push_back(":%d:Weight");
        types.push_back(ZEL_TYPE_CURVE);
        // The multi-property is created directly, so the check for a duplicate name that
        // CreateUniqueProperty would do is made here.
        if (!IsPropertyNameTaken(pName))
            pProperty = CreateMultiProperty(pName, columns, types, true);
    }
    else
    {
        pProperty = CreateUniqueProperty(pName, descriptor.m_eType, true);
        if (!descriptor.m_vOptions.empty())
        {
            // An option is stored as its index, so only integer properties can carry the names;
            // for another type they are reported and dropped.
            if (descriptor.m_eType == ZEL_TYPE_INTEGER)
            {
                if (pProperty != nullptr)
                    pProperty->SetOptions(descriptor.m_vOptions, Indices(descriptor.m_vOptions.size()));
            }
            else
            {
                ZelPrintf(&GetHostServices(),
                          "<error>Property '%s' in generator '%s' requested enumeration names for a non-integer "
                          "property.\n",
                          pName, GetName());
            }
        }
    }
    if (pProperty != nullptr)
    {
        // Provisional: GiveDescriptorValue replaces this with the descriptor's own saved flag once
        // values are given.
        pProperty->SetPersistent(true);
        pProperty->SetBasic(!descriptor.m_bAdvanced);
    }
    return pProperty;
}

// --- starting values -------------------------------------------------------------------------

void CGenerator::ConfigureGenerationCurves()
{
    struct CurveSetup
    {
        CSplineProperty* pProperty;
        float fValue;
        bool bClampProfile;
        bool bRangeFromZero;
        float fCascade;
    };
    // First and Last start at 0 and 1. The size scalar and sink start at the neutral 1 and 0, and
    // they alone set a parent cascade.
    const CurveSetup setups[] = {
        {m_ownProperties.m_pFirstProperty, 0.0f, true, false, 0.0f},
        {m_ownProperties.m_pLastProperty, 1.0f, true, false, 0.0f},
        {m_ownProperties.m_pSizeScalarProperty, 1.0f, false, true, 1.0f},
        {m_ownProperties.m_pSinkProperty, 0.0f, false, false, 1.0f},
    };
    for (const CurveSetup& setup : setups)
    {
        CSplineProperty* pProperty = setup.pProperty;
        if (pProperty == nullptr)
            continue;
        pProperty->SetCurveValue(setup.fValue);
        pProperty->SetVariance(0.0f);
        // The variance flag is on although the amount was just set to 0, so the curve has a
        // variance that starts without effect.
        pProperty->SetFlagsA(CSplineProperty::kHasVariance | CSplineProperty::kHasParentCurve, true);
        pProperty->SetFlagsA(CSplineProperty::kHasProfileCurve | CSplineProperty::kClampParent, false);
        pProperty->SetFlagsA(CSplineProperty::kClampProfile, setup.bClampProfile);
        pProperty->SetFlagsB(CSplineProperty::kRounded, false);
        pProperty->EnableParentSpline()->SetPreset(kFlatPreset);
        if (setup.bRangeFromZero)
            pProperty->SetValueClamp(0.0f, FLT_MAX);
        // Zero in the table means that the cascade is not set and keeps whatever the property
        // started with.
        if (setup.fCascade != 0.0f)
            pProperty->SetParentCascade(setup.fCascade);
        pProperty->Changed();
    }

    if (m_ownProperties.m_pPruningProperty != nullptr)
    {
        // Curve only: the value keeps its default and is neither shown nor saved.
        m_ownProperties.m_pPruningProperty->SetFlagsA(
            CSplineProperty::kHasValue | CSplineProperty::kHasVariance | CSplineProperty::kHasProfileCurve |
                CSplineProperty::kClampParent | CSplineProperty::kClampProfile,
            false);
        m_ownProperties.m_pPruningProperty->SetFlagsA(CSplineProperty::kHasParentCurve, true);
        m_ownProperties.m_pPruningProperty->SetFlagsB(CSplineProperty::kParentAltColor, true);
        m_ownProperties.m_pPruningProperty->EnableParentSpline()->SetPreset(kFlatPreset);
        m_ownProperties.m_pPruningProperty->SetParentCascade(1.0f);
        m_ownProperties.m_pPruningProperty->Changed();
    }
}

// Compares lengths, not contents: a property refused for its name still occupies a null slot and
// does not disable the generator. A refused display order leaves the list empty and does.
bool CGenerator::CountsMatch() const
{
    if (m_vProperties.size() == m_uiNumDescriptors)
        return true;
    ZelPrintf(&GetHostServices(),
              "<error>[INTERNAL ERROR - '%s']Property records do not match derived properties, computing for this "
              "generator disabled.\n",
              GetName());
    return false;
}

// Seeds are set whether or not the counts match; descriptor values need the match because they
// index m_vProperties by template position.
void CGenerator::GiveStartingValues(uint32_t uiTime)
{
    // One value per seed slot, used at the same index below even when some slots have no property.
    const std::vector<int32_t> seeds = NewGeneratorSeeds::TemplateSeeds(uiTime, m_vSeeds.size());
    for (size_t i = 0; i < m_vSeeds.size(); ++i)
    {
        if (m_vSeeds[i].m_pProperty != nullptr)
            m_vSeeds[i].m_pProperty->SetInt(seeds[i]);
    }
    if (m_ownProperties.m_pGenerationSeedProperty != nullptr)
        m_ownProperties.m_pGenerationSeedProperty->SetInt(NewGeneratorSeeds::GenerationSeed(uiTime));

    if (CountsMatch())
    {
        for (size_t i = 0; i < m_vDescriptors.size(); ++i)
            GiveDescriptorValue(m_vDescriptors[i], i);
    }

    if (m_ownProperties.m_pSizeScalarProperty != nullptr)
    {
        // The root's size scalar is a plain number; other generators vary it
        // along the parent.
        const bool bVaries = !m_bIsRootGenerator;
        // Both flags follow the one condition: on for ordinary generators, off for the root,
        // overriding what ConfigureGenerationCurves turned on.
        m_ownProperties.m_pSizeScalarProperty->SetFlagsA(
            CSplineProperty::kHasVariance | CSplineProperty::kHasParentCurve, bVaries);
        m_ownProperties.m_pSizeScalarProperty->SetFlagsA(CSplineProperty::kHasProfileCurve, false);
        m_ownProperties.m_pSizeScalarProperty->Changed();
    }
}

// Handles the three kinds that CreateDerivedProperty makes, in the same precedence. The index must
// lie within m_vProperties, which the caller ensures through CountsMatch.
void CGenerator::GiveDescriptorValue(const PropertyTemplateRecord& descriptor, size_t nIndex)
{
    ZelProperty* pProperty = m_vProperties[nIndex];
    if (pProperty == nullptr)
        return;
    // Placed ahead of the branches so that it applies to curves, groups and plain properties
    // alike.
    pProperty->SetPersistent(descriptor.m_bSaved);

    if (descriptor.IsCurve())
    {
        CSplineProperty* pCurve = dynamic_cast<CSplineProperty*>(pProperty);
        if (pCurve == nullptr)
            return;
        pCurve->SetCurveValue(descriptor.m_vDefault.GetFloat());
        pCurve->SetVariance(descriptor.m_vVariance.GetFloat());
        pCurve->SetFlagsA(CSplineProperty::kHasParentCurve, descriptor.m_bParentCurve);
        // The preset is applied only when the descriptor asks for a parent curve; the profile
        // curve below follows the same pattern but is created in either case.
        if (descriptor.m_bParentCurve)
            pCurve->EnableParentSpline()->SetPreset(descriptor.m_nParentCurvePreset);
        pCurve->SetFlagsA(CSplineProperty::kHasProfileCurve, descriptor.m_bProfileCurve);
        if (descriptor.m_bProfileCurve)
            pCurve->EnableProfileSpline()->SetPreset(descriptor.m_nProfileCurvePreset);
        pCurve->SetFlagsA(CSplineProperty::kProfileIsDistribution, descriptor.m_bDistributionCurve);
        pCurve->SetFlagsA(CSplineProperty::kHasVariance, descriptor.m_bRandomVariance);
        pCurve->SetFlagsA(CSplineProperty::kHasValue, descriptor.m_bHasValue);
        pCurve->SetFlagsA(CSplineProperty::kClampParent, descriptor.m_bClampParentCurve);
        pCurve->SetFlagsA(CSplineProperty::kClampProfile, descriptor.m_bClampProfileCurve);
        pCurve->SetParentCascade(descriptor.m_fParentCascade);
        pCurve->SetValueClamp(descriptor.m_fMin, descriptor.m_fMax);
        // Integer curves are held as floats like the others; this flag marks them as rounded.
        pCurve->SetFlagsB(CSplineProperty::kRounded, descriptor.m_eType == ZEL_TYPE_INTEGER);
        // Nodes receive the profile curve with every value; making it here
        // keeps the parallel fillings from creating it concurrently.
        pCurve->EnableProfileSpline();
        pCurve->Changed();
        return;
    }

    if (descriptor.m_bMaterialGroup)
    {
        ZelMultiProperty* pGroup = dynamic_cast<ZelMultiProperty*>(pProperty);
        if (pGroup == nullptr)
        {
            ZelPrintf(&GetHostServices(),
                      "<error>[INTERNAL ERROR - '%s'] property index %d should be a multiproperty but isn't.\n",
                      GetName(), static_cast<int>(nIndex));
            return;
        }
        std::vector<ZelVariant> defaults;
        // For a simple leaf with a geometry column the defaults become -3, 0, 1.0. Without that
        // column they are just 0 and 1.0, which keeps material and weight aligned with their
        // columns.
        if (descriptor.m_bGeometryColumn)
            defaults.push_back(ZelVariant::FromInt(descriptor.m_bSimpleLeafGeometry ? kSimpleLeafGeometry : 0));
        defaults.push_back(ZelVariant::FromInt(0));
        defaults.push_back(ZelVariant::FromFloat(1.0f));
        // Set before a row is added, so the defaults are already in place when the first row is
        // made.
        pGroup->SetDefaultValues(defaults);
        // A file being read brings its own rows.
        HostServices& host = GetHostServices();
        if (!host.IsActiveViewBusy())
            pGroup->AddRow();
        return;
    }

    pProperty->SetValue(descriptor.m_vDefault);
    // Asset references, properties that refresh the panel and those with options keep their
    // default without a clamp, so the descriptor's minimum and maximum are not applied to them.
    const bool bListed = descriptor.m_bMaterialReference || descriptor.m_bDisplacementReference ||
                         descriptor.m_bRefreshPanel || !descriptor.m_vOptions.empty();
    if (bListed)
        return;
    // The descriptor stores its limits as floats; BoundToInt turns an open limit such as FLT_MAX
    // into INT_MAX instead of an undefined conversion.
    if (descriptor.m_eType == ZEL_TYPE_INTEGER)
        pProperty->SetClamp(BoundToInt(descriptor.m_fMin), BoundToInt(descriptor.m_fMax));
    else if (descriptor.m_eType == ZEL_TYPE_REAL)
        pProperty->SetClamp(descriptor.m_fMin, descriptor.m_fMax);
}

// --- seeds -------------------------------------------------------------------------------------

void CGenerator::Randomize()
{
    // Recorded before any seed changes, so the undo step is taken while the old values are still
    // in place.
    GetHostServices().PushUndo(this, "randomize", false);
    // A hand-drawn generator's nodes are placed by hand: a new generation seed
    // would only discard them.
    if (!m_bHandDrawn && m_ownProperties.m_pGenerationSeedProperty != nullptr)
        m_ownProperties.m_pGenerationSeedProperty->SetInt(std::rand());
    // The forces seed and the template's seeds are redrawn for hand-drawn generators too.
    // std::rand returns 0 to RAND_MAX, so these seeds are never negative.
    if (m_ownProperties.m_pForcesSeedProperty != nullptr)
        m_ownProperties.m_pForcesSeedProperty->SetInt(std::rand());
    for (GeneratorSeed& seed : m_vSeeds)
    {
        if (seed.m_pProperty != nullptr)
            seed.m_pProperty->SetInt(std::rand());
    }
    // Called once after the whole set of seeds has changed, not after each one.
    UpdateProperties();
}

void CGenerator::BindIcon()
{
    if (m_pTemplate == nullptr)
    {
        PrintNoTemplate();
        return;
    }
    // The template receives the properties in template order, with null in the slots where
    // creation was refused.
    m_pTemplate->GetDrawing().BindIconTexture(m_vProperties, this);
}
