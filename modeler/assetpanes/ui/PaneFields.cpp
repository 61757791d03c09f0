/*
 * Creates the labels and number fields of pane forms with a common look, each with an object name
 * and, unless null is passed, a translated tooltip.
 */
#include "assetpanes/ui/PaneFields.h"

#include "CDoubleSpinBox.h"

#include <QLabel>

QLabel* MakePaneLabel(QWidget* pParent, const char* pName, const QString& strText, const char* pTip)
{
    auto* pLabel = new QLabel(strText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (pTip != nullptr)
        pLabel->setToolTip(QObject::tr(pTip));
    return pLabel;
}

CDoubleSpinBox* MakePaneSpinBox(QWidget* pParent, const char* pName, double dMinimum, double dMaximum,
                                const char* pTip)
{
    auto* pBox = new CDoubleSpinBox(pParent);
    pBox->setObjectName(QLatin1String(pName));
    // Comes before range and step, which would otherwise be rounded to the default 2 decimals.
    pBox->setDecimals(3);
    pBox->setRange(dMinimum, dMaximum);
    pBox->setSingleStep(0.001);
    if (pTip != nullptr)
        pBox->setToolTip(QObject::tr(pTip));
    return pBox;
}
