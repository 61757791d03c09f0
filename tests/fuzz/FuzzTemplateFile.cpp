// Template files: CTreeDocument::LoadTemplate of a .vtp file written from the
// input bytes (plain or gzip-compressed XML) into a model with a selected
// generator below the tree generator. The first input byte picks the form
// of the load: bit 0 quiet (no parent chosen), bit 1 leaves the added
// generators unselected.
//
// The model is built once for the run (building one is most of the work of
// an input); what a load added is deleted again after it, and the model's
// version, selection and undo history are put back, so that every input
// meets the same model.

#include "FuzzHost.h"
#include "FuzzInput.h"
#include "ZelSysApp.h"
#include "document/TreeDocument.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "model/ObjectManager.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
class TemplateTarget
{
public:
    TemplateTarget()
    {
        CTreeModel& model = m_document.GetTreeModel();
        m_pTrunk = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        m_pTrunk->SetName("Trunk");
        m_pTrunk->SetLevel(1);
        CreateLink(&model, model.GetTreeGenerator(), m_pTrunk);
        m_nGenerators = model.GetGenerators().size();
        m_nLinks = model.GetLinks().size();
        m_nForces = model.GetForces().size();
        m_nCollisionObjects = model.GetCollisionObjects().size();
        m_fVersion = model.GetVersion();
    }

    CTreeDocument& Document() { return m_document; }

    // Selects the trunk alone, as the menu finds the model.
    void Prepare()
    {
        for (CGenerator* pGenerator : m_document.GetTreeModel().GetGenerators())
            pGenerator->SetSelected(pGenerator == m_pTrunk);
    }

    // Deletes the objects a load appended to the model's lists.
    void Restore()
    {
        CTreeModel& model = m_document.GetTreeModel();
        std::vector<ZelBase*> added;
        AppendAdded(model.GetLinks(), m_nLinks, added);
        AppendAdded(model.GetGenerators(), m_nGenerators, added);
        AppendAdded(model.GetForces(), m_nForces, added);
        AppendAdded(model.GetCollisionObjects(), m_nCollisionObjects, added);
        if (!added.empty())
            model.DeleteObjects(added, false);
        m_document.ClearUndoHistory(true, true);
        model.SetVersion(m_fVersion);
    }

private:
    template <typename T>
    static void AppendAdded(const std::vector<T*>& objects, size_t nKept, std::vector<ZelBase*>& added)
    {
        for (size_t i = std::min(nKept, objects.size()); i < objects.size(); ++i)
            added.push_back(objects[i]);
    }

    CTreeDocument m_document;
    CGenerator* m_pTrunk = nullptr;
    size_t m_nGenerators = 0;
    size_t m_nLinks = 0;
    size_t m_nForces = 0;
    size_t m_nCollisionObjects = 0;
    float m_fVersion = 0.0f;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    // The host first, so that it outlives the model at exit.
    FuzzHost& host = FuzzHost::Get();
    static TemplateTarget s_target;
    const std::string strPath = fuzz::WriteScratchFile("input.vtp", pData + 1, nSize - 1);
    CTreeDocument& document = s_target.Document();
    host.m_pDocument = &document;
    s_target.Prepare();
    document.LoadTemplate(strPath, (pData[0] & 1) != 0, (pData[0] & 2) != 0).Report(ZelSysApp::Instance());
    s_target.Restore();
    host.m_pDocument = nullptr;
    host.ClearRecords();
    return 0;
}
