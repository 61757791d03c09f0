/*
 * Typed front of an XML document: navigation, saving and loading are forwarded to the
 * ZelXMLInterfaceDef it owns, and values cross that border as text. Writers format a value and
 * hand over the string; readers look up a pugixml node or attribute and parse its text, or answer
 * the caller's default when the lookup comes back empty. An optional queue of deferred reads
 * belongs to the document's present content, so whatever replaces or destroys that content runs
 * the queue first.
 */
#include "ZelMasterXMLInterface.h"

#include "ZelBase64.h"
#include "ZelDeferredReads.h"
#include "ZelNumberText.h"
#include "ZelXMLInterfaceDef.h"

namespace
{
// Returns string literals, so the pointer stays valid without a copy or an owner.
const char* BoolText(bool value)
{
    return value ? "true" : "false";
}
} // namespace

ZelMasterXMLInterface::ZelMasterXMLInterface()
    : m_pDef(new ZelXMLInterfaceDef(this))
{
}

// The unnamed ReadView argument carries no data; it only selects this overload. The new object
// still owns a ZelXMLInterfaceDef of its own, which is then turned into a view of the other
// document's.
ZelMasterXMLInterface::ZelMasterXMLInterface(const ZelMasterXMLInterface& document, ReadView)
    : m_pDef(new ZelXMLInterfaceDef(this))
{
    m_pDef->ViewOf(*document.m_pDef);
}

ZelMasterXMLInterface::~ZelMasterXMLInterface()
{
    // Queued reads must run while m_pDef still exists; the queue member itself is destroyed only
    // after this body, when the document is already gone.
    FinishDeferredReads();
    delete m_pDef;
}

void ZelMasterXMLInterface::New(const char* rootName, const char* comment)
{
    // The queue is run against the old content before that is replaced. The load methods do the
    // same, and there the queue is used up even if the load then fails.
    FinishDeferredReads();
    m_pDef->New(rootName, comment);
}

bool ZelMasterXMLInterface::LoadFile(const char* path)
{
    FinishDeferredReads();
    return m_pDef->LoadFile(path);
}

bool ZelMasterXMLInterface::LoadFile(const char* path, const char* container, const char* item)
{
    FinishDeferredReads();
    // The list lives on the stack, so its address is good only for the duration of the call.
    const ZelXmlListSplit::List list{container, item};
    return m_pDef->LoadFile(path, &list);
}

const std::vector<const void*>* ZelMasterXMLInterface::ListItems() const
{
    return m_pDef->ListItems();
}

bool ZelMasterXMLInterface::SaveFile(const char* path, bool compress)
{
    return m_pDef->SaveFile(path, compress);
}

unsigned char* ZelMasterXMLInterface::SaveToBuffer(int& count) const
{
    return m_pDef->SaveToBuffer(count);
}

bool ZelMasterXMLInterface::LoadFromBuffer(const void* bytes, int count)
{
    FinishDeferredReads();
    return m_pDef->LoadFromBuffer(bytes, count);
}

void ZelMasterXMLInterface::StartDeferredReads()
{
    // A second call keeps the existing queue, so reads already waiting are not dropped. A view
    // gets no queue here.
    if (!m_pDeferredReads && !m_pDef->IsView())
        m_pDeferredReads = std::make_unique<ZelDeferredReads>();
}

void ZelMasterXMLInterface::FinishDeferredReads()
{
    // Without a queue this does nothing, which lets the destructor, New and the loads call it
    // unconditionally.
    if (!m_pDeferredReads)
        return;
    // The queue stays in place while it runs, so a StartDeferredReads call made from inside a read
    // finds it and does not replace it. Only after the reset can a new queue be started.
    m_pDeferredReads->Run();
    m_pDeferredReads.reset();
}

bool ZelMasterXMLInterface::IsOpen() const
{
    return m_pDef->IsOpen();
}

bool ZelMasterXMLInterface::ToChild(const char* name)
{
    return m_pDef->ToChild(name);
}

