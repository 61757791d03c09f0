/*
 * Builds the curve editor window's widget tree and stores a pointer to each part the window needs
 * later. Two file-local helpers make the labels and the coordinate fields. The top bar sits in a
 * scroll area of limited height, so a narrow window can scroll it sideways, and the curve widget
 * takes the remaining space.
 */
#include "SplineEditorForm.h"

#include "CDoubleSpinBox.h"
#include "CNoWheelComboBox.h"
#include "gl/CBezierSplineEditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace
{
// Makes a field for one coordinate. Three decimals match the step of 0.001, so a single step is
// visible in the text.
CDoubleSpinBox* PointField(QWidget* pParent, const char* pName)
{
    auto* pField = new CDoubleSpinBox(pParent);
    pField->setObjectName(pName);
    pField->setFixedWidth(50);
    pField->setDecimals(3);
    pField->setRange(-10000000.0, 10000000.0);
    pField->setSingleStep(0.001);
    return pField;
}

// A null tooltip leaves the label without one, as for X and Y.
QLabel* Label(QWidget* pParent, const char* pName, const char* pText, const char* pToolTip)
{
    auto* pLabel = new QLabel(pText, pParent);
    pLabel->setObjectName(pName);
    if (pToolTip != nullptr)
        pLabel->setToolTip(pToolTip);
    return pLabel;
}
} // namespace

void SplineEditorForm::Setup(QWidget* pwForm)
{
    pwForm->setObjectName("SplineEditorDialog");
    pwForm->resize(420, 300);
    pwForm->setWindowTitle("Form");
    auto* pLayout = new QVBoxLayout(pwForm);
    pLayout->setSpacing(0);
    pLayout->setContentsMargins(0, 0, 0, 0);

    m_pwScrollArea = new QScrollArea(pwForm);
    m_pwScrollArea->setObjectName("scrollArea");
    m_pwScrollArea->setFrameShape(QFrame::NoFrame);
    m_pwScrollArea->setMaximumHeight(37);
    m_pwScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the contents follow the width of the scroll area, which gives the spacer in the bar
    // room to grow.
    m_pwScrollArea->setWidgetResizable(true);
    m_pwScrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Has no parent yet; setWidget below hands it to the scroll area, which then owns it with
    // everything inside.
    auto* pContents = new QWidget();
    pContents->setObjectName("scrollAreaWidgetContents");
    auto* pBar = new QHBoxLayout(pContents);
    pBar->setObjectName("horizontalLayout");
    pBar->setSpacing(3);
    pBar->setContentsMargins(3, 0, 3, 0);

    m_pwParentLabel = Label(pContents, "label", "", "Parent level");
    m_pwParent = new CNoWheelComboBox(pContents);
    m_pwParent->setObjectName("m_pwParent");
    m_pwParent->setFixedWidth(40);
    m_pwParent->setToolTip("Parent level");
    m_pwCascadeLabel = Label(pContents, "label_2", "", "Cascade");
    m_pwCascade = new CDoubleSpinBox(pContents);
    m_pwCascade->setObjectName("m_pwCascade");
    m_pwCascade->setFixedWidth(45);
    m_pwCascade->setRange(-2.0, 2.0);
    m_pwCascade->setSingleStep(0.01);
    m_pwCascade->setToolTip("Cascade");
    m_pwPresets = new CNoWheelComboBox(pContents);
    m_pwPresets->setObjectName("m_pwPresets");
    m_pwPresets->setFixedWidth(50);
    m_pwPresets->setIconSize(QSize(24, 16));
    m_pwPresets->setMaxVisibleItems(20);
    m_pwPresets->setToolTip("Set curve to preset");
    m_pwXLabel = Label(pContents, "label_3", " X", nullptr);
    m_pwX = PointField(pContents, "m_pwX");
    m_pwYLabel = Label(pContents, "label_4", " Y", nullptr);
    m_pwY = PointField(pContents, "m_pwY");
    m_pwPin = new QPushButton(pContents);
    m_pwPin->setObjectName("m_pwPin");
    m_pwPin->setCheckable(true);

    pBar->addWidget(m_pwParentLabel);
    pBar->addWidget(m_pwParent);
    pBar->addWidget(m_pwCascadeLabel);
    pBar->addWidget(m_pwCascade);
    pBar->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Index 4 is the spacer, after two labels and two fields (0 to 3). Inserting a widget before
    // it means changing this number, or another item would stretch.
    pBar->setStretch(4, 1);
    pBar->addWidget(m_pwPresets);
    pBar->addWidget(m_pwXLabel);
    pBar->addWidget(m_pwX);
    pBar->addWidget(m_pwYLabel);
    pBar->addWidget(m_pwY);
    pBar->addWidget(m_pwPin);
    // Done after the bar's layout is in place, because QScrollArea expects the contents to have
    // their layout by then.
    m_pwScrollArea->setWidget(pContents);
    pLayout->addWidget(m_pwScrollArea);

    m_pwEditor = new CBezierSplineEditor(pwForm);
    m_pwEditor->setObjectName("m_pwEditor");
    // Stretch 1 gives the curve the height that the capped bar leaves over.
    pLayout->addWidget(m_pwEditor, 1);
}
