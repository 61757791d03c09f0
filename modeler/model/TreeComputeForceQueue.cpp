// The queue of changed forces: forces edited while the view is navigated with
// degradation on wait until the navigation ends; the rest reach the
// generators at the next frame.

#include "model/TreeCompute.h"

#include "model/TreeModel.h"

#include "HostServices.h"
#include "generation/CGenerator.h"

void TreeCompute::QueueForceUpdate(CForceObject* pForce)
{
    if (pForce == nullptr)
        return;
    HostServices& host = m_model.GetHostServices();
    // Block force compute is always on for the model.
    if (m_sComputeState.m_bDegradationEnabled && host.IsNavigationInput(0))
        m_setDeferredForces.insert(pForce);
    else
        m_setPendingForces.insert(pForce);
    host.RequestViewUpdate();
}

void TreeCompute::ProcessPendingForces()
{
    HostServices& host = m_model.GetHostServices();
    if (m_sComputeState.m_bDegradationEnabled && !(host.IsNavigationInput(0)))
    {
        m_setPendingForces.insert(m_setDeferredForces.begin(), m_setDeferredForces.end());
        m_setDeferredForces.clear();
    }
    for (CGenerator* pGenerator : m_vGenerators)
    {
        for (CForceObject* pForce : m_setPendingForces)
            pGenerator->GetForceGroups().OnForceChanged(pForce);
    }
    m_setPendingForces.clear();
}