bool ZelMasterXMLInterface::AddChild(const char* name)
{
    return m_pDef->AddChild(name);
}

bool ZelMasterXMLInterface::ToFirstChild()
{
    return m_pDef->ToFirstChild();
}

bool ZelMasterXMLInterface::ToNextSibling()
{
    return m_pDef->ToNextSibling();
}

bool ZelMasterXMLInterface::ToParent()
{
    return m_pDef->ToParent();
}

bool ZelMasterXMLInterface::ToTop()
{
    return m_pDef->ToTop();
}

bool ZelMasterXMLInterface::SetBookmark()
{
    return m_pDef->SetBookmark();
}

bool ZelMasterXMLInterface::ReturnToBookmark()
{
    return m_pDef->ReturnToBookmark();
}

std::string ZelMasterXMLInterface::GetTopName() const
{
    return m_pDef->GetTopName();
}

std::string ZelMasterXMLInterface::GetCurrentName() const
{
    return m_pDef->GetCurrentName();
}

bool ZelMasterXMLInterface::IsCurrentName(const char* name) const
{
    return m_pDef->IsCurrentName(name);
}

std::string ZelMasterXMLInterface::GetCurrentText() const
{
    return m_pDef->GetCurrentText();
}

const void* ZelMasterXMLInterface::GetPlace() const
{
    return m_pDef->GetPlace();
}

bool ZelMasterXMLInterface::ToPlace(const void* place)
{
    return m_pDef->ToPlace(place);
}

// ---- values ---------------------------------------------------------------------

bool ZelMasterXMLInterface::WriteBool(const char* name, bool value)
{
    return m_pDef->WriteValue(name, BoolText(value));
}

bool ZelMasterXMLInterface::WriteInt(const char* name, int value)
{
    // The formatted temporary lives until the end of the full expression, so its c_str() is valid
    // throughout the WriteValue call. The other formatting writers rely on the same rule.
    return m_pDef->WriteValue(name, ZelFormatInt(value).c_str());
}

bool ZelMasterXMLInterface::WriteFloat(const char* name, float value)
{
    // Widening to double is exact and lets both real types share one formatter; 0.1f therefore
    // arrives there as about 0.10000000149, not as 0.1.
    return m_pDef->WriteValue(name, ZelFormatReal(static_cast<double>(value)).c_str());
}

bool ZelMasterXMLInterface::WriteDouble(const char* name, double value)
{
    return m_pDef->WriteValue(name, ZelFormatReal(value).c_str());
}

bool ZelMasterXMLInterface::WriteString(const char* name, const std::string& value)
{
    return m_pDef->WriteValue(name, value.c_str());
}

bool ZelMasterXMLInterface::WriteBinary(const char* name, const void* bytes, int count)
{
    // Checked before encoding, so a large block is not converted to text when there is no open
    // document to take it.
    if (!IsOpen())
        return false;
    std::string text;
    if (!Base64Encode(bytes, count, text))
        return false;
    return m_pDef->WriteValue(name, text.c_str());
}

bool ZelMasterXMLInterface::ReadBool(const char* name, bool defaultValue) const
{
    const pugi::xml_node node = m_pDef->FindValue(name);
    return node ? ZelParseBool(node.child_value()) : defaultValue;
}

int ZelMasterXMLInterface::ReadInt(const char* name, int defaultValue) const
{
    const pugi::xml_node node = m_pDef->FindValue(name);
    // The default stands in for a missing element only. An element that exists but is empty yields
    // "" from child_value() and still goes to the parser, so a default of 7 is not used for it.
    // The other scalar readers follow the same pattern.
    return node ? ZelParseInt(node.child_value()) : defaultValue;
}

float ZelMasterXMLInterface::ReadFloat(const char* name, float defaultValue) const
{
    const pugi::xml_node node = m_pDef->FindValue(name);
    return node ? ZelParseFloat(node.child_value()) : defaultValue;
}

