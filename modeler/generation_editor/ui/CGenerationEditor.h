#pragma once

#include "ZelMouseState.h"
#include "generation_editor/GenerationEditorCommands.h"
#include "generation_editor/GenerationEditorInteraction.h"
#include "generation_editor/GenerationEditorLayout.h"
#include "generation_editor/GeneratorSimplifier.h"
#include "generation_editor/gl/GenerationEditorRenderer.h"
#include "document/QtGuiLayer.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

class CTreeModel;
class GenerationEditorTreeWindow;
class QAction;
class QCursor;
class QMenu;
class QMessageBox;

// The two-dimensional editor of the generator graph, drawn into the GL
// widget that hosts it. The layout and the view live in
// GenerationEditorLayout, the GL drawing in GenerationEditorRenderer.
class CGenerationEditor : public QObject, public CQtGuiLayer
{
public:
    // Reads the orientation preferences when they were ever written.
    explicit CGenerationEditor(QObject* pParent = nullptr);
    ~CGenerationEditor() override;

    CGenerationEditor(const CGenerationEditor&) = delete;
    CGenerationEditor& operator=(const CGenerationEditor&) = delete;

    // 0x934fccf0, 0x4290e5f9, 0x542ca086, 0x7193d30d.
    ZelGuid GetClassId() const override;
    // "GenerationEditor".
    const char* GetTypeName() const override;

    // --- display system ------------------------------------------------------------------
    void InitializeGL() override;
    void Draw() override;
    void Resize(int32_t nWidth, int32_t nHeight) override;
    // The application redraws the editor.
    void RequestRedraw() override;
    bool ReservedQueryA() const override { return true; }
    bool ReservedQueryB() const override { return false; }
    // Draw clears with the editor's own colour.
    bool SkipsFrameClear() const override { return true; }
    // Any framing request shows the whole graph.
    void ZoomExtents(int32_t nKind) override;

    // --- mouse and keys (CGenerationEditorInput.cpp) -----------------------------------------
    void OnMousePress(ZelMouseState& state) override;
    void OnMouseDoubleClick(ZelMouseState& state) override;
    void OnMouseRelease(ZelMouseState& state) override;
    void OnMouseWheel(ZelMouseState& state, int32_t nDelta) override;
    bool OnMouseMove(ZelMouseState& state, float fDx, float fDy, bool& bResync) override;
    void KeyPress(QKeyEvent* pEvent) override;
    void DragMove(QDragMoveEvent* pEvent) override;
    // An asset dropped on a generator box (CGenerationEditorDrops.cpp).
    void Drop(QDropEvent* pEvent) override;
    // Hover, hand cursor and section icon; true when the drawing changes.
    bool UpdateHover();
    bool UpdateLevelUnderMouse() { return m_interaction.UpdateLevelUnderMouse(); }
    bool SelectAt(bool bClear);
    void ToggleCollapse(CGenerator* pGenerator) { m_interaction.ToggleCollapse(pGenerator); }
    GenerationEditorInteraction& GetInteraction() { return m_interaction; }
    GenerationEditorCommands& GetCommands() { return m_commands; }

    // --- menus (CGenerationEditorMenus.cpp) ---------------------------------------------------
    // Each Build function makes the menu of one opening; the Show functions
    // build it and hand it to the menu runner, which opens it modally at the
    // cursor (tests put in a runner that only reads it).
    using MenuRunner = std::function<void(QMenu&)>;
    void SetMenuRunner(MenuRunner fnRunner) { m_fnRunMenu = std::move(fnRunner); }
    // Recounts the selected generators: the selection menu with any, else the empty menu.
    std::unique_ptr<QMenu> BuildContextMenu();
    std::unique_ptr<QMenu> BuildSelectionMenu();
    std::unique_ptr<QMenu> BuildEmptyMenu();
    std::unique_ptr<QMenu> BuildForcesMenu();
    std::unique_ptr<QMenu> BuildMeshForcesMenu();
    std::unique_ptr<QMenu> BuildCollisionMenu();
    void AddOrganizeMenu(QMenu& menu);
    void AddHandDrawingMenu(QMenu& menu, bool bEnable);
    void ShowContextMenu();
    void ShowForcesMenu();
    void ShowMeshForcesMenu();
    void ShowCollisionMenu();
    // Answers the active tree window, or null.
    void SetTreeWindowSource(std::function<GenerationEditorTreeWindow*()> fnSource)
    {
        m_commands.SetTreeWindowSource(std::move(fnSource));
    }

    // --- templates, simplify and drops (CGenerationEditorTemplates.cpp, CGenerationEditorDrops.cpp)
    // Sub-folders as submenus and template files as entries; an empty folder
    // means the templates folder, whose menu ends with "From file...". A
    // missing folder adds nothing.
    void BuildTemplateMenu(QMenu& menu, const QString& strFolder = QString());
    // Message boxes go to the runner, which answers the button pressed (tests
    // answer without opening them); by default they open modally.
    using MessageRunner = std::function<int(QMessageBox&)>;
    void SetMessageRunner(MessageRunner fnRunner) { m_fnRunMessage = std::move(fnRunner); }
    // The simplify tool's dialog maker, and the main window's flag that is
    // set while its dialog runs.
    void SetSimplifier(GeneratorSimplifier::Factory fnFactory, std::function<void(bool)> fnSetRunning)
    {
        m_fnMakeSimplifier = std::move(fnFactory);
        m_fnSetSimplifyRunning = std::move(fnSetRunning);
    }
    bool HasSimplifyDialog() const { return m_pSimplifier != nullptr; }
    QTimer& GetSummaryTimer() { return m_summaryTimer; }

