// "Set them for me": which branch generators take part in branch wind, and
// the shape of their wind-weight curves, by the plant kind and the computed
// tree.

#include "wind/CFan.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "generation/CGenerator.h"
#include "node/CNode.h"
#include "node/NodeGeneratorRules.h"
#include "node/WindModel.h"
#include "wind/GeneratorWindWeight.h"
#include "wind/WindCurveShape.h"
#include "wind/WindWizardAnswers.h"

namespace
{
// A branch counts when it is longer than this share of its parent.
const float kVisibleLengthShare = 0.15f;

bool IsBranchGenerator(const CGenerator* pGenerator)
{
    return pGenerator != nullptr && pGenerator->GetTemplate() != nullptr &&
           pGenerator->GetTemplate()->GetKindTraits().m_bBranchGenerator;
}

bool HasLeaves(const CGenerator* pGenerator)
{
    return pGenerator != nullptr && pGenerator->GetTemplate() != nullptr &&
           pGenerator->GetTemplate()->GetGeneratorRules().HasWindShape(pGenerator->GetDerivedProperties());
}

bool HasLongNode(const CGenerator& generator)
{
    for (const CNode* pNode : generator.GetNodes())
    {
        const CNode* pParent = pNode != nullptr ? pNode->GetParentNode() : nullptr;
        const float fParentLength = pParent != nullptr ? pParent->GetLength() : 0.0f;
        if (pNode != nullptr && pNode->GetLength() > kVisibleLengthShare * fParentLength)
            return true;
    }
    return false;
}

bool ReachesBelowGround(const CGenerator& generator)
{
    for (const CNode* pNode : generator.GetNodes())
    {
        if (pNode != nullptr && pNode->GetBounds().m_vMin.z < 0.0f)
            return true;
    }
    return false;
}

void ShapeWeight(CSplineProperty* pWeight, const WindCurveChoice& shape)
{
    if (pWeight == nullptr)
        return;
    shape.ApplyTo(*pWeight->EnableProfileSpline());
    // The nodes take the new curve at the next compute.
    pWeight->Changed();
}
} // namespace

void CFan::SetGeneratorWindWeights(const WindWizardAnswers& answers)
{
    if (m_pModel == nullptr)
        return;
    const int nKind = answers.m_nPlantKind;
    const bool bPalm = nKind == WindWizardAnswers::kPalm;
    const bool bFern = nKind == WindWizardAnswers::kFern;
    // The wind-weight curves start from their defaults, so the result
    // depends on the answers and the tree alone.
    m_pModel->ResetWindWeights();
    const std::vector<CGenerator*>& generators = m_pModel->GetGenerators();
    for (CGenerator* pGenerator : generators)
    {
        if (!IsBranchGenerator(pGenerator))
            continue;
        std::vector<CGenerator*> ancestors;
        m_pModel->GetAncestorGenerators(pGenerator, ancestors);
        int d = 0;
        for (const CGenerator* pAncestor : ancestors)
            d += IsBranchGenerator(pAncestor) ? 1 : 0;

        CSplineProperty* pWeight = GeneratorWindWeight(*pGenerator);
        bool bOn = false;
        if (d == 0)
        {
            // A trunk sways on its own only when it is the whole plant.
            bOn = generators.size() == 2;
        }
        else
        {
            bOn = HasLongNode(*pGenerator);
            std::vector<CGenerator*> children;
            m_pModel->GetChildGenerators(pGenerator, children);
            const bool bKeepTip = d > 1 && bOn && children.empty();
            if (!bKeepTip)
            {
                bool bCarriesLeaves = false;
                for (const CGenerator* pChild : children)
                    bCarriesLeaves = bCarriesLeaves || HasLeaves(pChild);
                if (!bCarriesLeaves && !bPalm && !bFern)
                    bOn = false;
            }
            if (!bFern && bOn && ReachesBelowGround(*pGenerator))
                bOn = false;
            if ((bPalm || bFern) && d > 1 && children.empty())
                ShapeWeight(pWeight, WindCurveChoice::Preset(3));
            else if ((bPalm || bFern) && d == 1)
                ShapeWeight(pWeight, WindCurveChoice::Preset(5));
        }
        if (nKind == WindWizardAnswers::kGrass)
            ShapeWeight(pWeight, WindCurveChoice::Preset(5));
        else if (nKind == WindWizardAnswers::kShadeTree || nKind == WindWizardAnswers::kOrnamental)
            ShapeWeight(pWeight, WindCurveChoice::Shape(WindCurveShape::kBroadleafWindWeight));
        if (CNode* pTemplate = pGenerator->GetTemplate())
            pTemplate->GetGeneratorRules().SetGeneratorToggle(bOn, pGenerator->GetDerivedProperties());
    }
}
