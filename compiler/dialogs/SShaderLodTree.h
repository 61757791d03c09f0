#pragma once

#include "tree/SCompilerMaterial.h"

#include <vector>

class CSettingsTree;

// One tree of the effect-LOD dialog: the dialog edits a copy of the tree's
// materials, which the caller takes back on OK.
struct SShaderLodTree
{
    CSettingsTree* m_pTree = nullptr;      // not owned
    // Whether each material's row is selected; sized by every selection change.
    std::vector<bool> m_vSelection;
    std::vector<SCompilerMaterial> m_vMaterials;
    // The tree's model is loaded; an unloaded tree lists nothing and gets
    // nothing back.
    bool m_bLoaded = false;
};
