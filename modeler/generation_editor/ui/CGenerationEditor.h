#pragma once

#include "generation_editor/GenerationEditorLayout.h"
#include "generation_editor/gl/GenerationEditorRenderer.h"
#include "shell/QtGuiLayer.h"

#include <QObject>
#include <QString>

#include <memory>

class CTreeModel;
class QCursor;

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
    bool Animate() { return m_layout.Animate(); }
    GenerationEditorLayout& GetLayout() { return m_layout; }
    const QString& GetTemplatesFolder() const { return m_strTemplatesFolder; }
    QCursor* GetPointCursor() const { return m_pPointCursor.get(); }
    QCursor* GetGrabCursor() const { return m_pGrabCursor.get(); }

private:
    GenerationEditorLayout m_layout;
    GenerationEditorRenderer m_renderer;
    QString m_strTemplatesFolder;
    std::unique_ptr<QCursor> m_pPointCursor;
    std::unique_ptr<QCursor> m_pGrabCursor;
};
