#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What a console tag does when the reader completes it.
enum class EConsoleTagKind
{
    Marker,    // writes the tag's marker and asks for the output to be shown
    Alert,     // a marker; the rest of the line is also an alert text
    Fatal,     // a marker; the program ends after its next render
    Flush,     // render now
    Bold,      // toggles emphasis
    Italic,
    Underline,
    IndentIn,  // one indentation level more, writes nothing
    IndentOut, // one level less, never below 0
    Silent     // consumed, writes nothing (another program's progress tags)
};

// Which of the reader's counters a tag raises.
enum class EConsoleCount
{
    None,
    Warning,
    Error
};

struct SConsoleTag
{
    const char* pName;
    EConsoleTagKind eKind;
    // The HTML written for marker tags; null for the others.
    const char* pMarker;
    EConsoleCount eCount = EConsoleCount::None;
};

// The Modeler's console tags.
const std::vector<SConsoleTag>& ModelerConsoleTags();

// Turns tagged console text ("<warning>text<b>bold<b>\n") into HTML, one
// character at a time, so a text may arrive in any pieces. Every line begins
// with "<br/>&gt;&nbsp;" and three "&nbsp;" per indentation level. A tag
// that is not in the table, or a broken one, is shown as written, except the
// colour tags ("fc" or "bc" and up to six characters), which are dropped.
// Text is not escaped: only '<' has a meaning; with bEscapeBackslashes a
// backslash is doubled and a brace gets one in front ("\\", "\{"). No
// widgets here: the view reads the HTML, the requests (show the output,
// alerts, flush) and the warning and error counts after each text.
class CConsoleTagReader
{
public:
    // The table must outlive the reader.
    explicit CConsoleTagReader(const std::vector<SConsoleTag>& tags = ModelerConsoleTags(),
                               bool bEscapeBackslashes = false);

    void Feed(const char* pText, std::size_t nLength);
    void Feed(const std::string& strText) { Feed(strText.data(), strText.size()); }

    // Everything read so far as HTML; only ever grows until Clear.
    const std::string& GetHtml() const { return m_strHtml; }
    // The emphasis open at the end of the HTML, as opening tags: a piece of
    // HTML cut from the middle renders the same after it.
    std::string GetOpenEmphasis() const;
    // Empties the HTML; the open tag, emphasis and indentation stay.
    void Clear() { m_strHtml.clear(); }

    // Requests gathered since they were last taken.
    bool TakeShowOutput() { return Take(m_bShowOutput); }
    bool TakeFlush() { return Take(m_bFlush); }
    // The texts of the alert lines completed since, in order.
    std::vector<std::string> TakeAlerts();
    bool IsFatal() const { return m_bFatal; }
    // Tags read that count as a warning or an error, since ResetCounts.
    int GetWarningCount() const { return m_nWarnings; }
    int GetErrorCount() const { return m_nErrors; }
    void ResetCounts()
    {
        m_nWarnings = 0;
        m_nErrors = 0;
    }

private:
    static bool Take(bool& bFlag)
    {
        const bool b = bFlag;
        bFlag = false;
        return b;
    }
    const SConsoleTag* Find(const std::string& strName) const;
    bool IsValidPrefix(const std::string& strName) const;
    void LineStart();
    void Text(char c);
    // Characters without '<' and newline.
    void TextRun(const char* pRun, std::size_t nLength);
    void AppendEscaped(const char* pRun, std::size_t nLength);
    void CompleteTag();

    const std::vector<SConsoleTag>& m_tags;
    std::string m_strHtml;
    std::string m_strTag;
    std::string m_strAlertText;
    std::vector<std::string> m_vAlerts;
    unsigned int m_nIndent = 0;
    int m_nWarnings = 0;
    int m_nErrors = 0;
    const bool m_bEscapeBackslashes;
    bool m_bInTag = false;
    bool m_bLineStart = true;
    bool m_bAlertPending = false;
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    bool m_bShowOutput = false;
    bool m_bFlush = false;
    bool m_bFatal = false;
};