double ZelMasterXMLInterface::ReadDouble(const char* name, double defaultValue) const
{
    const pugi::xml_node node = m_pDef->FindValue(name);
    return node ? ZelParseReal(node.child_value()) : defaultValue;
}

std::string ZelMasterXMLInterface::ReadString(const char* name, const std::string& defaultValue) const
{
    const pugi::xml_node node = m_pDef->FindValue(name);
    return node ? std::string(node.child_value()) : defaultValue;
}

// The result points into the document's own text, so it must not be used after that element
// changes or the document goes away. When the default is returned, it is the caller's view, with
// the lifetime of the caller's characters.
std::string_view ZelMasterXMLInterface::ReadStringView(const char* name, std::string_view defaultValue) const
{
    const pugi::xml_node node = m_pDef->FindValue(name);
    return node ? std::string_view(node.child_value()) : defaultValue;
}

bool ZelMasterXMLInterface::ReadBinary(const char* name, void* buffer, int count) const
{
    const pugi::xml_node node = m_pDef->FindValue(name);
    if (!node)
        return false;
    const std::string_view text(node.child_value());
    // Empty text counts as failure just like a missing element; in both cases the buffer is left
    // as the caller passed it.
    if (text.empty())
        return false;
    return Base64Decode(text, buffer, count);
}

void ZelMasterXMLInterface::ReadStringViews(const char* const* names, int count, std::string_view* values) const
{
    // Clearing every entry first means that one the lookup does not fill comes out as an empty
    // view instead of keeping the caller's old content. There is no default per name.
    for (int i = 0; i < count; ++i)
        values[i] = std::string_view();
    m_pDef->FindValues(names, count, values);
}

// ---- attributes -----------------------------------------------------------------

bool ZelMasterXMLInterface::WriteAttributeFloat(const char* name, float value)
{
    return m_pDef->WriteAttribute(name, ZelFormatReal(static_cast<double>(value)).c_str());
}

bool ZelMasterXMLInterface::WriteAttributeInt(const char* name, int value)
{
    return m_pDef->WriteAttribute(name, ZelFormatInt(value).c_str());
}

bool ZelMasterXMLInterface::WriteAttributeBool(const char* name, bool value)
{
    return m_pDef->WriteAttribute(name, BoolText(value));
}

bool ZelMasterXMLInterface::WriteAttributeString(const char* name, const std::string& value)
{
    return m_pDef->WriteAttribute(name, value.c_str());
}

float ZelMasterXMLInterface::ReadAttributeFloat(const char* name, float defaultValue) const
{
    const pugi::xml_attribute attr = m_pDef->FindAttribute(name);
    // An attribute that is present with an empty value still goes to the parser; only a null
    // attribute handle selects the default.
    return attr ? ZelParseFloat(attr.value()) : defaultValue;
}

int ZelMasterXMLInterface::ReadAttributeInt(const char* name, int defaultValue) const
{
    const pugi::xml_attribute attr = m_pDef->FindAttribute(name);
    return attr ? ZelParseInt(attr.value()) : defaultValue;
}

bool ZelMasterXMLInterface::ReadAttributeBool(const char* name, bool defaultValue) const
{
    const pugi::xml_attribute attr = m_pDef->FindAttribute(name);
    return attr ? ZelParseBool(attr.value()) : defaultValue;
}

std::string ZelMasterXMLInterface::ReadAttributeString(const char* name, const std::string& defaultValue) const
{
    const pugi::xml_attribute attr = m_pDef->FindAttribute(name);
    // Copies the text, so unlike the view variant below the result stays usable after the document
    // changes.
    return attr ? std::string(attr.value()) : defaultValue;
}

std::string_view ZelMasterXMLInterface::ReadAttributeStringView(const char* name, std::string_view defaultValue) const
{
    const pugi::xml_attribute attr = m_pDef->FindAttribute(name);
    return attr ? std::string_view(attr.value()) : defaultValue;
}
