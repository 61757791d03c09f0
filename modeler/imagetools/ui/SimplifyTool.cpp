/*
 * Builds the simplify dialog for a generator of the active document and runs it behind the
 * generation editor's interface. The factory asks its two callbacks for document and shot view
 * each time it is called, not when it is made.
 */
#include "imagetools/ui/SimplifyTool.h"

#include "ZelSysApp.h"
#include "document/TreeDocument.h"
#include "imagetools/ui/CSimplifyDialog.h"
#include "model/TreeModel.h"

GeneratorSimplifier::Factory SimplifyTool::MakeFactory(DocumentSource fnDocument, ShotViewMaker fnShotView)
{
    return [fnDocument, fnShotView](CGenerator& generator) -> std::unique_ptr<GeneratorSimplifier> {
        CTreeDocument* pDocument = fnDocument ? fnDocument() : nullptr;
        if (pDocument == nullptr)
            return nullptr;
        const ShotView view = fnShotView ? fnShotView() : ShotView();
        // A missing renderer only prints a warning; the dialog is still built and gets null
        // pointers.
        if (view.m_pRenderer == nullptr)
            ZelPrintf(ZelSysApp::Instance(), "<warning>The simplify tool's shot view is not available in this build.\n");
        return std::make_unique<SimplifyTool>(
            std::make_unique<CSimplifyDialog>(generator, *pDocument, view.m_pRenderer, view.m_pWidget));
    };
}

SimplifyTool::SimplifyTool(std::unique_ptr<CSimplifyDialog> pDialog) : m_pDialog(std::move(pDialog)) {}

// Defined here because the header only forward-declares CSimplifyDialog, and unique_ptr needs the
// full type to delete it.
SimplifyTool::~SimplifyTool() = default;

bool SimplifyTool::IsValid() const
{
    return m_pDialog != nullptr && m_pDialog->IsReady();
}

bool SimplifyTool::Run()
{
    return m_pDialog != nullptr && m_pDialog->exec() == QDialog::Accepted;
}

bool SimplifyTool::IsVisible() const
{
    return m_pDialog != nullptr && m_pDialog->isVisible();
}

void SimplifyTool::RestoreHiddenStates()
{
    if (m_pDialog == nullptr)
        return;
    m_pDialog->RestoreHiddenStates();
}

void SimplifyTool::ShowSummary()
{
    if (m_pDialog != nullptr)
        m_pDialog->ShowSummary();
}
