#include "shell/ui/Ui_ScaleDialog.h"

#include "shell/SceneUnits.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>

void Ui_ScaleDialog::setupUi(QDialog* pDialog)
{
    pDialog->setObjectName("ScaleDialog");
    pDialog->setFixedSize(228, 180);
    pDialog->setWindowTitle(QDialog::tr("Scene Scale"));

    label = new QLabel(QDialog::tr("Note: This operation affects the position and scale of forces, collision "
                                   "objects, and the tree. As a result, the tree shape may subtley change. "),
                       pDialog);
    label->setObjectName("label");
    label->setGeometry(10, 10, 211, 61);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    label_3 = new QLabel(QDialog::tr("Another option to consider is scaling the model in the target application."),
                         pDialog);
    label_3->setObjectName("label_3");
    label_3->setGeometry(10, 60, 211, 31);
    label_3->setWordWrap(true);
    label_3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_3->setStyleSheet("margin-top: 2px; margin-left: -3px;");

    line = new QFrame(pDialog);
    line->setObjectName("line");
    line->setGeometry(10, 90, 211, 16);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    label_2 = new QLabel(QDialog::tr("Arbitrary scale value "), pDialog);
    label_2->setObjectName("label_2");
    label_2->setGeometry(38, 110, 101, 21);

    m_pwScale = new QDoubleSpinBox(pDialog);
    m_pwScale->setObjectName("m_pwScale");
    m_pwScale->setGeometry(141, 110, 81, 22);
    m_pwScale->setDecimals(5);
    // Not 0: that factor folds the model and the cameras into one point.
    m_pwScale->setRange(kMinimumSceneScale, 10000.0);
    m_pwScale->setSingleStep(0.1);
    m_pwScale->setValue(1.0);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, pDialog);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setGeometry(10, 150, 211, 23);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, pDialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, pDialog, &QDialog::reject);
}
