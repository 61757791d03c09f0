/*
 * Reads console text as a small state machine and appends HTML to m_strHtml. Feed is either
 * outside a tag, where runs go to TextRun and newlines to Text, or inside one, where characters
 * gather in m_strTag until '>' calls CompleteTag or an impossible name is written out as text. The
 * state lives in members, so a tag may be split between two calls of Feed. LineStart writes a
 * line's prefix late, when its first output comes, which lets indentation tags at the start still
 * shape that line.
 */
#include "ConsoleTagReader.h"

#include <cstring>

namespace
{
// Colour tags: "fc" or "bc" and up to six more characters, dropped.
bool IsColourTag(const std::string& strName)
{
    // Also tested while the tag is still being read, so a ninth character breaks it; "fcE0990A"
    // with eight still fits.
    return strName.size() >= 2 && strName.size() <= 8 && (strName[0] == 'f' || strName[0] == 'b') &&
           strName[1] == 'c';
}
} // namespace

const std::vector<SConsoleTag>& ModelerConsoleTags()
{
    // Static, because readers keep a reference to the table rather than a copy.
    static const std::vector<SConsoleTag> tags = {
        {"warning", EConsoleTagKind::Marker, "<font color=\"#E0990A\">[WARNING]</font>&nbsp;"},
        {"error", EConsoleTagKind::Marker, "<font color=\"#C80A0A\">[ERROR]</font>&nbsp;"},
        {"alert", EConsoleTagKind::Alert, "<font color=\"#C80A0A\"><b>[ALERT]</b></font>&nbsp;"},
        {"fatal", EConsoleTagKind::Fatal, "<font color=\"#C80A0A\"><b>[FATAL ERROR]</b></font>&nbsp;"},
        {"flush", EConsoleTagKind::Flush, nullptr},
        {"b", EConsoleTagKind::Bold, nullptr},
        {"i", EConsoleTagKind::Italic, nullptr},
        {"ul", EConsoleTagKind::Underline, nullptr},
        {"t+", EConsoleTagKind::IndentIn, nullptr},
        {"t-", EConsoleTagKind::IndentOut, nullptr},
    };
    return tags;
}

CConsoleTagReader::CConsoleTagReader(const std::vector<SConsoleTag>& tags, bool bEscapeBackslashes)
    : m_tags(tags),
      m_bEscapeBackslashes(bEscapeBackslashes)
{
    m_strTag.reserve(16);
}

void CConsoleTagReader::Feed(const char* pText, std::size_t nLength)
{
    for (std::size_t i = 0; i < nLength; ++i)
    {
        const char c = pText[i];
        if (!m_bInTag)
        {
            if (c == '<')
            {
                m_strTag.clear();
                m_bInTag = true;
            }
            else if (c == '\n')
                Text(c);
            else
            {
                // A run of plain characters goes in at once.
                std::size_t nEnd = i + 1;
                while (nEnd < nLength && pText[nEnd] != '<' && pText[nEnd] != '\n')
                    ++nEnd;
                TextRun(pText + i, nEnd - i);
                // The loop's ++i then lands on the character that ended the run.
                i = nEnd - 1;
            }
            continue;
        }
        if (c == '>')
        {
            CompleteTag();
            continue;
        }
        m_strTag.push_back(c);
        if (IsValidPrefix(m_strTag))
            continue;
        // Shown as written; the character that broke the tag is read again
        // on its own, so a '<' opens the next tag and a newline ends the line.
        m_strTag.pop_back();
        m_bInTag = false;
        LineStart();
        m_strHtml += "&lt;";
        m_strHtml += m_strTag;
        if (m_bAlertPending)
            (m_strAlertText += '<') += m_strTag;
        // At i = 0 this wraps around, and the loop's ++i brings it back to 0. For "<wax" the 'x'
        // breaks the tag: "&lt;wa" is written, then 'x' is read as text.
        --i;
    }
}

std::string CConsoleTagReader::GetOpenEmphasis() const
{
    std::string str;
    if (m_bBold)
        str += "<b>";
    if (m_bItalic)
        str += "<i>";
    if (m_bUnderline)
        str += "<u>";
    return str;
}

std::vector<std::string> CConsoleTagReader::TakeAlerts()
{
    // Leaves the list empty for the next alerts; an alert whose line has not ended yet is not in
    // it.
    std::vector<std::string> v;
    v.swap(m_vAlerts);
    return v;
}

const SConsoleTag* CConsoleTagReader::Find(const std::string& strName) const
{
    for (const SConsoleTag& tag : m_tags)
        if (strName == tag.pName)
            return &tag;
    return nullptr;
}

