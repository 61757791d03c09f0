// Undo snapshots: a record holding the input as its compressed snapshot is
// undone, and its inverse redone, on a model with a generator below the
// tree generator. The first input byte picks the form: odd takes the rest
// as the compressed bytes themselves, even packs the rest (XML text) first.

#include "FuzzHost.h"
#include "FuzzInput.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
// A document that takes an undo record from outside.
class SnapshotDocument : public CTreeDocument
{
public:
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
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 0x7FFFFFF0u)
        return 0;
    FuzzHost& host = FuzzHost::Get();
    {
        SnapshotDocument document;
        host.m_pDocument = &document;
        CTreeModel& model = document.GetTreeModel();
        CGenerator* pGenerator = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pGenerator->SetName("Trunk");
        CreateLink(&model, model.GetTreeGenerator(), pGenerator);

        if ((pData[0] & 1) != 0)
            document.PushSnapshot(pData + 1, nSize - 1);
        else
        {
            const std::string strPacked = fuzz::PackXmlBuffer(pData + 1, nSize - 1);
            document.PushSnapshot(reinterpret_cast<const uint8_t*>(strPacked.data()), strPacked.size());
        }
        document.Undo();
        document.Redo();
        host.m_pDocument = nullptr;
    }
    host.ClearRecords();
    return 0;
}
