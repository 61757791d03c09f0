#pragma once

#include "ZelGuid.h"
#include "ZelMasterXMLInterface.h"

#include <memory>
#include <string>
#include <vector>

// An object an undo record names as created: its kind (the document's
// ObjectKind) and identity.
struct ObjectRef
{
    int m_nKind = 5;
    ZelGuid m_guid;
};

// One undo or redo step: its name, the objects it created and the state of
// the objects it changed. While the step is open the state is an XML
// document; closing the step compresses it.
struct SUndoRecord
{
    std::string m_strName;
    std::vector<ObjectRef> m_vCreated;
    std::unique_ptr<ZelMasterXMLInterface> m_pSnapshot;
    std::unique_ptr<unsigned char[]> m_pCompressed;
    int m_nCompressedSize = 0;
};
