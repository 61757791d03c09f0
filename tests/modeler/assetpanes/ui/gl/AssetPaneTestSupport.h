#pragma once

#include "EditorUiFixture.h"
#include "PopupMenuChoice.h"
#include "assetpanes/ui/CAssetAddRemoveDialog.h"
#include "assetpanes/ui/CAssetPane.h"
#include "assets/CAssets.h"
#include "model/TreeModel.h"
#include "wind/FileDialogs.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the asset pane tests share: a fixture holding one pane and a model,
// a small image file, scripted file dialogs, a file drop and a mouse drag on
// a number field.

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

// An uncompressed 32-bit Targa file (24-bit without alpha), rows bottom
// first, BGR(A).
inline void WriteTga(const std::string& strPath, int w, int h, const std::function<std::array<uint8_t, 4>(int, int)>& rgba,
              bool bAlpha = true)
{
    std::vector<uint8_t> vBytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(w & 255), uint8_t(w >> 8),
                                   uint8_t(h & 255), uint8_t(h >> 8), uint8_t(bAlpha ? 32 : 24), uint8_t(bAlpha ? 8 : 0)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const std::array<uint8_t, 4> c = rgba(x, y);
            vBytes.insert(vBytes.end(), {c[2], c[1], c[0]});
            if (bAlpha)
                vBytes.push_back(c[3]);
        }
    std::ofstream(strPath, std::ios::binary).write(reinterpret_cast<const char*>(vBytes.data()),
                                                   static_cast<std::streamsize>(vBytes.size()));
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
    std::string GetOpenFileNameIn(const char* pTitle, const char* pFilter, const std::string& strStart) override
    {
        m_vTitles.emplace_back(pTitle);
        m_strFilter = pFilter;
        m_strStart = strStart;
        return m_strOne;
    }
    std::vector<std::string> GetOpenFileNames(const char* pTitle, const char* pFilter) override
    {
        m_vTitles.emplace_back(pTitle);
        m_strFilter = pFilter;
        return m_vMany;
    }

    std::string m_strFilter;
    std::string m_strStart;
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

// One pane of the kind, unbound at first; undo steps read from the recording
// host. Like the main window, the fixture rebinds the pane after a change to
// the list.
template <class Pane>
class AssetPaneFixture : public EditorUiTest
{
protected:
    void SetUp() override
    {
        EditorUiTest::SetUp();
        m_app.Install();
        m_pPane = std::make_unique<Pane>(nullptr);
        QObject::connect(m_pPane.get(), &CAssetPane::LibraryChanged, [this]() { m_pPane->SetModel(m_pBound); });
    }
    void TearDown() override
    {
        m_pPane.reset();
        m_app.Uninstall();
    }

    CAssets& Assets() { return m_model.GetAssets(); }
    void Bind(CTreeModel* pModel)
    {
        m_pBound = pModel;
        m_pPane->SetModel(pModel);
    }
    template <class T>
    T* Child(const char* pName) const
    {
        T* pChild = m_pPane->template findChild<T*>(QLatin1String(pName));
        EXPECT_NE(pChild, nullptr) << pName;
        return pChild;
    }
    // Undo pushes since the last call, by name; every push names the library.
    std::vector<std::string> TakeUndo()
    {
        std::vector<std::string> names;
        for (const auto& push : m_app.UndoPushes())
        {
            EXPECT_EQ(push.m_pObject, static_cast<ZelPropertyContainer*>(&Assets()));
            names.push_back(push.m_strDescription);
        }
        m_app.ClearRecords();
        return names;
    }
    // Chooses the entry of the copy/paste menu.
    void Choose(const char* pEntry)
    {
        PopupMenuChoice choice(pEntry);
        QTest::mouseClick(Child<QToolButton>("m_pwCopyPaste"), Qt::LeftButton);
        EXPECT_TRUE(choice.WasChosen()) << pEntry;
    }
    // Runs the pane's add/remove dialog, editing it with fnEdit once shown.
    void RunDialog(const std::function<void(CAssetAddRemoveDialog&)>& fnEdit)
    {
        bool bEdited = false;
        QTimer::singleShot(0, [&]() {
            auto* pDialog = qobject_cast<CAssetAddRemoveDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(pDialog, nullptr);
            fnEdit(*pDialog);
            bEdited = true;
        });
        QTest::mouseClick(Child<QPushButton>("m_pwAddRemove"), Qt::LeftButton);
        EXPECT_TRUE(bEdited);
    }
    void ShowPane(int nWidth, int nHeight)
    {
        m_pPane->move(500, 300);
        m_pPane->resize(nWidth, nHeight);
        m_pPane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPane.get()));
    }

    CTreeModel m_model;
    CTreeModel* m_pBound = nullptr;
    std::unique_ptr<Pane> m_pPane;
};
