/*
 * Takes characters from beside the middle, left and right in turn, and measures after each cut, so
 * the first candidate that is narrow enough is returned.
 */
#include "app/ElideMiddle.h"

#include <QFontMetrics>

QString ElideMiddle(const QString& strText, int nMaxWidth, const QFontMetrics& metrics)
{
    if (metrics.horizontalAdvance(strText) <= nMaxWidth)
        return strText;
    const qsizetype nHalf = strText.size() / 2;
    // The middle character goes at once.
    QString strLeft = strText.left(nHalf);
    // "abcdef" has nHalf 3: left is "abc", right is "ef", and "d" is dropped.
    QString strRight = strText.mid(nHalf + 1);
    const QString strDots = QStringLiteral("...");
    while (!strLeft.isEmpty() && !strRight.isEmpty())
    {
        strLeft.chop(1);
        QString strCandidate = strLeft + strDots + strRight;
        if (metrics.horizontalAdvance(strCandidate) < nMaxWidth)
            return strCandidate;
        strRight.remove(0, 1);
        strCandidate = strLeft + strDots + strRight;
        if (metrics.horizontalAdvance(strCandidate) < nMaxWidth)
            return strCandidate;
    }
    return strText;
}
