#pragma once

#include <QString>

class QFontMetrics;

// The text shortened in its middle ("C:/Tre...s/oak.vqs") until it is
// narrower than nMaxWidth pixels; a text that fits, or one that cannot be
// shortened enough, comes back unchanged.
QString ElideMiddle(const QString& strText, int nMaxWidth, const QFontMetrics& metrics);
