#pragma once

#include <QImage>
#include <QPushButton>

#include <memory>
#include <vector>

class CSplineProperty;
class QMenu;
class ZelBezierSpline;
class ZelProperty;

// The thumbnail button of one curve (parent or profile) of the bound curve
// properties; the first is drawn. Its right-button menu copies and pastes
// the curve through the program's curve clipboard.
class CSplineButton : public QPushButton
{
public:
    enum ECurve
    {
        ParentCurve = 0,
        ProfileCurve = 1
    };

    explicit CSplineButton(QWidget* pParent = nullptr);

    // Keeps the curve properties of the list; drops the thumbnail.
    void SetProperties(const std::vector<ZelProperty*>& properties, int nWhich, bool bMixed);
    const std::vector<CSplineProperty*>& GetProperties() const { return m_vProperties; }

    // The "Copy"/"Paste" menu; null without bound properties. The caller runs it.
    std::unique_ptr<QMenu> CreateCurveMenu();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

private:
    // The chosen curve of the property, made at its default when absent.
    ZelBezierSpline* Curve(CSplineProperty* pProperty) const;
    QColor CurveColour() const;
    void DrawThumbnail(const QRect& rInner, const QColor& cBackground);
    void Copy();
    void Paste();

    std::vector<CSplineProperty*> m_vProperties;
    QImage m_thumbnail;
    int m_nWhich = ParentCurve;
    bool m_bMixed = false;
};
