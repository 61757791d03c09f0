#pragma once

#include "generation_editor/GeneratorSimplifier.h"

#include <functional>
#include <memory>

class CSimplifyDialog;
class CTreeDocument;
class QWidget;
class SimplifyShotRenderer;

// The simplify dialog as the generation editor runs it.
class SimplifyTool : public GeneratorSimplifier
{
public:
    // The shot view of one dialog: the renderer and the widget it draws in
    // (which the dialog takes over); both null where no view is available.
    struct ShotView
    {
        SimplifyShotRenderer* m_pRenderer = nullptr;
        QWidget* m_pWidget = nullptr;
    };
    using DocumentSource = std::function<CTreeDocument*()>;
    using ShotViewMaker = std::function<ShotView()>;

    // The editor's factory: the dialog for the generator of the active document.
    static Factory MakeFactory(DocumentSource fnDocument, ShotViewMaker fnShotView);

    explicit SimplifyTool(std::unique_ptr<CSimplifyDialog> pDialog);
    ~SimplifyTool() override;

    bool IsValid() const override;
    bool Run() override;
    bool IsVisible() const override;
    void RestoreHiddenStates() override;
    void ShowSummary() override;

private:
    std::unique_ptr<CSimplifyDialog> m_pDialog;
};
