// Template files: CTreeDocument::LoadTemplate of a .vtp file written from the
// input bytes (plain or gzip-compressed XML) into a model with a selected
// generator below the tree generator. The first input byte picks the form
// of the load: bit 0 quiet (no parent chosen), bit 1 leaves the added
// generators unselected.

#include "FuzzHost.h"
#include "FuzzInput.h"
#include "ZelSysApp.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    FuzzHost& host = FuzzHost::Get();
    const std::string strPath = fuzz::WriteScratchFile("input.vtp", pData + 1, nSize - 1);
    {
        CTreeDocument document;
        host.m_pDocument = &document;
        CTreeModel& model = document.GetTreeModel();
        CGenerator* pGenerator = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pGenerator->SetName("Trunk");
        pGenerator->SetLevel(1);
        CreateLink(&model, model.GetTreeGenerator(), pGenerator);
        pGenerator->SetSelected(true);
        document.LoadTemplate(strPath, (pData[0] & 1) != 0, (pData[0] & 2) != 0).Report(ZelSysApp::Instance());
        host.m_pDocument = nullptr;
    }
    host.ClearRecords();
    return 0;
}
