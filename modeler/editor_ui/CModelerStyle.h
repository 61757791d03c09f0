#pragma once

#include <QProxyStyle>

#include <memory>

// The look both programs share: Fusion, with the plain "Windows" style's
// sizes, check boxes and tab close buttons, plain list popups in combo
// boxes, dialog buttons in Windows order and without icons.
class CModelerStyle : public QProxyStyle
{
public:
    CModelerStyle();
    ~CModelerStyle() override;

    CModelerStyle(const CModelerStyle&) = delete;
    CModelerStyle& operator=(const CModelerStyle&) = delete;

    int styleHint(StyleHint eHint, const QStyleOption* pOption = nullptr, const QWidget* pWidget = nullptr,
                  QStyleHintReturn* pReturnData = nullptr) const override;
    QSize sizeFromContents(ContentsType eType, const QStyleOption* pOption, const QSize& size,
                           const QWidget* pWidget = nullptr) const override;
    void drawPrimitive(PrimitiveElement eElement, const QStyleOption* pOption, QPainter* pPainter,
                       const QWidget* pWidget = nullptr) const override;

private:
    // Answers the sizes and the two indicators; owned here, never the
    // application's style.
    std::unique_ptr<QStyle> m_pWindowsStyle;
};
