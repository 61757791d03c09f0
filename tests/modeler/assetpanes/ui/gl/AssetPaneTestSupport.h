#pragma once

#include "shell/FileDialogs.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// What the asset pane tests share: a small image file, scripted file
// dialogs, a file drop and a mouse drag on a number field.

// A grey 8 x 8 Targa image with a vertical ramp.
inline void WriteRampTga(const std::string& strPath)
{
    std::vector<uint8_t> vBytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 8, 0, 24, 0};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            vBytes.insert(vBytes.end(), 3, static_cast<uint8_t>(y * 32));
    std::ofstream(strPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(vBytes.data()), static_cast<std::streamsize>(vBytes.size()));
}

class ScriptedPaneFileDialogs : public FileDialogs
{
public:
    std::string GetSaveFileName(const char*, const char*) override { return std::string(); }
    std::string GetOpenFileName(const char* pTitle, const char*) override
    {
        m_vTitles.emplace_back(pTitle);
        return m_strOne;
    }
    std::vector<std::string> GetOpenFileNames(const char* pTitle, const char*) override
    {
        m_vTitles.emplace_back(pTitle);
        return m_vMany;
    }

    std::string m_strOne;
    std::vector<std::string> m_vMany;
    std::vector<std::string> m_vTitles;
};

// Drags the files over the target and, when it accepts, drops them.
inline bool DropFiles(QWidget& target, const QStringList& files)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& strFile : files)
        urls.push_back(QUrl::fromLocalFile(strFile));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    return true;
}

// A press on the middle of the box, nMoves moves of nPixelsUp each, a release.
inline void DragNumberField(QWidget& box, int nMoves, int nPixelsUp)
{
    const QPoint centre = box.rect().center();
    auto send = [&](QEvent::Type eType, QPoint point, Qt::MouseButtons buttons) {
        QMouseEvent event(eType, QPointF(point), QPointF(box.mapToGlobal(point)),
                          eType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&box, &event);
    };
    send(QEvent::MouseButtonPress, centre, Qt::LeftButton);
    for (int i = 0; i < nMoves; ++i)
        send(QEvent::MouseMove, centre - QPoint(0, nPixelsUp), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, centre, Qt::NoButton);
}
