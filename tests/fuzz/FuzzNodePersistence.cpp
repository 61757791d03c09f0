// A node's persistence block ("Extra": flags and the hand-drawn record), read
// into a node of a "Spine" generator as the model file reader does, then
// written back and read again.

#include "FuzzHost.h"
#include "FuzzInput.h"
#include "ZelMasterXMLInterface.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/CNode.h"
#include "nodes/start/StartNode.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzHost& host = FuzzHost::Get();
    {
        ZelMasterXMLInterface xml;
        if (fuzz::LoadXmlText(xml, pData, nSize))
        {
            CTreeModel model;
            CGenerator* pGenerator = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
            CNode* pNode = pGenerator->CreateNode();
            pNode->m_pGenerator = pGenerator;
            pGenerator->AddNode(pNode);
            model.GetRootNode()->AddChild(pNode, true);

            xml.SetBookmark();
            pNode->ReadXml(xml);
            xml.ReturnToBookmark();

            ZelMasterXMLInterface written;
            written.New("Extra");
            pNode->WriteXml(written);
            written.ToTop();
            pNode->ReadXml(written);
        }
    }
    host.ClearRecords();
    return 0;
}
