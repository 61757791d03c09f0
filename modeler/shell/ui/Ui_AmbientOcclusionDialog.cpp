/*
 * Lays out a settings dialog from a table: each row describes one label and one number field, and
 * a single loop creates, limits and links them. Below the rows come a tool button at the left and
 * a check box over OK and Cancel at the right. The pointers land in the public members, and the
 * dialog owns the widgets. The size is settled last, because it is measured from the finished
 * layout.
 */
#include "shell/ui/Ui_AmbientOcclusionDialog.h"

#include "CDoubleSpinBox.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

void Ui_AmbientOcclusionDialog::setupUi(QDialog* pDialog)
{
    pDialog->setObjectName("AmbientOcclusionDialog");
    pDialog->resize(275, 225);
    pDialog->setMinimumSize(275, 225);
    pDialog->setWindowTitle(QDialog::tr("Ambient Occlusion"));

    auto* pLayout = new QVBoxLayout(pDialog);
    pLayout->setSpacing(3);
    pLayout->setContentsMargins(6, 6, 6, 6);
    auto* pForm = new QFormLayout();
    pForm->setContentsMargins(4, 4, 4, 4);
    pForm->setHorizontalSpacing(3);
    pForm->setVerticalSpacing(3);
    pForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Each row holds the addresses of the two members to fill, so the loop can store new widgets
    // in them. The numbers are decimals, minimum, maximum, step and start value: Blur shows 3
    // decimals, runs from 0 to 100 in steps of 0.001 and starts at 0.1. Samples has 0 decimals and
    // a step of 1, so it takes whole numbers.
    const struct
    {
        QLabel** ppLabel;
        const char* pLabelName;
        const char* pText;
        CDoubleSpinBox** ppField;
        const char* pFieldName;
        int nDecimals;
        double dMinimum;
        double dMaximum;
        double dStep;
        double dValue;
    } rows[] = {{&label, "label", "Samples", &m_pwSamples, "m_pwSamples", 0, 0, 1000, 1, 0},
                {&label_2, "label_2", "Blur", &m_pwBlur, "m_pwBlur", 3, 0, 100, 0.001, 0.1},
                {&label_3, "label_3", "Global offset", &m_pwGlobalOffset, "m_pwGlobalOffset", 3, -1, 1, 0.001, 0.1},
                {&label_4, "label_4", "Sky influence", &m_pwSkyInfluence, "m_pwSkyInfluence", 3, 0, 1, 0.001, 0.25},
                {&label_5, "label_5", "Ground effect", &m_pwGroundEffect, "m_pwGroundEffect", 3, 0, 1, 0.001, 0},
                {&label_6, "label_6", "Ground height (%)", &m_pwGroundHeight, "m_pwGroundHeight", 3, 0, 1, 0.001,
                 0.12}};
    // Remembers the field of the row before, so that Tab goes from number to number in table
    // order. The first row has nothing to link from.
    QWidget* pPrevious = nullptr;
    for (const auto& row : rows)
    {
        *row.ppLabel = new QLabel(QDialog::tr(row.pText), pDialog);
        (*row.ppLabel)->setObjectName(row.pLabelName);
        auto* pField = new CDoubleSpinBox(pDialog);
        pField->setObjectName(row.pFieldName);
        // Decimals and range go before the value, the order Qt's double spin box needs: it rounds
        // a value to the current decimals and clamps it to the current range, so 0.125 set at two
        // decimals would lose its last digit.
        pField->setDecimals(row.nDecimals);
        pField->setRange(row.dMinimum, row.dMaximum);
        pField->setSingleStep(row.dStep);
        pField->setValue(row.dValue);
        *row.ppField = pField;
        pForm->addRow(*row.ppLabel, pField);
        if (pPrevious != nullptr)
            QWidget::setTabOrder(pPrevious, pField);
        pPrevious = pField;
    }
    pLayout->addLayout(pForm);
    // Takes up spare height, so the rows stay together at the top when the dialog grows.
    pLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* pBottom = new QHBoxLayout();
    auto* pLeft = new QVBoxLayout();
    // The stretch above the button pushes it to the bottom, level with the OK and Cancel row.
    pLeft->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_pwCopyPaste = new QToolButton(pDialog);
    m_pwCopyPaste->setObjectName("m_pwCopyPaste");
    // A plain click opens the button's menu at once. No menu is attached here, so it has to be set
    // on the button after setupUi.
    m_pwCopyPaste->setPopupMode(QToolButton::InstantPopup);
    m_pwCopyPaste->setAutoRaise(true);
    pLeft->addWidget(m_pwCopyPaste);
    pBottom->addLayout(pLeft);

    auto* pRight = new QVBoxLayout();
    m_pwBypass = new QCheckBox(QDialog::tr("Shortcut key 'O' bypasses this dialog"), pDialog);
    m_pwBypass->setObjectName("m_pwBypass");
    // Reversing the direction puts the box to the right of its text.
    m_pwBypass->setLayoutDirection(Qt::RightToLeft);
    pRight->addWidget(m_pwBypass);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, pDialog);
    buttonBox->setObjectName("buttonBox");
    pRight->addWidget(buttonBox);
    pBottom->addLayout(pRight);
    pLayout->addLayout(pBottom);

    QObject::connect(buttonBox, &QDialogButtonBox::accepted, pDialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, pDialog, &QDialog::reject);
    // The designed size is a floor: a larger font widens the dialog, so the
    // check box's text stays whole.
    pDialog->ensurePolished();
    // expandedTo takes the larger value of each axis separately: a layout needing 310 by 200 turns
    // the 275 by 225 floor into 310 by 225. Measuring works only once all rows are in the layout.
    pDialog->setMinimumSize(pDialog->minimumSize().expandedTo(pLayout->minimumSize()));
    pDialog->resize(pDialog->size().expandedTo(pDialog->sizeHint()));
}
