#pragma once

#include "RecordingSysApp.h"
#include "document/TreeDocument.h"

// The application the modeler harnesses run under: it answers the
// document-state questions from the document being read, as the main window
// does for its active tree window, and forgets what it recorded after each
// input so that a long run does not grow.
class FuzzHost : public RecordingSysApp
{
public:
    bool IsLoadingModelFile() override { return m_pDocument != nullptr && m_pDocument->IsLoadingFile(); }
    bool IsSavingDocument() override { return m_pDocument != nullptr && m_pDocument->IsSaving(); }
    bool IsActiveViewBusy() override { return m_pDocument != nullptr && m_pDocument->IsLoading(); }
    bool IsApplyingUndo() override { return m_pDocument != nullptr && m_pDocument->IsApplyingUndo(); }

    // The one host of the process, registered on first use.
    static FuzzHost& Get()
    {
        static FuzzHost s_host;
        return s_host;
    }

    const CTreeDocument* m_pDocument = nullptr; // not owned
};