    // --- commands (CGenerationEditorMenus.cpp) ------------------------------------------------
    void AddDefaultGenerator(int nIndex) { m_commands.AddDefaultGenerator(nIndex); }
    void LinkSelectedToHovered(bool bForced) { m_commands.LinkSelectedToHovered(bForced); }
    void DeleteSelected() { m_commands.DeleteSelected(); }
    void DuplicateSelected() { m_commands.DuplicateSelected(); }
    void ToggleVisibilityOfSelected() { m_commands.ToggleVisibilityOfSelected(); }
    void MoveSelectedUp() { m_commands.MoveSelectedUp(); }
    void MoveSelectedDown() { m_commands.MoveSelectedDown(); }
    void MoveSelectedLeft() { m_commands.MoveSelectedLeft(); }
    void MoveSelectedRight() { m_commands.MoveSelectedRight(); }

public slots:
    void SlotZoomAll();
    void SlotAddDefault();
    void SlotArrangeGenerators();
    void SlotOrganize();
    void SlotToggleVisibility();
    void SlotMoveUp();
    void SlotMoveDown();
    void SlotMoveLeft();
    void SlotMoveRight();
    void SlotRename();
    void SlotSelectForce();
    void SlotToggleForceVisibility();
    void SlotToggleMeshForceVisibility();
    void SlotSelectCollisionObject();
    void SlotAddCollisionSphere();
    void SlotAddCollisionCapsule();
    void SlotToggleCollisionObjectVisibility();
    void SlotAddForce();
    void SlotAddMeshForce();
    void SlotGenerateCollisionPrimitives();
    void SlotCut();
    void SlotCopy();
    void SlotPaste();
    void SlotPasteInto();
    void SlotDuplicate();
    void SlotPasteProperties();
    void SlotTarget();
    void SlotToggleLock();
    void SlotConvertToHandDrawn();
    void SlotClearNodeEdits();
    void SlotSelectNodesWithEdits();
    void SlotRandomize();
    void SlotDelete();
    void SlotSelectAllLike();
    void SlotSelectAllLikeLevel();
    void SlotSelectAndRevealHiddenNodes();
    // Templates and simplify (CGenerationEditorTemplates.cpp).
    void SlotAddTemplate();
    void SlotAddTemplateFromFile();
    void SlotSaveAsTemplate();
    void SlotSimplify();
    void SlotSimplifySummary();

public:

    // --- editor operations ----------------------------------------------------------------
    void SetModel(CTreeModel* pModel) { m_layout.SetModel(pModel); }
    CTreeModel* GetModel() const { return m_layout.GetModel(); }
    void UpdateLayout() { m_layout.UpdateLayout(); }
    void UpdateOrderValues() { m_layout.UpdateOrderValues(); }
    void SortLevelByParent(int nLevel) { m_layout.SortLevelByParent(nLevel); }
    void ArrangeGenerators() { m_layout.ArrangeGenerators(); }
    void UpdateDescendantFlags() { m_layout.UpdateDescendantFlags(); }
    void EnsureSelectionVisible() { m_layout.EnsureSelectionVisible(); }
    CLink* LinkGenerators(CGenerator* pParent, CGenerator* pChild) { return m_layout.LinkGenerators(pParent, pChild); }
    void ZoomAll() { m_layout.ZoomAll(); }
    // The idle loop's step of the layout glide: true while it runs.
    bool Animate() override { return m_layout.Animate(); }
    GenerationEditorLayout& GetLayout() { return m_layout; }
    const QString& GetTemplatesFolder() const { return m_strTemplatesFolder; }
    QCursor* GetPointCursor() const { return m_pPointCursor.get(); }
    QCursor* GetGrabCursor() const { return m_pGrabCursor.get(); }

private:
    // The view and graph positions of a mouse state (the grid's mouse follows).
    EditorPoint MouseView(const ZelMouseState& state);
    // Opens the menu of the section icon under the graph position; false when there is none.
    bool OpenSectionMenu(const EditorPoint& graph);
    void ApplyCursor();
    void RunMenu(std::unique_ptr<QMenu> pMenu);
    void RunMenu(QMenu& menu);
    int RunMessage(QMessageBox& box);
    void SetSimplifyRunning(bool bRunning);
    // The simplify dialog's end: hidden states back, the dialog gone.
    void DropSimplifier();
    // The data of the action that sent the running slot; invalid without one.
    QVariant SenderData() const;
    // Selects the edited nodes or reveals the hidden ones of the selected generators.
    void ActOnSelectedNodes(bool bReveal);
    // The pixel position is more than 3 pixels from the press in x or y.
    bool MovedSincePress(const ZelMouseState& state) const;
    // The pan or drag-zoom gesture; false when the buttons mean neither.
    bool PanOrZoom(float fDx, float fDy);

    GenerationEditorLayout m_layout;
    GenerationEditorInteraction m_interaction{m_layout};
    GenerationEditorCommands m_commands{m_layout, m_interaction};
    GenerationEditorRenderer m_renderer;
    ZelMouseState m_pressState;
    ZelMouseState m_mouseState;
    EditorPoint m_dragAnchor;
    MenuRunner m_fnRunMenu;
    QString m_strTemplatesFolder;
    std::unique_ptr<QCursor> m_pPointCursor;
    std::unique_ptr<QCursor> m_pGrabCursor;
    MessageRunner m_fnRunMessage;
    GeneratorSimplifier::Factory m_fnMakeSimplifier;
    std::function<void(bool)> m_fnSetSimplifyRunning;
    std::unique_ptr<GeneratorSimplifier> m_pSimplifier;
    QTimer m_summaryTimer;
};
