/*
 * Builds each simplify template from scratch in a temporary document and saves it. A small table
 * pairs the file names with their settings, and WriteTemplateFiles receives it together with the
 * function that writes one entry. Any property that cannot be set ends that entry with a failure
 * before anything is saved.
 */
#include "imagetools/SimplifiedTemplateWriter.h"

#include "ZelProperty.h"
#include "document/TemplateFileSet.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "imagetools/SimplifiedGenerator.h"
#include "model/ObjectManager.h"

const char* const SimplifiedTemplateWriter::kFronds = "SimplifiedFronds.vtp";
const char* const SimplifiedTemplateWriter::kFrondMeshes = "SimplifiedFrondMeshes.vtp";
const char* const SimplifiedTemplateWriter::kFrondMeshesFolded = "SimplifiedFrondMeshesFolded.vtp";

namespace
{
struct TemplateFile
{
    const char* m_pFileName;
    bool m_bMeshes;
    // Height of the frond's cross-section: 0 keeps the cards flat, a raised
    // centre folds the meshes along their centre line.
    float m_fFoldHeight;
};

// False covers a missing property as well as a refused value, so a renamed property stops the
// template instead of passing unnoticed.
bool SetToggle(CGenerator& generator, const char* pName, bool bOn)
{
    ZelProperty* pProperty = generator.FindProperty(pName);
    return pProperty != nullptr && pProperty->SetBool(bOn);
}

// A fresh document holding one selected frond generator, saved as a template.
ZelFileResult WriteOne(const TemplateFile& file, const std::string& strPath)
{
    // The document is local to the call, so no generator or setting carries over from one template
    // to the next.
    CTreeDocument document;
    CTreeModel& model = document.GetTreeModel();
    CGenerator* pGenerator = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    if (pGenerator == nullptr)
        return ZelFileResult::Failure(std::string());
    pGenerator->SetName(file.m_bMeshes ? "Simplified Frond Meshes" : "Simplified Fronds");
    pGenerator->SetLevel(1);
    // Cards only: no branch or cap under the images.
    if (!SetToggle(*pGenerator, "Geometry Types:Frond", true) || !SetToggle(*pGenerator, "Geometry Types:Branch", false) ||
        !SetToggle(*pGenerator, "Geometry Types:Cap", false))
        return ZelFileResult::Failure(std::string());
    // The values are set even when they are 0, so the result does not depend on the spine
    // template's own defaults.
    if (!SetGeneratorCurveValue(*pGenerator, "Frond:Shape:Height", file.m_fFoldHeight) ||
        !SetGeneratorCurveValue(*pGenerator, "Frond:Roll", 0.0f))
        return ZelFileResult::Failure(std::string());
    if (file.m_bMeshes && !SetGeneratorCurveValue(*pGenerator, "Frond:Mesh:Normal bias", 1.0f))
        return ZelFileResult::Failure(std::string());
    // The selection is reduced to this generator before the save.
    model.GetEditTools().SelectAll(false);
    pGenerator->SetSelected(true);
    return document.SaveAsTemplate(strPath);
}
} // namespace

bool SimplifiedTemplateWriter::WriteAll(const std::string& strFolder, std::string& strError)
{
    // Only the last entry has a raised centre, 0.25; the flag selects the generator's name and the
    // normal bias.
    const TemplateFile kFiles[] = {{kFronds, false, 0.0f}, {kFrondMeshes, true, 0.0f}, {kFrondMeshesFolded, true, 0.25f}};
    return WriteTemplateFiles(strFolder, kFiles, WriteOne, strError);
}
