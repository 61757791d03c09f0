/*
 * Combines two Qt styles: Fusion as the proxy's base, and a separate Windows style that is asked
 * for contents' sizes and two indicators. Whatever an override does not single out goes on to
 * Fusion, and so do the sizes and indicators when the factory could not make a Windows style.
 */
#include "CModelerStyle.h"

#include <QStyleFactory>

// The proxy base takes ownership of the Fusion style; the Windows style is held by the smart
// pointer alone.
CModelerStyle::CModelerStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))),
      m_pWindowsStyle(QStyleFactory::create(QStringLiteral("Windows")))
{
}

CModelerStyle::~CModelerStyle() = default;

int CModelerStyle::styleHint(StyleHint eHint, const QStyleOption* pOption, const QWidget* pWidget,
                             QStyleHintReturn* pReturnData) const
{
    switch (eHint)
    {
    case SH_ComboBox_Popup:
    case SH_DialogButtonLayout: // 0: the Windows button order
    case SH_DialogButtonBox_ButtonsHaveIcons:
        return 0;
    default:
        return QProxyStyle::styleHint(eHint, pOption, pWidget, pReturnData);
    }
}

QSize CModelerStyle::sizeFromContents(ContentsType eType, const QStyleOption* pOption, const QSize& size,
                                      const QWidget* pWidget) const
{
    if (m_pWindowsStyle == nullptr)
        return QProxyStyle::sizeFromContents(eType, pOption, size, pWidget);
    return m_pWindowsStyle->sizeFromContents(eType, pOption, size, pWidget);
}

void CModelerStyle::drawPrimitive(PrimitiveElement eElement, const QStyleOption* pOption, QPainter* pPainter,
                                  const QWidget* pWidget) const
{
    if (m_pWindowsStyle != nullptr && (eElement == PE_IndicatorCheckBox || eElement == PE_IndicatorTabClose))
        m_pWindowsStyle->drawPrimitive(eElement, pOption, pPainter, pWidget);
    else
        QProxyStyle::drawPrimitive(eElement, pOption, pPainter, pWidget);
}
