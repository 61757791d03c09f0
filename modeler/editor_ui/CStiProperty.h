#pragma once

#include "CScrollableToolboxItem.h"

#include <vector>

class QPushButton;
class QSlider;
class ZelProperty;

// A property row of the toolbox, bound to the like-named property of every
// selected object (the first selected first); also the item of a plain group
// row. Every edit goes into all bound properties, each object with its own
// undo record. Items are pooled: they never own their properties and forget
// them in Reset.
class CStiProperty : public CScrollableToolboxItem
{
    Q_OBJECT
public:
    CStiProperty();

    void SetProperties(const std::vector<ZelProperty*>& properties) { m_vProperties = properties; }
    const std::vector<ZelProperty*>& GetProperties() const { return m_vProperties; }
    // A row of a table property: shows a delete button and no group title.
    void SetMultiRow(bool bMultiRow) { m_bMultiRow = bMultiRow; }
    bool IsMultiRow() const { return m_bMultiRow; }
    bool IsUpdating() const { return m_bUpdating; }

    ZelProperty* GetProperty() const override;
    void Reset() override;
    void Paint(QPainter& painter, int nDepth) override;
    void PaintLabel(QPainter& painter) override;
    // Hides the widgets of a row out of view (their values are shown anew
    // when it comes back), else places them and shows fresh values on refresh.
    void PlaceWidgets(int nDepth, bool bRefresh) override;
    void CopyValues(std::vector<PropertyClipboardEntry>& records) override;
    // The first bound property is enabled; recursive: or any child row is.
    virtual bool IsEnabled(bool bRecursive) const;

public slots:
    void PressedMultipropDelete();

protected:
    // The item classes with editor widgets of their own answer true and
    // fill in the three steps of their placement.
    virtual bool HasRowWidgets() const { return false; }
    virtual void CreateWidgets() {}
    virtual void SetWidgetGeometry() {}
    virtual void ShowValues() {}
    // Every editor widget of the row that exists.
    virtual std::vector<QWidget*> GetRowWidgets() const;

    // Geometry of a value widget from the label column to nRight.
    QRect ValueRect(int nRight) const;
    // The value widgets' right edge: before the indent allowance and margin.
    int ValueRight() const;
    // The first property's enabled flag, and not in variance mode.
    bool AreValueWidgetsEnabled() const;
    // Whether any bound property's text or packed colour differs from the
    // first one's.
    bool ValuesDiffer() const;
    // The filled box of a nested group with its title (not for table rows)
    // and a sunken frame whose right and bottom edges move in by nFrameInset.
    void PaintGroupBox(QPainter& painter, const QRect& rBox, int nDepth, int nFrameInset);
    // Slider helpers shared with the curve item. A slider edits a Real or a
    // curve value bounded on both sides, over the slider's range.
    static bool HasSliderRange(const ZelProperty* pProperty);
    static void UpdateSliderFromValue(const ZelProperty* pProperty, QSlider* pSlider);
    // The value set, or 0 when nothing was set.
    static double SetValueFromSlider(ZelProperty* pProperty, const QSlider* pSlider);
    static void PushUndo(ZelProperty* pProperty, const char* pAction);
    static void RequestViewUpdate();
    static void RefreshPropertyBar(bool bRebuild, bool bNow);

    std::vector<ZelProperty*> m_vProperties;
    bool m_bMultiRow = false;
    // Raised while the item sets its own widgets: every slot returns at once.
    bool m_bUpdating = true;
    // Class-specific: spinning (numbers, curves), undo pending (colours).
    bool m_bItemFlag = false;

private:
    void PlaceBase(int nDepth, bool bRefresh);

    QPushButton* m_pwDelete = nullptr;
};
