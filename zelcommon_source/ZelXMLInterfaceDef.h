#pragma once

#include "ZelXMLChildLookup.h"
#include "ZelXmlListSplit.h"

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>

class ZelMasterXMLInterface;

// Private implementation of ZelMasterXMLInterface; the only place that sees the
// XML library. The document is open exactly when m_xRoot is not null.
class ZelXMLInterfaceDef
{
public:
    // Largest document text accepted from a file or buffer; keeps a hostile
    // compressed input from inflating without bound.
    static constexpr size_t kMaxDocumentBytes = size_t(1) << 30;
    // The XML library's options every document is read with.
    static constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // Header text of version 6 run-time model files, which may follow a model's XML.
    static const char kRunTimeMarker[];

    explicit ZelXMLInterfaceDef(ZelMasterXMLInterface* owner);
    virtual ~ZelXMLInterfaceDef();

    void Clear();
    void New(const char* rootName, const char* comment);
    // pList: a long list under the root to parse side by side (see
    // ZelXmlListSplit); null parses the text whole.
    bool LoadFile(const char* path, const ZelXmlListSplit::List* pList = nullptr);
    // The places of the list's items when the last load parsed it apart; else null.
    const std::vector<const void*>* ListItems() const;
    bool SaveFile(const char* path, bool compress) const;
    unsigned char* SaveToBuffer(int& count) const;
    bool LoadFromBuffer(const void* bytes, int count);
    bool IsOpen() const { return !m_xRoot.empty(); }
    // Becomes a read-only view of the source's document at its cursor (see
    // ZelMasterXMLInterface::kReadView).
    void ViewOf(const ZelXMLInterfaceDef& source);
    bool IsView() const { return m_bView; }
    const void* GetPlace() const;
    bool ToPlace(const void* place);

    bool ToChild(const char* name);
    bool AddChild(const char* name);
    bool ToFirstChild();
    bool ToNextSibling();
    bool ToParent();
    bool ToTop();
    bool SetBookmark();
    bool ReturnToBookmark();
    std::string GetTopName() const;
    std::string GetCurrentName() const;
    bool IsCurrentName(const char* name) const;
    std::string GetCurrentText() const;

    bool WriteValue(const char* name, const char* text);
    // The first child element of the cursor with the name; null when none or closed.
    pugi::xml_node FindValue(const char* name) const;
    // The texts of the first children of the (distinct) names, in one pass.
    // The values come in with no data; those of names no child bears stay so.
    void FindValues(const char* const* names, int count, std::string_view* values) const;
    bool WriteAttribute(const char* name, const char* text);
    pugi::xml_attribute FindAttribute(const char* name) const;

    // Reads a gzip-compressed or plain file whole; false on open, read or
    // decompression errors (a truncated or corrupt stream included) and when the
    // data exceeds maxBytes.
    static bool ReadFileData(const char* path, std::string& data, size_t maxBytes);
    // Offset just past the end of the first top-level element, looking only at
    // the text before the first zero byte; npos when that element does not close.
    static size_t FindRootEnd(const char* data, size_t size);
    // Drops a run-time model appended after the XML: from one byte before the
    // last run-time header on, when that header lies after the root element.
    static void CutRunTimeModel(std::string& data);

private:
    bool Parse(std::string&& text, const ZelXmlListSplit::List* pList = nullptr);
    bool IsSplit() const { return !m_split.Items().empty(); }
    void Serialise(pugi::xml_writer& writer) const;

public:
    pugi::xml_node m_xCursor;
    ZelMasterXMLInterface* m_pOwner;
    // The text of a loaded document, parsed in place: the document's names
    // and values point into it.
    std::string m_strText;
    pugi::xml_document m_xDocument;
    // A loaded text whose long list was parsed apart (when it holds items);
    // m_xRoot is then its main document's, and m_strText stays empty.
    ZelXmlListSplit m_split;
    pugi::xml_node m_xRoot;
    pugi::xml_node m_xBookmark;

private:
    // The look-up for the cursor element: the one kept for it, else the
    // one used less recently, started afresh. Two, so that a reader that
    // steps into a child and back keeps its place in the parent.
    ZelXMLChildLookup& LookupFor(const pugi::xml_node& parent) const;
    void ResetLookups();

    // Remember the reads under elements; a read changes nothing a caller
    // sees, so the const readers may use them.
    mutable ZelXMLChildLookup m_aLookups[2];
    mutable int m_nLastLookup = 0;
    // A view reads another document's elements and writes none of them.
    bool m_bView = false;
};
