// Node skin geometry from XML: the first input byte picks the full or the
// short form, the rest is the document whose root holds the skin element.

#include "FuzzHost.h"
#include "FuzzInput.h"
#include "HostServices.h"
#include "UnownedHostServices.h"
#include "ZelMasterXMLInterface.h"
#include "node/NodeSkin.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    FuzzHost& host = FuzzHost::Get();
    const bool bFull = (pData[0] & 1) != 0;
    ZelMasterXMLInterface xml;
    if (fuzz::LoadXmlText(xml, pData + 1, nSize - 1))
    {
        NodeSkin skin;
        if (skin.ReadXml(UnownedHostServices(), xml, "Branch", "Frond", bFull))
        {
            // Every index of a read skin names one of its vertices.
            const std::uint32_t uiVertices = skin.GetVertexCount();
            for (std::uint32_t i = 0; i < skin.GetIndexCount(); ++i)
            {
                if (skin.GetIndices()[i] >= uiVertices)
                    std::abort();
            }
            volatile float fSink = 0.0f;
            for (std::uint32_t i = 0; i < uiVertices; ++i)
                fSink = fSink + skin.GetVertices()[i].Floats()[0];
        }
    }
    host.ClearRecords();
    return 0;
}
