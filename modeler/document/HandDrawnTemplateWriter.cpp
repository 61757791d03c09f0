/*
 * Builds each hand-drawn template from nothing and saves it through the document's own template
 * writer. The table kFiles pairs a file name with a node kind and a generator name, and
 * WriteTemplateFiles gets the table together with WriteOne, which makes one file from one entry.
 */
#include "document/HandDrawnTemplateWriter.h"

#include "document/TemplateFileSet.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"

namespace
{
struct TemplateFile
{
    const char* m_pFileName;
    CTreeModel::NodeTemplate m_eKind;
    const char* m_pGeneratorName;
};

const TemplateFile kFiles[] = {{"Branch.vtp", CTreeModel::kTemplateSpine, "Branches"},
                               {"Trunk.vtp", CTreeModel::kTemplateSpine, "Trunk"},
                               {"_SubD Branch.vtp", CTreeModel::kTemplateSubDiv, "SubD Branches"},
                               {"__SubD Trunk.vtp", CTreeModel::kTemplateSubDiv, "SubD Trunk"}};

// A fresh document holding one selected hand-drawn generator of the kind,
// saved as a template.
ZelFileResult WriteOne(const TemplateFile& file, const std::string& strPath)
{
    // Each file gets its own document, so nothing made for one template can reach the next.
    CTreeDocument document;
    CTreeModel& model = document.GetTreeModel();
    CGenerator* pGenerator = CreateGenerator(&model, model.GetNodeTemplates().Get(file.m_eKind));
    if (pGenerator == nullptr)
        return ZelFileResult::Failure(std::string());
    pGenerator->SetName(file.m_pGeneratorName);
    pGenerator->SetLevel(1);
    pGenerator->SetHandDrawn(true);
    // Clearing first makes the new generator the only selected one when the document is saved.
    model.GetEditTools().SelectAll(false);
    pGenerator->SetSelected(true);
    return document.SaveAsTemplate(strPath);
}
} // namespace

bool HandDrawnTemplateWriter::WriteAll(const std::string& strFolder, std::string& strError)
{
    return WriteTemplateFiles(strFolder, kFiles, WriteOne, strError);
}
