// Undo snapshots: a record holding the input as its compressed snapshot is
// undone, and its inverse redone, on a model with a generator below the
// tree generator. The first input byte picks the form: odd takes the rest
// as the compressed bytes themselves, even packs the rest (XML text) first.

#include "FuzzHost.h"
#include "FuzzInput.h"
#include "document/TreeDocument.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "model/ObjectManager.h"
#include "nodes/start/StartNode.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
// A document that takes an undo record from outside.
class SnapshotDocument : public CTreeDocument
{
public:
    SnapshotDocument()
    {
        CTreeModel& model = GetTreeModel();
        CGenerator* pGenerator = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pGenerator->SetName("Trunk");
        CreateLink(&model, model.GetTreeGenerator(), pGenerator);
        m_strShape = Shape();
    }

    void PushSnapshot(const uint8_t* pBytes, size_t nSize)
    {
        SUndoRecord record;
        record.m_strName = "fuzz";
        record.m_pCompressed.reset(new unsigned char[nSize + 1]);
        if (nSize > 0)
            std::memcpy(record.m_pCompressed.get(), pBytes, nSize);
        record.m_nCompressedSize = static_cast<int>(nSize);
        m_vUndo.push_back(std::move(record));
    }

    // Whether the model is back to what construction made: its objects by
    // kind and name, and the root node's children.
    bool HasItsFirstShape() const { return Shape() == m_strShape; }

private:
    std::string Shape() const
    {
        const CTreeModel& model = GetTreeModel();
        std::string strShape;
        for (const CGenerator* pGenerator : model.GetGenerators())
            strShape += std::string(pGenerator->GetName()) + "/";
        strShape += std::to_string(model.GetLinks().size()) + "/" + std::to_string(model.GetForces().size()) + "/" +
                    std::to_string(model.GetCollisionObjects().size());
        if (const CStartNode* pRoot = model.GetRootNode())
            strShape += "/" + std::to_string(pRoot->GetChildren().size());
        return strShape;
    }

    std::string m_strShape;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 0x7FFFFFF0u)
        return 0;
    // One document for the run: building it (node templates, drawing buffers,
    // wind curves) costs more than applying a small snapshot. Undo and redo
    // put the model back; should an input leave it changed, the next input
    // gets a new document, so that every input starts from the same model.
    // Kept to the end, so that the leak check sees it.
    static SnapshotDocument* s_pDocument = nullptr;
    FuzzHost& host = FuzzHost::Get();
    if (s_pDocument == nullptr)
        s_pDocument = new SnapshotDocument();
    SnapshotDocument& document = *s_pDocument;
    host.m_pDocument = &document;
    if ((pData[0] & 1) != 0)
        document.PushSnapshot(pData + 1, nSize - 1);
    else
    {
        const std::string strPacked = fuzz::PackXmlBuffer(pData + 1, nSize - 1);
        document.PushSnapshot(reinterpret_cast<const uint8_t*>(strPacked.data()), strPacked.size());
    }
    document.Undo();
    document.Redo();
    document.ClearUndoHistory(true, true);
    host.m_pDocument = nullptr;
    if (!document.HasItsFirstShape())
    {
        delete s_pDocument;
        s_pDocument = nullptr;
    }
    host.ClearRecords();
    return 0;
}
