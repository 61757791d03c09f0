#pragma once

#include "ZelXMLInterface.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZelDeferredReads;
class ZelXMLInterfaceDef;

// The XML document of the system: a cursor walks the element tree and values are
// written and read as named child elements of the cursor. Models, templates,
// settings, view states, the clipboard and undo snapshots all pass through it.
//
// Value encodings: booleans "true"/"false", integers "%d", reals "%g" with '.'
// as decimal point whatever the locale, binary blocks base64 without line breaks.
// Every operation on a closed document changes nothing and answers false (or
// the reader's default). Nothing is printed; callers report failures.
class ZelMasterXMLInterface : public ZelXMLInterface
{
public:
    ZelMasterXMLInterface();
    // A read-only view of an open document at its cursor: a cursor and child
    // look-ups of its own, so that several threads read one parsed document
    // side by side, each through its own view. Writes are refused, and pieces
    // of reading are never deferred. Valid while the document lives unchanged.
    struct ReadView
    {
    };
    static constexpr ReadView kReadView{};
    ZelMasterXMLInterface(const ZelMasterXMLInterface& document, ReadView);
    ~ZelMasterXMLInterface() override;
    ZelMasterXMLInterface(const ZelMasterXMLInterface&) = delete;
    ZelMasterXMLInterface& operator=(const ZelMasterXMLInterface&) = delete;

    // Document life.
    // Starts an empty document with the given root (and a leading comment when
    // comment is not empty); the cursor stands on the root.
    void New(const char* rootName, const char* comment = "");
    // Reads a gzip-compressed or plain file. A failed load leaves the document closed.
    bool LoadFile(const char* path);
    // The same for a file whose root holds one long list (container elements
    // holding item elements, as a model file's nodes), which is parsed side
    // by side when large. Then the container element reads empty, ListItems
    // gives its items' places in document order, and the document is only
    // read: saves of it are refused.
    bool LoadFile(const char* path, const char* container, const char* item);
    // Null unless the last load parsed a list apart; never for a view.
    const std::vector<const void*>* ListItems() const;
    // Writes the document, gzip-compressed or plain. The file is written beside
    // the target under a temporary name and replaces it only when complete.
    bool SaveFile(const char* path, bool compress);
    // Serialised and zlib-compressed document (4-byte big-endian length, then a
    // zlib stream); the caller frees it with delete[]. Null with count 0 on failure.
    unsigned char* SaveToBuffer(int& count) const;
    bool LoadFromBuffer(const void* bytes, int count);
    bool IsOpen() const;

    // Cursor. Each answers true when it moved; false leaves the cursor unchanged.
    bool ToChild(const char* name);
    bool AddChild(const char* name);
    bool ToFirstChild();
    bool ToNextSibling();
    // Stops at the top: the bookmark when one is set, else the root.
    bool ToParent();
    bool ToTop();
    // Sets the bookmark to the cursor unless one is set already.
    bool SetBookmark();
    // Cursor back to the bookmark, which is then cleared.
    bool ReturnToBookmark();
    std::string GetTopName() const;
    std::string GetCurrentName() const;
    // Whether the cursor is an element of this name; no copy of the name.
    bool IsCurrentName(const char* name) const;
    std::string GetCurrentText() const;
    // The cursor's place, to return to with ToPlace in this document or in a
    // view of it; null when closed.
    const void* GetPlace() const;
    bool ToPlace(const void* place);

    // Values: child elements of the cursor; a writer appends (never replaces), a
    // reader takes the first element of the name and answers the default only
    // when it is missing (an empty element reads as 0, false or "").
    bool WriteBool(const char* name, bool value);
    bool WriteInt(const char* name, int value);
    bool WriteFloat(const char* name, float value);
    bool WriteDouble(const char* name, double value);
    bool WriteString(const char* name, const std::string& value);
    bool WriteBinary(const char* name, const void* bytes, int count);

    bool ReadBool(const char* name, bool defaultValue) const;
    int ReadInt(const char* name, int defaultValue) const;
    float ReadFloat(const char* name, float defaultValue) const;
    double ReadDouble(const char* name, double defaultValue) const;
    std::string ReadString(const char* name, const std::string& defaultValue) const;
    // The text itself, without a copy; valid until the document changes.
    std::string_view ReadStringView(const char* name, std::string_view defaultValue) const;
    // Decodes exactly count bytes; false, buffer untouched, for a missing or empty element.
    bool ReadBinary(const char* name, void* buffer, int count) const;
    // The texts of several values in one pass over the cursor's children, for
    // a reader that wants most of an element: values[i] views the first
    // element named names[i], as ReadStringView would, and has no data (null)
    // when there is none. Names listed in document order cost one comparison
    // each. Valid until the document changes.
    void ReadStringViews(const char* const* names, int count, std::string_view* values) const;

    // Attributes of the cursor element (the cursor does not move).
    bool WriteAttributeFloat(const char* name, float value);
    bool WriteAttributeInt(const char* name, int value);
    bool WriteAttributeBool(const char* name, bool value);
    bool WriteAttributeString(const char* name, const std::string& value);
    float ReadAttributeFloat(const char* name, float defaultValue) const;
    int ReadAttributeInt(const char* name, int defaultValue) const;
    bool ReadAttributeBool(const char* name, bool defaultValue) const;
    std::string ReadAttributeString(const char* name, const std::string& defaultValue) const;
    // The text itself, without a copy; valid until the document changes.
    std::string_view ReadAttributeStringView(const char* name, std::string_view defaultValue) const;

    // Deferred reads. Once started, readers may hand pieces of their reading
    // to GetDeferredReads() instead of doing them at once; FinishDeferredReads
    // runs them side by side and stops. The pieces read the document's text:
    // loading, starting a new document and destroying this one finish first.
    void StartDeferredReads();
    void FinishDeferredReads();
    // The list to hand pieces to; null when not started (read at once).
    ZelDeferredReads* GetDeferredReads() const { return m_pDeferredReads.get(); }

private:
    ZelXMLInterfaceDef* m_pDef;
    std::unique_ptr<ZelDeferredReads> m_pDeferredReads;
};
