#include "document/TreeDocument.h"

#include "HostServices.h"

CTreeDocument::CTreeDocument(HostServices* pHostServices)
{
    m_cTreeModel.SetHostServices(pHostServices);
    // A compute ends the selection history of the document being edited.
    m_cTreeModel.GetCompute().SetComputeFinishedCallback([this]() {
        HostServices& host = GetHostServices();
        if (host.GetActiveDisplaySystem() == this)
            ClearSelectionHistory();
    });
}

CTreeDocument::~CTreeDocument()
{
    // The undo records (with their snapshots) go before anything they name;
    // the remaining members then go in reverse order of declaration, the
    // tree model last before the display-system base.
    m_vUndo.clear();
    m_vRedo.clear();
}

ZelGuid CTreeDocument::GetClassId() const
{
    return ZelGuid{{0x6A1F3C52u, 0x47B09D1Eu, 0x8C2E55A3u, 0x1D94B7F0u}};
}

const char* CTreeDocument::GetTypeName() const
{
    return "TreeDocument";
}

std::string CTreeDocument::GetUndoName() const
{
    return m_vUndo.empty() ? std::string() : m_vUndo.back().m_strName;
}

std::string CTreeDocument::GetRedoName() const
{
    return m_vRedo.empty() ? std::string() : m_vRedo.back().m_strName;
}