bool CConsoleTagReader::IsValidPrefix(const std::string& strName) const
{
    // A lone 'f' or 'b' is not a colour tag yet and gets through by a table name such as "flush"
    // or "b".
    if (IsColourTag(strName))
        return true;
    // strncmp stops at a null character, so the length test is what rejects a "b" followed by one.
    for (const SConsoleTag& tag : m_tags)
        if (std::strncmp(tag.pName, strName.c_str(), strName.size()) == 0 && std::strlen(tag.pName) >= strName.size())
            return true;
    return false;
}

void CConsoleTagReader::LineStart()
{
    if (!m_bLineStart)
        return;
    m_strHtml += "<br/>&gt;&nbsp;";
    for (unsigned int i = 0; i < m_nIndent; ++i)
        m_strHtml += "&nbsp;&nbsp;&nbsp;";
    m_bLineStart = false;
}

void CConsoleTagReader::TextRun(const char* pRun, std::size_t nLength)
{
    LineStart();
    if (m_bAlertPending)
        m_strAlertText.append(pRun, nLength);
    if (m_bEscapeBackslashes)
        AppendEscaped(pRun, nLength);
    else
        m_strHtml.append(pRun, nLength);
}

void CConsoleTagReader::AppendEscaped(const char* pRun, std::size_t nLength)
{
    // nStart marks the first character not yet copied: "a{b" is written as "a", "\{", "b".
    std::size_t nStart = 0;
    for (std::size_t i = 0; i < nLength; ++i)
    {
        const char c = pRun[i];
        if (c != '\\' && c != '{' && c != '}')
            continue;
        m_strHtml.append(pRun + nStart, i - nStart);
        m_strHtml += '\\';
        m_strHtml += c;
        nStart = i + 1;
    }
    m_strHtml.append(pRun + nStart, nLength - nStart);
}

void CConsoleTagReader::Text(char c)
{
    // Runs before the newline too, so an empty line still gets its prefix.
    LineStart();
    if (c == '\n')
    {
        m_bLineStart = true;
        if (m_bAlertPending)
        {
            m_bAlertPending = false;
            // A moved-from string has unspecified content, hence the clear after it.
            m_vAlerts.push_back(std::move(m_strAlertText));
            m_strAlertText.clear();
        }
    }
    else if (m_bAlertPending)
        m_strAlertText += c;
    m_strHtml += c;
}

void CConsoleTagReader::CompleteTag()
{
    m_bInTag = false;
    const SConsoleTag* pTag = Find(m_strTag);
    // Indentation, colour and silent tags return before LineStart, so they open no line; a flush
    // tag does open one.
    if (pTag != nullptr && pTag->eKind == EConsoleTagKind::IndentIn)
    {
        ++m_nIndent;
        return;
    }
    if (pTag != nullptr && pTag->eKind == EConsoleTagKind::IndentOut)
    {
        if (m_nIndent > 0)
            --m_nIndent;
        return;
    }
    // The table is searched first, so an entry with a colour-like name keeps its own meaning.
    if (pTag == nullptr && IsColourTag(m_strTag))
        return;
    if (pTag != nullptr && pTag->eKind == EConsoleTagKind::Silent)
        return;
    LineStart();
    if (pTag == nullptr)
    {
        ((m_strHtml += "&lt;") += m_strTag) += "&gt;";
        if (m_bAlertPending)
            ((m_strAlertText += '<') += m_strTag) += '>';
        return;
    }
    auto toggle = [this](bool& bOpen, const char* pOpen, const char* pClose)
    {
        m_strHtml += bOpen ? pClose : pOpen;
        bOpen = !bOpen;
    };
    if (pTag->eCount == EConsoleCount::Warning)
        ++m_nWarnings;
    else if (pTag->eCount == EConsoleCount::Error)
        ++m_nErrors;
    switch (pTag->eKind)
    {
    case EConsoleTagKind::Bold:
        toggle(m_bBold, "<b>", "</b>");
        break;
    case EConsoleTagKind::Italic:
        toggle(m_bItalic, "<i>", "</i>");
        break;
    case EConsoleTagKind::Underline:
        toggle(m_bUnderline, "<u>", "</u>");
        break;
    case EConsoleTagKind::Flush:
        m_bFlush = true;
        break;
    case EConsoleTagKind::Alert:
        // A second alert tag on the same line starts the text over.
        m_bAlertPending = true;
        m_strAlertText.clear();
        [[fallthrough]];
    case EConsoleTagKind::Fatal:
    case EConsoleTagKind::Marker:
        if (pTag->pMarker != nullptr)
            m_strHtml += pTag->pMarker;
        // A fatal tag does not ask for the output to be shown, and nothing in the reader clears
        // m_bFatal again.
        if (pTag->eKind == EConsoleTagKind::Fatal)
            m_bFatal = true;
        else
            m_bShowOutput = true;
        break;
    default:
        break;
    }
}
