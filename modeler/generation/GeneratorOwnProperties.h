#pragma once

class CSplineProperty;
class ZelMultiProperty;
class ZelProperty;

// The properties a generator makes for itself beside those derived from its
// template: the mode, the shared generation curves and options, the seeds
// and the force switch. Each is null where its creation was refused (the
// name was taken). The generator fills them in while it makes its
// properties; everyone else reads them (CGenerator::GetOwnProperties).
struct GeneratorOwnProperties
{
    ZelProperty* m_pModeProperty = nullptr;
    CSplineProperty* m_pFirstProperty = nullptr;
    CSplineProperty* m_pLastProperty = nullptr;
    CSplineProperty* m_pSizeScalarProperty = nullptr;
    CSplineProperty* m_pSinkProperty = nullptr;
    CSplineProperty* m_pPruningProperty = nullptr;
    ZelProperty* m_pGenerationSeedProperty = nullptr;
    ZelMultiProperty* m_pMasksProperty = nullptr;
    ZelProperty* m_pRandomizeAllProperty = nullptr;
    ZelProperty* m_pDegradationStyleProperty = nullptr;
    ZelProperty* m_pForcesSeedProperty = nullptr;
    ZelProperty* m_pAllowForcesProperty = nullptr;
};
