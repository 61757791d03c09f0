#pragma once

// A saved model whose source generator the caller makes, and the simplify
// dialog open on it with the real shot view, shown, one entry per chosen
// node at the chosen Resolution index. What the simplify GL test and the
// simplify benchmark run OK on. The host's application folder is pointed at
// the scene's own folder, where the templates are written. New generators
// take their seeds from a fixed clock while the scene lives, so two scenes
// made at different seconds hold the same tree.

#include "../../../generation/FixedSeedClock.h"
#include "RecordingSysApp.h"

#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "imagetools/SimplifiedTemplateWriter.h"
#include "imagetools/ui/CSimplifyDialog.h"
#include "imagetools/ui/CSimplifyShotView.h"
#include "model/TreeModel.h"

#include <QComboBox>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SimplifyScene
{
public:
    using SourceMaker = std::function<CGenerator*(CTreeModel&)>;

    SimplifyScene(RecordingSysApp& app, const SourceMaker& fnMakeSource, const std::vector<int>& entryNodes,
                  int nResolutionIndex)
    {
        namespace fs = std::filesystem;
        if (!m_folder.isValid())
        {
            m_strError = "no temporary folder";
            return;
        }
        const fs::path root = fs::u8path(m_folder.path().toStdString());
        fs::create_directories(root / "bin");
        fs::create_directories(root / "app_data");
        fs::create_directories(root / "model");
        app.m_strAppDirectory = (root / "bin").string();
        if (!SimplifiedTemplateWriter::WriteAll((root / "app_data").string(), m_strError))
            return;

        CTreeModel& model = m_document.GetTreeModel();
        model.GetDrawState().SetUseShaders(false);
        m_pSource = fnMakeSource(model);
        model.GetCompute().Compute();
        if (m_pSource == nullptr || m_pSource->GetNodes().empty())
        {
            m_strError = "the source generator has no nodes";
            return;
        }
        if (!m_document.Save((root / "model" / "tree.vpm").string(), false))
        {
            m_strError = "the model could not be saved";
            return;
        }

        CSimplifyDialog::Hooks hooks;
        hooks.m_fnRunMessage = [this](QMessageBox& box) {
            m_vMessages.push_back(box.text().toStdString());
            return static_cast<int>(QMessageBox::Ok);
        };
        m_pView = new CSimplifyShotView(&m_document); // owned by the dialog
        m_pDialog = std::make_unique<CSimplifyDialog>(*m_pSource, m_document, m_pView, m_pView, hooks);
        if (!m_pDialog->IsReady())
        {
            m_strError = "no output folder";
            return;
        }
        m_pDialog->findChild<QComboBox*>("m_pwResolution")->setCurrentIndex(nResolutionIndex);
        m_pDialog->show();
        if (!QTest::qWaitForWindowExposed(m_pDialog.get()))
        {
            m_strError = "the dialog was not shown";
            return;
        }
        // The dialog opens with one entry on a node of its own choosing;
        // each entry is put on its node and stored by the view's next paint
        // (fitted, with its cutout). A grab paints now; repaint() may be
        // deferred, and the entry would keep the node Add picked at random.
        for (size_t i = 0; i < entryNodes.size(); ++i)
        {
            if (i > 0)
                m_pDialog->SlotAdd();
            m_pDialog->ShowSourceNode(entryNodes[i], false);
            m_pView->grabFramebuffer();
        }
    }

    const std::string& GetError() const { return m_strError; }
    bool IsReady() const { return m_strError.empty(); }
    CSimplifyDialog& Dialog() { return *m_pDialog; }
    CSimplifyShotView& View() { return *m_pView; }
    CTreeModel& Model() { return m_document.GetTreeModel(); }
    const std::vector<std::string>& Messages() const { return m_vMessages; }

    // Every file below the dialog's output folder: relative path -> bytes.
    std::map<std::string, std::string> WrittenFiles() const
    {
        namespace fs = std::filesystem;
        std::map<std::string, std::string> files;
        const fs::path folder = fs::u8path(m_pDialog->GetOutputFolder());
        for (const auto& entry : fs::recursive_directory_iterator(folder))
        {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), folder).generic_string()] =
                std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        return files;
    }

private:
    // First, so the document's own generators are made under it too.
    FixedSeedClock m_clock{1765675000u};
    QTemporaryDir m_folder;
    CTreeDocument m_document;
    CGenerator* m_pSource = nullptr;
    CSimplifyShotView* m_pView = nullptr;
    std::unique_ptr<CSimplifyDialog> m_pDialog;
    std::vector<std::string> m_vMessages;
    std::string m_strError;
};
