/*
 * Finds a generator's wind-weight curve by using the index in its template's kind traits to pick
 * from the derived properties.
 */
#include "wind/GeneratorWindWeight.h"

#include "CSplineProperty.h"
#include "generation/CGenerator.h"
#include "node/CNode.h"

CSplineProperty* GeneratorWindWeight(const CGenerator& generator)
{
    const CNode* pTemplate = generator.GetTemplate();
    // The template's wind-weight index (-1 for kinds without wind weights).
    const int nIndex = pTemplate != nullptr ? pTemplate->GetKindTraits().m_nWindGroup : -1;
    const std::vector<ZelProperty*>& properties = generator.GetDerivedProperties();
    // Checked before indexing; a property of another type gives null through the dynamic_cast.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= properties.size())
        return nullptr;
    return dynamic_cast<CSplineProperty*>(properties[static_cast<size_t>(nIndex)]);
}
