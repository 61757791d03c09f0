/*
 * Loads two cursors from bitmap files on first request and hands out references that stay valid as
 * long as the CModelerCursors object.
 */
#include "shell/ui/CModelerCursors.h"

#include <QBitmap>
#include <QString>

const QCursor& CModelerCursors::GetSizeAllCursor()
{
    // A fallback arrow is kept too, so a file that turns up later is not tried again.
    if (m_pSizeAll == nullptr)
        m_pSizeAll = std::make_unique<QCursor>(Load("size_all", 13, 13));
    return *m_pSizeAll;
}

const QCursor& CModelerCursors::GetRotateCursor()
{
    if (m_pRotate == nullptr)
        m_pRotate = std::make_unique<QCursor>(Load("rotate", 12, 12));
    return *m_pRotate;
}

// The hot spot counts pixels from the bitmap's top left corner; the arrow returned on failure has
// its own.
QCursor CModelerCursors::Load(const char* pName, int nHotX, int nHotY) const
{
    const QString strBase = QString::fromStdString(m_strAppDirectory) + QStringLiteral("/../app_data/Cursors/") +
                            QLatin1String(pName);
    const QBitmap bitmap(strBase + QStringLiteral(".bmp"));
    const QBitmap mask(strBase + QStringLiteral("_mask.bmp"));
    // A missing file gives an empty bitmap, which Qt cannot make a cursor of.
    if (bitmap.isNull() || mask.isNull() || bitmap.size() != mask.size())
        return QCursor(Qt::ArrowCursor);
    return QCursor(bitmap, mask, nHotX, nHotY);
}
