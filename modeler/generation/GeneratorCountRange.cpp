/*
 * Asks the rules of a generator's template for the lowest and highest count and stores both, so
 * readers get the pair without running the rules again.
 */
#include "generation/GeneratorCountRange.h"

#include "generation/CGenerator.h"
#include "node/CNode.h"
#include "node/NodeGeneratorRules.h"

void GeneratorCountRange::UpdateCountRange(CGenerator& generator)
{
    CNode* pTemplate = generator.GetTemplate();
    // The last stored range stays; before the first update it is 0 to 0.
    if (pTemplate == nullptr)
        return;
    uint32_t uiMin = 0;
    uint32_t uiMax = 0;
    pTemplate->GetGeneratorRules().GetCountRange(generator.GetDerivedProperties(), &generator, uiMin, uiMax);
    m_uiMinCount = uiMin;
    m_uiMaxCount = uiMax;
}

void GeneratorCountRange::GetCountRange(unsigned& uiMin, unsigned& uiMax) const
{
    uiMin = m_uiMinCount;
    uiMax = m_uiMaxCount;
}
