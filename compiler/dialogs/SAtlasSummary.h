#pragma once

#include "dialogs/SSummaryGroup.h"

#include <string>
#include <vector>

class CSettingsAtlas;
class CSettingsDocument;

// What a compile of one atlas reads and writes, as the summary dialog shows
// it: per tree its files and geometry sizes, the packed texture sets with the
// atlas files written, and the textures copied beside them. Computed once
// from the atlas, its trees and the document's settings.
struct SAtlasSummary
{
    // The three layers of the atlas's texture sets.
    enum EInput
    {
        INPUT_DIFFUSE,
        INPUT_NORMAL,
        INPUT_SPECULAR,
        INPUT_COUNT
    };

    // The output folder text every destination starts with: the document's
    // output directory ("<not set>" when empty) + "/" + the atlas name + "/".
    std::string m_strFolder;
    std::vector<SSummaryGroup> m_vTrees;                 // one per tree, in atlas order
    std::vector<std::string> m_avInputs[INPUT_COUNT];    // the set names, map order
    SSummaryGroup m_outputs;                             // the atlas files, one row per layer
    std::vector<SSummaryGroup> m_vCopied;                // one per tree, in atlas order

    // A tree whose model did not load has no LODs: it shows 0 LODs and empty
    // per-LOD values.
    static SAtlasSummary Build(const CSettingsAtlas& atlas, CSettingsDocument& document);
    // The file name's base: after its last '/' or '\', cut before its last '.'.
    static std::string FileBase(const std::string& strPath);
};
