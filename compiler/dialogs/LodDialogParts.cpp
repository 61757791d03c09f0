/*
 * Makes the window flags and the heading row that several dialogs have in common.
 */
#include "dialogs/LodDialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

Qt::WindowFlags FixedDialogFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
}

QWidget* NewLodHeading(QWidget* pParent)
{
    // The parent, when given, owns the heading; the heading owns its layout and labels, so
    // deleting it frees them all.
    QWidget* pHeading = new QWidget(pParent);
    QHBoxLayout* pLayout = new QHBoxLayout(pHeading);
    pLayout->setContentsMargins(0, 0, 0, 0);
    const char* const apTexts[] = {"   (highest)", "LOD", "(lowest)    "};
    for (int i = 0; i < 3; ++i)
    {
        QLabel* pLabel = new QLabel(QString::fromLatin1(apTexts[i]), pHeading);
        pLabel->setAlignment(Qt::AlignCenter);
        pLayout->addWidget(pLabel, i == 1 ? 1 : 0);
    }
    return pHeading;
}
