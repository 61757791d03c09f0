// The model file: CTreeDocument::Load of a file written from the input bytes
// (plain or gzip-compressed XML), every object list and block included.

#include "FuzzHost.h"
#include "FuzzInput.h"
#include "ZelSysApp.h"
#include "document/TreeDocument.h"
#include "model/TreeCompute.h"
#include "model/TreeModel.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // One document for the whole run: a load replaces the whole model (a
    // refused file leaves it as it was), and building a document (its node
    // templates, drawing buffers and wind curves) costs more than reading a
    // small file. Kept to the end, so that the leak check sees it.
    static CTreeDocument* s_pDocument = new CTreeDocument();
    FuzzHost& host = FuzzHost::Get();
    const std::string strPath = fuzz::WriteScratchFile("input.vpm", pData, nSize);
    host.m_pDocument = s_pDocument;
    s_pDocument->Load(strPath).Report(ZelSysApp::Instance());
    // The forces a load queues reach the generators at the next frame, as in
    // the program; without it the queue keeps every load's forces.
    s_pDocument->GetTreeModel().GetCompute().ProcessPendingForces();
    host.m_pDocument = nullptr;
    host.ClearRecords();
    return 0;
}
