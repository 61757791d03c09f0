/*
 * Walks the text once, collecting the current word and remembering which quote is open. A word
 * ends only at a blank outside quotes or at the end of the text, so quoted and unquoted pieces
 * that touch join into one word: a"b c"d gives ab cd.
 */
#include "dialogs/SplitOptionsText.h"

bool SplitOptionsText(const QString& strText, QStringList& vWords, QString& strProblem)
{
    vWords.clear();
    strProblem.clear();
    QString strWord;
    bool bInWord = false;    // a word has begun, possibly with an empty quote
    QChar cQuote;            // the open quote, null outside quotes
    for (qsizetype i = 0; i < strText.size(); ++i)
    {
        const QChar c = strText[i];
        // Inside double quotes only a double quote can be escaped, so \' keeps its backslash
        // there; inside single quotes nothing can.
        const bool bEscapedQuote = c == u'\\' && cQuote != u'\'' && i + 1 < strText.size() &&
                                   (strText[i + 1] == u'"' || (cQuote.isNull() && strText[i + 1] == u'\''));
        if (bEscapedQuote)
        {
            strWord += strText[++i];
            bInWord = true;
        }
        else if (!cQuote.isNull())
        {
            if (c == cQuote)
                cQuote = QChar();
            else
                strWord += c;
        }
        else if (c == u'"' || c == u'\'')
        {
            cQuote = c;
            // Set at the quote itself, so "" counts as a word though it adds no character.
            bInWord = true;
        }
        else if (c.isSpace())
        {
            if (bInWord)
                vWords.append(strWord);
            strWord.clear();
            bInWord = false;
        }
        else
        {
            strWord += c;
            bInWord = true;
        }
    }
    if (!cQuote.isNull())
    {
        vWords.clear();
        strProblem = cQuote == u'"' ? QStringLiteral("The command line options have an unmatched double quote (\").")
                                    : QStringLiteral("The command line options have an unmatched single quote (').");
        return false;
    }
    if (bInWord)
        vWords.append(strWord);
    return true;
}
