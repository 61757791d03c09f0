#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

class QLayoutItem;
class QWidget;

// A layout that places its items left to right and starts a new row when
// the width runs out. A negative spacing takes the style's default.
class CFlowLayout : public QLayout
{
public:
    CFlowLayout(QWidget* pParent, int nMargin = -1, int nHorizontalSpacing = -1, int nVerticalSpacing = -1);
    explicit CFlowLayout(int nMargin = -1, int nHorizontalSpacing = -1, int nVerticalSpacing = -1);
    ~CFlowLayout() override;

    void addItem(QLayoutItem* pItem) override;
    int count() const override;
    QLayoutItem* itemAt(int nIndex) const override;
    QLayoutItem* takeAt(int nIndex) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int nWidth) const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

    int GetHorizontalSpacing() const;
    int GetVerticalSpacing() const;

private:
    // Places (or, when measuring, only measures) the items inside the
    // rectangle; returns the height they need.
    int ArrangeItems(const QRect& rect, bool bMeasureOnly) const;
    int SmartSpacing(QStyle::PixelMetric eMetric) const;
    static int ItemSpacing(const QLayoutItem* pItem, Qt::Orientation eOrientation);

    QList<QLayoutItem*> m_lItems;
    int m_nHorizontalSpacing;
    int m_nVerticalSpacing;
};
