#pragma once

#include "ScreenshotBaseline.h"

#include <QDir>
#include <QImage>
#include <QWidget>

// Compares the widget's picture with its baseline in "compiler_dialogs"
// (8 per channel, the baseline helper's tolerance) and leaves a copy in
// /tmp/compiler_dialogs for a look.
inline void ExpectDialogMatchesBaseline(QWidget& widget, const char* pName)
{
    const QImage image = widget.grab().toImage();
    QDir().mkpath("/tmp/compiler_dialogs");
    image.save(QString("/tmp/compiler_dialogs/%1.png").arg(pName));
    ExpectMatchesBaseline(image, "compiler_dialogs", pName);
}
