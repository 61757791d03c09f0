#pragma once

#include <QCursor>

#include <memory>
#include <string>

// The two navigation cursors, each built once from its bitmap and mask under
// the application data ("Cursors/size_all", hot spot (13, 13), and
// "Cursors/rotate", hot spot (12, 12)) and kept.
class CModelerCursors
{
public:
    // The application folder, no trailing '/'.
    explicit CModelerCursors(std::string strAppDirectory) : m_strAppDirectory(std::move(strAppDirectory)) {}

    const QCursor& GetSizeAllCursor();
    const QCursor& GetRotateCursor();

private:
    QCursor Load(const char* pName, int nHotX, int nHotY) const;

    std::string m_strAppDirectory;
    std::unique_ptr<QCursor> m_pSizeAll;
    std::unique_ptr<QCursor> m_pRotate;
};
