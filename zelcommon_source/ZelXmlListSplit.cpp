#include "ZelXmlListSplit.h"

#include <algorithm>
#include <cstring>

namespace
{
// Pieces a thread takes on average (uneven items even out); a piece has at
// least this share of the least list worth splitting.
const size_t kPiecesPerThread = 4;
const size_t kMinPieceShare = 8;

// Piece boundaries in [begin, end): each after an item's closing tag, about
// step bytes apart, and never one that leaves only space before end (a piece
// without an item); begin first and end last.
std::vector<size_t> PieceBounds(std::string_view text, size_t begin, size_t end, size_t step,
                                const std::string& itemClose)
{
    std::vector<size_t> bounds{begin};
    while (end - bounds.back() > step)
    {
        const size_t at = text.find(itemClose, bounds.back() + step);
        if (at == std::string_view::npos)
            break;
        const size_t after = at + itemClose.size();
        if (after >= end || text.find_first_not_of(" \t\r\n", after) >= end)
            break;
        bounds.push_back(after);
    }
    bounds.push_back(end);
    return bounds;
}
} // namespace

void ZelXmlListSplit::Clear()
{
    m_main.reset();
    m_strMain = std::string();
    m_vPieces.clear();
    m_vItems.clear();
}

bool ZelXmlListSplit::ParseMain(const List& list, size_t nOpenAt, unsigned options)
{
    const pugi::xml_parse_result result =
        m_main.load_buffer_inplace(m_strMain.data(), m_strMain.size(), options, pugi::encoding_utf8);
    if (!result)
        return false;
    // The list's element is the root's first of its name, empty, and its
    // start tag the one the text was cut after (the names point into the
    // text): a tag inside a comment or a value never passes.
    const pugi::xml_node container = m_main.document_element().child(list.m_pContainer);
    return container && container.name() == m_strMain.data() + nOpenAt + 1 && !container.first_child();
}

bool ZelXmlListSplit::Parse(std::string_view text, const List& list, unsigned options, size_t minBytes,
                            int nThreads)
{
    Clear();
    if (nThreads < 2)
        return false;
    const std::string open = std::string("<") + list.m_pContainer + ">";
    const std::string close = std::string("</") + list.m_pContainer + ">";
    const size_t nOpenAt = text.find(open);
    const size_t nCloseAt = text.rfind(close);
    if (nOpenAt == std::string_view::npos || nCloseAt == std::string_view::npos)
        return false;
    const size_t nBegin = nOpenAt + open.size();
    if (nCloseAt < nBegin || nCloseAt - nBegin < std::max(minBytes, size_t(1)))
        return false;

    const size_t nStep = std::max((nCloseAt - nBegin) / (static_cast<size_t>(nThreads) * kPiecesPerThread),
                                  std::max(minBytes / kMinPieceShare, size_t(1)));
    const std::vector<size_t> bounds =
        PieceBounds(text, nBegin, nCloseAt, nStep, std::string("</") + list.m_pItem + ">");
    const long nPieces = static_cast<long>(bounds.size()) - 1;
    if (nPieces < 2)
        return false;

    // The text around the list: the start tag of its element, then at once its end tag.
    m_strMain.reserve(nBegin + (text.size() - nCloseAt));
    m_strMain.assign(text.substr(0, nBegin));
    m_strMain.append(text.substr(nCloseAt));
    m_vPieces.resize(static_cast<size_t>(nPieces));
    std::vector<std::vector<const void*>> vPieceItems(static_cast<size_t>(nPieces));
    std::vector<char> vGood(static_cast<size_t>(nPieces) + 1, 0);
    const int nTeam = nCloseAt - nBegin >= kLeastListBytes ? nThreads : 1;
    // Task 0 is the main document, the others the pieces.
#pragma omp parallel for schedule(dynamic, 1) num_threads(nTeam) if (nTeam > 1)
    for (long nTask = 0; nTask <= nPieces; ++nTask)
    {
        if (nTask == 0)
        {
            vGood[0] = ParseMain(list, nOpenAt, options) ? 1 : 0;
            continue;
        }
        const size_t nPiece = static_cast<size_t>(nTask) - 1;
        auto pPiece = std::make_unique<pugi::xml_document>();
        const pugi::xml_parse_result result =
            pPiece->load_buffer(text.data() + bounds[nPiece], bounds[nPiece + 1] - bounds[nPiece],
                                options | pugi::parse_fragment, pugi::encoding_utf8);
        // Whole items and nothing else: the text between them reads as the
        // list's own space, which a parse of the whole drops too.
        bool bGood = static_cast<bool>(result);
        std::vector<const void*>& items = vPieceItems[nPiece];
        for (pugi::xml_node item = pPiece->first_child(); bGood && item; item = item.next_sibling())
        {
            bGood = item.type() == pugi::node_element && std::strcmp(item.name(), list.m_pItem) == 0;
            items.push_back(item.internal_object());
        }
        vGood[static_cast<size_t>(nTask)] = bGood && !items.empty() ? 1 : 0;
        m_vPieces[nPiece] = std::move(pPiece);
    }
    if (std::find(vGood.begin(), vGood.end(), 0) != vGood.end())
    {
        Clear();
        return false;
    }
    size_t nItems = 0;
    for (const std::vector<const void*>& items : vPieceItems)
        nItems += items.size();
    m_vItems.reserve(nItems);
    for (const std::vector<const void*>& items : vPieceItems)
        m_vItems.insert(m_vItems.end(), items.begin(), items.end());
    return true;
}
