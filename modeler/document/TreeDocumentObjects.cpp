#include "document/TreeDocument.h"

#include "ZelLight.h"
#include "ZelMasterXMLInterface.h"
#include "ZelNode.h"
#include "ZelProperty.h"
#include "ZelIdleThreads.h"
#include "HostServices.h"
#include "assets/AssetsUndoXml.h"
#include "assets/CAssets.h"
#include "document/GuidText.h"
#include "document/LoadNodeIndex.h"
#include "document/ObjectPropertyBlock.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "model/ObjectManager.h"
#include "model/TreeEditTools.h"
#include "node/CNode.h"
#include "nodes/leaf/LeafNode.h"
#include "nodes/start/StartNode.h"
#include "wind/CFan.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
// Default of string reads whose absence must be noticed; an element holding
// exactly this text counts as missing.
const char* const kMissing = "&$UNKNOWN&$";
const char* const kRootType = "Tree";
const int kFacingOrientation = CLeafNode::kOrientationCameraFacing;

void PrintLockRefusal(HostConsole& console)
{
    ZelPrintf(&console, "<error>Serializer should not be used during another serialization.\n");
}

// The identifier an element names, when its text decodes. The null
// identifier counts as undecodable: no object may be given it.
bool DecodeGuid(std::string_view strText, ZelGuid& guid)
{
    if (strText == kMissing)
        return false;
    ZelGuid decoded;
    if (!GuidFromText(strText, decoded) || decoded.IsNull())
        return false;
    guid = decoded;
    return true;
}

// The kinds of object elements, in the order the writer tests the classes.
enum class ElementKind
{
    None,
    Window,
    Light,
    Fan,
    Assets,
    Force,
    Node,
    Collision,
    Generator,
    Link
};

struct ElementFrame
{
    ElementKind m_eKind = ElementKind::None;
    const char* m_pContainer = nullptr; // null: at the cursor
    const char* m_pElement = nullptr;
};

// pDocument: the writing document, which writes itself as the window.
ElementFrame ClassifyForWriting(ZelPropertyContainer* pObject, const ZelPropertyContainer* pDocument,
                                bool bTemplateMode)
{
    // The light and the wind object share a class id: their classes tell
    // them apart.
    if (!bTemplateMode)
    {
        if (pObject == pDocument)
            return {ElementKind::Window, nullptr, "Window"};
        if (dynamic_cast<ZelLight*>(pObject) != nullptr)
            return {ElementKind::Light, nullptr, "Light"};
        if (dynamic_cast<CFan*>(pObject) != nullptr)
            return {ElementKind::Fan, nullptr, "Fan"};
        if (dynamic_cast<CAssets*>(pObject) != nullptr)
            return {ElementKind::Assets, nullptr, "Assets"};
        if (dynamic_cast<CForceObject*>(pObject) != nullptr)
            return {ElementKind::Force, "Forces", "Force"};
        if (dynamic_cast<CNode*>(pObject) != nullptr)
            return {ElementKind::Node, "Nodes", "Node"};
        if (dynamic_cast<CCollisionObject*>(pObject) != nullptr)
            return {ElementKind::Collision, "CollisionObjects", "CollisionObject"};
    }
    if (dynamic_cast<CGenerator*>(pObject) != nullptr)
        return {ElementKind::Generator, "Generators", "Generator"};
    if (dynamic_cast<CLink*>(pObject) != nullptr)
        return {ElementKind::Link, "Links", "Link"};
    return {};
}

void WriteGuidElement(ZelMasterXMLInterface& xml, const char* pName, const ZelSandboxIcon* pObject)
{
    if (pObject != nullptr)
        xml.WriteString(pName, GuidToText(pObject->m_guid));
}

// The head elements that come before "Name".
void WriteHead(const ElementFrame& frame, ZelPropertyContainer* pObject, ZelMasterXMLInterface& xml, int nLevelOffset)
{
    if (frame.m_eKind == ElementKind::Node)
    {
        auto* pNode = static_cast<CNode*>(pObject);
        xml.WriteAttributeString("Type", pNode->GetTypeName());
        // Every node of a tree is bound to a generator; a node without one is
        // written without, and a reader drops it.
        if (pNode->m_pGenerator != nullptr)
            WriteGuidElement(xml, "GeneratorGUID", pNode->m_pGenerator->AsDisplayObject());
        WriteGuidElement(xml, "ParentGUID", pNode->GetParent());
    }
    else if (frame.m_eKind == ElementKind::Generator)
    {
        auto* pGenerator = static_cast<CGenerator*>(pObject);
        CNode* pTemplate = pGenerator->GetTemplate();
        xml.WriteAttributeString("Type", pTemplate != nullptr ? pTemplate->GetTypeName() : "");
        xml.WriteInt("Level", nLevelOffset + pGenerator->GetLevel());
    }
    else if (frame.m_eKind == ElementKind::Link)
    {
        auto* pLink = static_cast<CLink*>(pObject);
        WriteGuidElement(xml, "SourceGUID", pLink->GetSource());
        WriteGuidElement(xml, "TargetGUID", pLink->GetTarget());
    }
}

// Runs an object's own persistence hook inside "Extra" (below the cursor),
// with "Extra" as the document's top, and returns to the object element.
void WriteExtra(ZelPropertyContainer* pObject, ZelMasterXMLInterface& xml)
{
    if (!xml.AddChild("Extra"))
        return;
    const bool bTop = xml.SetBookmark();
    pObject->WriteXml(xml);
    if (bTop)
        xml.ReturnToBookmark();
    xml.ToParent();
}

void ReadExtra(ZelPropertyContainer& object, ZelMasterXMLInterface& xml)
{
    if (!xml.ToChild("Extra"))
        return;
    const bool bTop = xml.SetBookmark();
    object.ReadXml(xml);
    if (bTop)
        xml.ReturnToBookmark();
    xml.ToParent();
}

// True when a link from source to target would close a cycle of
// generators: the target is the source or one of its ancestors. The link
// being read (pLink, which may already join other generators) is left out.
bool WouldCloseCycle(const CTreeModel& model, const CLink* pLink, const CGenerator* pSource,
                     const CGenerator* pTarget)
{
    if (pSource == pTarget)
        return true;
    std::set<const CGenerator*> visited{pSource};
    std::vector<const CGenerator*> pending{pSource};
    while (!pending.empty())
    {
        const CGenerator* pCurrent = pending.back();
        pending.pop_back();
        for (const CLink* pOther : model.GetLinks())
        {
            if (pOther == pLink || pOther->GetTarget() != pCurrent || pOther->GetSource() == nullptr)
                continue;
            const CGenerator* pParent = pOther->GetSource();
            if (pParent == pTarget)
                return true;
            if (visited.insert(pParent).second)
                pending.push_back(pParent);
        }
    }
    return false;
}

// The generator a link end names: the one made or found for that text in
// this read, else (in place) the model's generator with that identifier.
CGenerator* ResolveLinkEnd(const CTreeDocument& document, const std::map<std::string, CGenerator*>& readGenerators,
                           const std::string& strGuid, bool bInPlace)
{
    auto it = readGenerators.find(strGuid);
    if (it != readGenerators.end())
        return it->second;
    ZelGuid guid;
    if (bInPlace && DecodeGuid(strGuid, guid))
        return document.FindGenerator(guid);
    return nullptr;
}

template <typename T>
T* FindByGuid(const std::vector<T*>& objects, const ZelGuid& guid)
{
    for (T* pObject : objects)
    {
        if (pObject->m_guid == guid)
            return pObject;
    }
    return nullptr;
}

// What the element readers share: the document, its model and the
// generators made or found so far in this read.
struct ReadContext
{
    CTreeDocument& m_document;
    std::map<std::string, CGenerator*>& m_readGenerators;
};

ZelPropertyContainer* ReadSceneObjectElement(ReadContext& context, ZelMasterXMLInterface& xml, bool bInPlace,
                                             bool bForce, ZelPropertyContainer*& pCreated)
{
    CTreeDocument& document = context.m_document;
    CTreeModel& model = document.GetTreeModel();
    ZelDisplayObject* pObject = nullptr;
    if (bInPlace)
    {
        const std::string strGuid = xml.ReadString("GUID", kMissing);
        if (bForce)
            pObject = document.FindForceByGuidText(strGuid);
        else
            pObject = document.FindCollisionObjectByGuidText(strGuid);
    }
    if (pObject == nullptr)
    {
        // A new object keeps the identifier it was made with.
        if (bForce)
            pObject = CreateForceObject(&model);
        else
            pObject = CreateCollisionObject(&model);
        if (pObject == nullptr)
            return nullptr;
        pCreated = pObject;
    }
    document.AddDisplayObject(pObject);
    return pObject;
}

ZelPropertyContainer* ReadLinkElement(ReadContext& context, ZelMasterXMLInterface& xml, bool bInPlace,
                                      ZelPropertyContainer*& pCreated)
{
    CTreeDocument& document = context.m_document;
    CTreeModel& model = document.GetTreeModel();
    CLink* pLink = bInPlace ? document.FindLinkByGuidText(xml.ReadString("GUID", kMissing)) : nullptr;
    CLink* pNew = nullptr;
    if (pLink == nullptr)
    {
        pNew = CreateLink(&model, nullptr, nullptr);
        if (pNew == nullptr)
            return nullptr;
        pLink = pNew;
    }
    CGenerator* pSource =
        ResolveLinkEnd(document, context.m_readGenerators, xml.ReadString("SourceGUID", kMissing), bInPlace);
    CGenerator* pTarget =
        ResolveLinkEnd(document, context.m_readGenerators, xml.ReadString("TargetGUID", kMissing), bInPlace);
    bool bKeep = pSource != nullptr && pTarget != nullptr;
    if (bKeep && WouldCloseCycle(model, pLink, pSource, pTarget))
    {
        ZelPrintf(&document.GetHostServices(),
                  "<warning>Link [%s] found in XML file would close a cycle of generators; it is ignored.\n",
                  xml.ReadString("Name", std::string()).c_str());
        bKeep = false;
    }
    if (!bKeep)
    {
        model.DeleteObjects(std::vector<ZelBase*>{pLink}, false);
        return nullptr;
    }
    pLink->SetSource(pSource);
    pLink->SetTarget(pTarget);
    pSource->GetNodeList().InvalidateNodeChildren();
    pCreated = pNew;
    return pLink;
}

ZelPropertyContainer* ReadGeneratorElement(ReadContext& context, ZelMasterXMLInterface& xml, bool bInPlace,
                                           bool bKeepGuid, CGenerator* pTarget, ZelPropertyContainer*& pCreated)
{
    CTreeDocument& document = context.m_document;
    CTreeModel& model = document.GetTreeModel();
    const std::string strType = xml.ReadAttributeString("Type", kMissing);
    CNode* pTemplate = model.GetNodeTemplates().Find(strType.c_str());
    if (pTarget != nullptr && (pTarget->GetTemplate() == nullptr || strType != pTarget->GetTemplate()->GetTypeName()))
        return nullptr;
    if (pTemplate == nullptr)
        return nullptr;

    const std::string strGuid = xml.ReadString("GUID", kMissing);
    ZelGuid guid;
    const bool bDecoded = DecodeGuid(strGuid, guid);
    CGenerator* pGenerator = pTarget;
    if (pGenerator == nullptr && bInPlace && bDecoded)
        pGenerator = document.FindGenerator(guid);
    if (pGenerator == nullptr)
    {
        pGenerator = CreateGenerator(&model, pTemplate);
        if (pGenerator == nullptr)
            return nullptr;
        pCreated = pGenerator;
        // An identifier that does not decode, or that another generator
        // already bears, leaves the new generator its fresh one.
        if (bKeepGuid && bDecoded && document.FindGenerator(guid) == nullptr)
            pGenerator->m_guid = guid;
    }
    if (pTarget == nullptr)
    {
        if (strGuid != kMissing)
            context.m_readGenerators[strGuid] = pGenerator;
        pGenerator->SetLevel(xml.ReadInt("Level", 1));
    }
    return pGenerator;
}

// What a node element's head names, read without changing anything, so
// that many heads may be read side by side.
struct NodeHead
{
    CGenerator* m_pGenerator = nullptr; // null: none named, or none found
    const CNode* m_pKind = nullptr;      // the kind's template; null for the root's kind or an unknown one
    ZelGuid m_parentGuid;
    ZelGuid m_guid;
    bool m_bParentNamed = false; // the parent's identifier reads as one
    bool m_bDecoded = false;     // the node's own identifier decodes
    bool m_bRootKind = false;
    bool m_bMadeByGenerator = false; // the generator makes nodes of this kind
};

NodeHead ReadNodeHead(const CTreeDocument& document, ZelMasterXMLInterface& xml)
{
    NodeHead head;
    // Read in the order the writer puts them, which the value reads follow fastest.
    ZelGuid generatorGuid;
    if (DecodeGuid(xml.ReadStringView("GeneratorGUID", kMissing), generatorGuid))
        head.m_pGenerator = document.FindGenerator(generatorGuid);
    head.m_bParentNamed = GuidFromText(xml.ReadStringView("ParentGUID", kMissing), head.m_parentGuid);
    const std::string_view strType = xml.ReadAttributeStringView("Type", kMissing);
    head.m_bRootKind = strType == kRootType;
    // A node is made by a generator of its own kind; any other pairing
    // would give the node records that do not match its generator.
    const CNode* pGeneratorKind = head.m_pGenerator != nullptr ? head.m_pGenerator->GetTemplate() : nullptr;
    head.m_bMadeByGenerator = pGeneratorKind != nullptr && strType == pGeneratorKind->GetTypeName();
    if (!head.m_bRootKind && head.m_bMadeByGenerator)
        head.m_pKind = document.GetTreeModel().GetNodeTemplates().Find(std::string(strType).c_str());
    head.m_bDecoded = DecodeGuid(xml.ReadStringView("GUID", kMissing), head.m_guid);
    return head;
}

// Finds or makes the node a head names and joins it to the model, its
// generator and the load's index. ppPendingParent: when given, a new node is
// not yet added to its parent, which is answered there instead (null for the
// root).
CNode* PlaceNode(ReadContext& context, const NodeHead& head, bool bInPlace, ZelPropertyContainer*& pCreated,
                 CNode** ppPendingParent = nullptr)
{
    CTreeDocument& document = context.m_document;
    CTreeModel& model = document.GetTreeModel();
    CGenerator* pGenerator = head.m_pGenerator;
    CNode* pParent = head.m_bParentNamed ? document.FindNode(head.m_parentGuid) : nullptr;

    // A node whose parent is missing is dropped, and with it (as its
    // children find no parent either) its whole subtree.
    const bool bRoot = pParent == nullptr;
    if (bRoot && !head.m_bRootKind)
        return nullptr;
    if (pGenerator == nullptr || !head.m_bMadeByGenerator)
        return nullptr;

    std::unique_ptr<CStartNode> pRootFactory;
    const CNode* pFactory = head.m_pKind;
    if (head.m_bRootKind)
    {
        pRootFactory = std::make_unique<CStartNode>();
        pFactory = pRootFactory.get();
    }
    if (pFactory == nullptr)
        return nullptr;

    const ZelGuid& guid = head.m_guid;
    const bool bDecoded = head.m_bDecoded;
    CNode* pNode = (bInPlace && bDecoded) ? document.FindNode(guid) : nullptr;

    // A tree has one root: a second parentless "Tree" never replaces it.
    CStartNode* pRootNode = model.GetRootNode();
    if (bRoot && pRootNode != nullptr && pNode != pRootNode)
    {
        ZelPrintf(&document.GetHostServices(),
                  "<error>A second root node found in XML file; it is ignored.\n");
        return nullptr;
    }
    if (bRoot && pNode != nullptr && dynamic_cast<CStartNode*>(pNode) == nullptr)
        return nullptr;

    if (pNode == nullptr)
    {
        pNode = pFactory->CreateInstance();
        if (pNode == nullptr)
            return nullptr;
        LoadNodeIndex* pIndex = LoadNodeIndex::Get();
        // An identifier that does not decode, or that a node already bears,
        // leaves the node its fresh one (in place the search above found none).
        if (bDecoded && pIndex != nullptr && !bInPlace)
        {
            // One probe tests and enters the identifier.
            if (pIndex->EnterIfAbsent(guid, pNode))
                pNode->m_guid = guid;
            else
                pIndex->Enter(pNode->m_guid, pNode);
        }
        else
        {
            if (bDecoded && (bInPlace || document.FindNode(guid) == nullptr))
                pNode->m_guid = guid;
            if (pIndex != nullptr)
                pIndex->Enter(pNode->m_guid, pNode);
        }
        pCreated = pNode;
    }

    if (ppPendingParent != nullptr)
        *ppPendingParent = bRoot ? nullptr : pParent;
    if (!bRoot)
    {
        if (ppPendingParent == nullptr && !pParent->HasChild(pNode))
            pParent->AddChild(pNode, true);
    }
    else if (pNode != pRootNode)
    {
        model.AdoptRootNode(static_cast<CStartNode*>(pNode));
    }

    if (pNode->m_pGenerator == nullptr)
    {
        pNode->m_pGenerator = pGenerator;
        pGenerator->AddNode(pNode);
    }
    return pNode;
}

CNode* ReadNodeElement(ReadContext& context, ZelMasterXMLInterface& xml, bool bInPlace,
                       ZelPropertyContainer*& pCreated)
{
    return PlaceNode(context, ReadNodeHead(context.m_document, xml), bInPlace, pCreated);
}

// pTreeNode: the object when it was read as a tree node, which spares a
// file's many nodes the class queries.
// assets: the model's library, read before any object, which material ids
// must name. paths: file paths are read against the document's folder.
void ReadObjectBody(ZelPropertyContainer& object, ZelMasterXMLInterface& xml, CGenerator* pTarget, CNode* pTreeNode,
                    CAssets& assets, HostPaths& paths)
{
    if (pTarget == nullptr)
    {
        // A view of the document's text, which ends with a zero byte.
        const std::string_view strName = xml.ReadStringView("Name", kMissing);
        if (strName != kMissing)
            object.SetName(strName.data());
        if (pTreeNode != nullptr)
        {
            // The node's own hiding fills its records when shown; they are
            // filled once, below, after its properties.
            pTreeNode->ZelNode::SetHidden(xml.ReadBool("Hidden", false));
            pTreeNode->MarkDirty();
            pTreeNode->SetHiddenByParent(xml.ReadBool("IsolateHidden", false));
        }
        else if (auto* pNode = dynamic_cast<ZelNode*>(&object))
        {
            pNode->SetHidden(xml.ReadBool("Hidden", false));
            pNode->SetHiddenByParent(xml.ReadBool("IsolateHidden", false));
        }
        ReadExtra(object, xml);
    }

    ObjectPropertyBlock::Read(object, xml, paths, pTarget != nullptr,
                              [&assets](int nId) { return assets.GetMaterial(nId) != nullptr; });

    // A transform's cached matrix follows its properties: the updates below
    // mark it out of date for every transform property the read changed.
    CNode* pNode = pTreeNode != nullptr ? pTreeNode : dynamic_cast<CNode*>(&object);
    if (pNode != nullptr && pNode->m_pGenerator != nullptr)
        pNode->m_pGenerator->ApplyPropertiesToNode(pNode, false, true);
    if (auto* pGenerator = pTreeNode != nullptr ? nullptr : dynamic_cast<CGenerator*>(&object))
    {
        // Facing leaves always take the facing orientation.
        if (dynamic_cast<const CLeafNode*>(pGenerator->GetTemplate()) != nullptr)
        {
            ZelProperty* pFaceCamera = pGenerator->FindProperty("Meshes:Face camera");
            ZelProperty* pOrientation = pGenerator->FindProperty("Meshes:Orientation");
            if (pFaceCamera != nullptr && pOrientation != nullptr && pFaceCamera->GetBool())
                pOrientation->SetInt(kFacingOrientation);
        }
    }
    object.UpdateProperties();
}

// A node the structure pass made, whose body is read later.
struct PendingBody
{
    CNode* m_pNode = nullptr;
    CNode* m_pParent = nullptr; // added to it just before the body is read; null for the root
    const void* m_pPlace = nullptr;
    int m_nDepth = 0;
};

// Below this many bodies a load reads them on one thread: a small tree's
// bodies cost less than waking a team.
const size_t kMinBodiesToShare = 256;
const int kBodiesPerTake = 16;

// Whether the body of the node element at the cursor changes the node alone:
// without edit properties and property values, whose reactions reach the
// host, the node's ancestors and its children. The cursor stays.
bool BodyTouchesOnlyItsNode(ZelMasterXMLInterface& xml)
{
    bool bOwn = true;
    if (xml.ToChild("Extra"))
    {
        bOwn = !xml.ReadBool("HasProperties", false);
        xml.ToParent();
    }
    if (bOwn && xml.ToChild("Properties"))
    {
        if (xml.ToFirstChild())
        {
            bOwn = false;
            xml.ToParent();
        }
        xml.ToParent();
    }
    return bOwn;
}

// Whether node bodies may be read side by side: each filling of a node
// reads its generator, which must neither update itself on a read nor carry
// state from one node to the next; a drawn node's body removes its control
// points from the model's list, which must hold none.
bool ModelLetsBodiesRunApart(const CTreeModel& model)
{
    if (!model.GetEditTools().GetControlPoints().empty())
        return false;
    for (const CGenerator* pGenerator : model.GetGenerators())
    {
        if (pGenerator->NeedsUpdate() ||
            pGenerator->GetMaterialRows().CarriesMaterialRowAcrossNodes(pGenerator->GetDescriptors()))
            return false;
    }
    return true;
}

void AttachPending(const PendingBody& pending)
{
    if (pending.m_pParent != nullptr && !pending.m_pParent->HasChild(pending.m_pNode))
        pending.m_pParent->AddChild(pending.m_pNode, true);
}

// The depth of each placed node, found by node: one block for a file's many
// nodes (open addressing, at most half full), nothing allocated per node.
class NodeDepths
{
public:
    explicit NodeDepths(size_t nNodes)
    {
        size_t nSlots = 16;
        while (nSlots < 2 * nNodes + 2)
            nSlots *= 2;
        m_vSlots.resize(nSlots);
    }
    // Enters or replaces the node's depth; at most nNodes nodes.
    void Enter(const CNode* pNode, int nDepth)
    {
        Slot& slot = m_vSlots[Probe(pNode)];
        slot.m_pNode = pNode;
        slot.m_nDepth = nDepth;
    }
    // False for a node not entered.
    bool Find(const CNode* pNode, int& nDepth) const
    {
        const Slot& slot = m_vSlots[Probe(pNode)];
        nDepth = slot.m_nDepth;
        return slot.m_pNode != nullptr;
    }

private:
    struct Slot
    {
        const CNode* m_pNode = nullptr;
        int m_nDepth = 0;
    };
    // The node's slot, or the free one where it would go.
    size_t Probe(const CNode* pNode) const
    {
        const size_t nMask = m_vSlots.size() - 1;
        size_t i = static_cast<size_t>((reinterpret_cast<uintptr_t>(pNode) >> 4) * 0x9E3779B97F4A7C15ull) & nMask;
        while (m_vSlots[i].m_pNode != nullptr && m_vSlots[i].m_pNode != pNode)
            i = (i + 1) & nMask;
        return i;
    }
    std::vector<Slot> m_vSlots;
};

// Joins the pending nodes of a level from nBegin to nEnd to their parents,
// each parent's consecutive children at once. vChildren: scratch.
void AttachRun(const std::vector<const PendingBody*>& level, size_t nBegin, size_t nEnd,
               std::vector<ZelDisplayObject*>& vChildren)
{
    size_t i = nBegin;
    while (i < nEnd)
    {
        CNode* pParent = level[i]->m_pParent;
        vChildren.clear();
        for (; i < nEnd && level[i]->m_pParent == pParent; ++i)
        {
            if (pParent != nullptr && !pParent->HasChild(level[i]->m_pNode))
                vChildren.push_back(level[i]->m_pNode);
        }
        if (!vChildren.empty())
            pParent->AddChildren(vChildren.data(), vChildren.size());
    }
}

// Where the runs of one level's nodes under one parent start, in document
// order, ending with the level's size: the runs may join their parents side
// by side. A parent whose children are not all in one run gives the whole
// level one run.
std::vector<size_t> ParentRunStarts(const std::vector<const PendingBody*>& level)
{
    std::vector<size_t> vStarts;
    std::unordered_set<const CNode*> setParents;
    for (size_t i = 0; i < level.size(); ++i)
    {
        if (i > 0 && level[i]->m_pParent == level[i - 1]->m_pParent)
            continue;
        if (!setParents.insert(level[i]->m_pParent).second)
            return {0, level.size()};
        vStarts.push_back(i);
    }
    vStarts.push_back(level.size());
    return vStarts;
}

} // namespace

// --- writer ------------------------------------------------------------------------------------

void CTreeDocument::WriteRootElement(ZelMasterXMLInterface* pXml)
{
    assert(pXml != NULL && "pXML");
    if (pXml == nullptr)
        return;
    pXml->New("Verdaxion");
    pXml->WriteAttributeFloat("Version", m_cTreeModel.GetVersion());
}

void CTreeDocument::WriteObject(ZelPropertyContainer* pObject, ZelMasterXMLInterface& xml, int nLevelOffset,
                                bool bTemplateMode)
{
    if (m_bSerializing)
    {
        PrintLockRefusal(GetHostServices());
        return;
    }
    if (pObject == nullptr)
        return;
    m_bSerializing = true;

    const ElementFrame frame = ClassifyForWriting(pObject, this, bTemplateMode);
    if (frame.m_eKind == ElementKind::None)
    {
        m_bSerializing = false;
        return;
    }
    if (frame.m_pContainer != nullptr && !xml.ToChild(frame.m_pContainer) && !xml.AddChild(frame.m_pContainer))
    {
        m_bSerializing = false;
        return;
    }
    if (!xml.AddChild(frame.m_pElement))
    {
        if (frame.m_pContainer != nullptr)
            xml.ToParent();
        m_bSerializing = false;
        return;
    }

    WriteHead(frame, pObject, xml, nLevelOffset);
    // The library's own content comes before the object's head.
    if (frame.m_eKind == ElementKind::Assets)
    {
        // Undo records (a step's own, and the inverse an undo captures) keep
        // what a model file leaves out.
        auto* pAssets = static_cast<CAssets*>(pObject);
        if (!m_bSaving || m_bApplyingUndo)
            WriteAssetsUndoXml(*pAssets, xml);
        else
            pAssets->WriteXml(xml, m_bSaveOption);
    }
    xml.WriteString("Name", pObject->GetName());
    xml.WriteString("GUID", GuidToText(pObject->m_guid));
    if (auto* pNode = dynamic_cast<ZelNode*>(pObject))
        xml.WriteBool("Hidden", pNode->IsHiddenSelf());
    // The library's persistence hook is its element's content, written above.
    if (frame.m_eKind != ElementKind::Assets)
        WriteExtra(pObject, xml);

    ObjectPropertyBlock::SkipRule fnSkip;
    if (bTemplateMode && frame.m_eKind == ElementKind::Generator)
    {
        auto* pGenerator = static_cast<CGenerator*>(pObject);
        fnSkip = [pGenerator](ZelProperty* pProperty) { return pGenerator->CanSkipWhenSaving(pProperty); };
    }
    ObjectPropertyBlock::Write(*pObject, xml, GetHostServices(), bTemplateMode, fnSkip);

    xml.ToParent();
    if (frame.m_pContainer != nullptr)
        xml.ToParent();
    m_bSerializing = false;
}

void CTreeDocument::SetAppSerializeFolder()
{
    if (m_bSerializing)
    {
        PrintLockRefusal(GetHostServices());
        return;
    }
    m_bSerializing = true;
    HostServices& host = GetHostServices();
    m_strSerializeFolder = host.GetAppDirectory() + "/";
    m_bSerializing = false;
}

// --- reader ------------------------------------------------------------------------------------

ZelPropertyContainer* CTreeDocument::ReadObject(ZelMasterXMLInterface& xml, bool bInPlace, bool bKeepGuid,
                                                CGenerator* pTarget)
{
    const std::string strKind = xml.GetCurrentName();
    ZelPropertyContainer* pObject = nullptr;
    ZelPropertyContainer* pCreated = nullptr;
    ReadContext context{*this, m_mapReadGenerators};

    // Nodes first: a file holds far more of them than of anything else.
    CNode* pTreeNode = nullptr;
    if (strKind == "Node")
    {
        pTreeNode = ReadNodeElement(context, xml, bInPlace, pCreated);
        pObject = pTreeNode;
    }
    else if (strKind == "Window" || strKind == "Light" || strKind == "Fan")
    {
        // The document, the light and the wind object exist with the model:
        // read in place only.
        assert(bInPlace && "bInPlace");
        if (!bInPlace)
            return nullptr;
        if (strKind == "Window")
            pObject = this;
        else if (strKind == "Light")
            pObject = m_cTreeModel.GetLight();
        else
            pObject = m_cTreeModel.GetFan();
    }
    else if (strKind == "Assets")
    {
        // The library exists with the model: read in place only. Its
        // content is its persistence hook, so the common body (whose "Extra"
        // would run the hook again) is not read; it has no properties.
        if (bInPlace)
            m_cTreeModel.GetAssets().ReadXml(xml);
        return nullptr;
    }
    else if (strKind == "Force" || strKind == "CollisionObject")
    {
        pObject = ReadSceneObjectElement(context, xml, bInPlace, strKind == "Force", pCreated);
    }
    else if (strKind == "Link")
    {
        pObject = ReadLinkElement(context, xml, bInPlace, pCreated);
    }
    else if (strKind == "Generator")
    {
        pObject = ReadGeneratorElement(context, xml, bInPlace, bKeepGuid, pTarget, pCreated);
    }
    else
    {
        ZelPrintf(&GetHostServices(), "<error>Unknown object [%s] found in XML file.\n", strKind.c_str());
        return nullptr;
    }
    if (pObject == nullptr)
        return nullptr;
    ReadObjectBody(*pObject, xml, pTarget, pTreeNode, m_cTreeModel.GetAssets(), GetHostServices());
    return pCreated;
}

void CTreeDocument::ReadNodeElements(ZelMasterXMLInterface& xml, const std::vector<const void*>& vPlaces)
{
    ReadContext context{*this, m_mapReadGenerators};
    CAssets& assets = m_cTreeModel.GetAssets();
    HostServices& host = GetHostServices();

    const void* pContainer = xml.GetPlace();
    const long nElements = static_cast<long>(vPlaces.size());

    // What each head names, read side by side in a large file.
    std::vector<NodeHead> vHeads(vPlaces.size());
    std::vector<char> vOwnBody(vPlaces.size(), 0);
    const int nHeadThreads = vPlaces.size() >= kMinBodiesToShare ? ZelIdleThreads() : 1;
#pragma omp parallel num_threads(nHeadThreads) if (nHeadThreads > 1)
    {
        ZelMasterXMLInterface view(xml, ZelMasterXMLInterface::kReadView);
#pragma omp for schedule(dynamic, kBodiesPerTake)
        for (long i = 0; i < nElements; ++i)
        {
            const size_t n = static_cast<size_t>(i);
            view.ToPlace(vPlaces[n]);
            vHeads[n] = ReadNodeHead(*this, view);
            vOwnBody[n] = BodyTouchesOnlyItsNode(view) ? 1 : 0;
        }
    }

    // The structure in document order: which nodes exist, under which parent
    // and generator. The bodies wait.
    std::vector<PendingBody> vPending;
    vPending.reserve(vPlaces.size());
    NodeDepths depths(vPlaces.size());
    bool bApart = true;
    {
        // The records are made once the structure stands: side by side in a
        // large file, each just before its node's body is read (while it is
        // in the cache for the fill).
        NodeRecordBlock::BuildLaterScope buildRecordsLater;
        for (size_t n = 0; n < vPlaces.size(); ++n)
        {
            PendingBody pending;
            ZelPropertyContainer* pCreated = nullptr;
            pending.m_pNode = PlaceNode(context, vHeads[n], false, pCreated, &pending.m_pParent);
            if (pending.m_pNode == nullptr)
                continue;
            int nParentDepth = 0;
            if (pending.m_pParent != nullptr)
                pending.m_nDepth = depths.Find(pending.m_pParent, nParentDepth) ? nParentDepth + 1 : 1;
            depths.Enter(pending.m_pNode, pending.m_nDepth);
            pending.m_pPlace = vPlaces[n];
            bApart = bApart && vOwnBody[n] != 0;
            vPending.push_back(pending);
        }
    }
    xml.ToPlace(pContainer);
    bApart = bApart && ModelLetsBodiesRunApart(m_cTreeModel);

    // A body may hand its node's children what it read, as it did when
    // they did not exist yet: in document order, each node joins its parent
    // just before its body is read.
    if (!bApart || vPending.size() < kMinBodiesToShare)
    {
        // A body's reactions may reach any node: every node has its records.
        for (const PendingBody& pending : vPending)
            pending.m_pNode->Records().Build();
        for (const PendingBody& pending : vPending)
        {
            AttachPending(pending);
            xml.ToPlace(pending.m_pPlace);
            ReadObjectBody(*pending.m_pNode, xml, nullptr, pending.m_pNode, assets, host);
        }
        xml.ToPlace(pContainer);
        return;
    }

    // Side by side, level by level: a filling reads the ancestors' bodies
    // (seeds, start percents), and the nodes of one level touch only
    // themselves (nor the deeper levels, not yet joined and without their
    // records). A level joins its parents before its bodies are read.
    std::vector<std::vector<const PendingBody*>> vLevels;
    for (const PendingBody& pending : vPending)
    {
        const size_t nDepth = static_cast<size_t>(pending.m_nDepth);
        if (vLevels.size() <= nDepth)
            vLevels.resize(nDepth + 1);
        vLevels[nDepth].push_back(&pending);
    }
    // A level's children join their parents side by side, a parent's run of
    // children on one thread in document order.
    std::vector<std::vector<size_t>> vRunStarts(vLevels.size());
    for (size_t nLevel = 0; nLevel < vLevels.size(); ++nLevel)
        vRunStarts[nLevel] = ParentRunStarts(vLevels[nLevel]);
    const int nThreads = ZelIdleThreads();
#pragma omp parallel num_threads(nThreads) if (nThreads > 1)
    {
        // Each thread's own cursor into the one parsed document; it reads
        // skins at once rather than handing them over.
        ZelMasterXMLInterface view(xml, ZelMasterXMLInterface::kReadView);
        std::vector<ZelDisplayObject*> vChildren;
        for (size_t nLevel = 0; nLevel < vLevels.size(); ++nLevel)
        {
            const std::vector<const PendingBody*>& level = vLevels[nLevel];
            const std::vector<size_t>& runs = vRunStarts[nLevel];
            const long nRuns = static_cast<long>(runs.size()) - 1;
#pragma omp for schedule(dynamic, 1)
            for (long r = 0; r < nRuns; ++r)
                AttachRun(level, runs[static_cast<size_t>(r)], runs[static_cast<size_t>(r) + 1], vChildren);
            const long nCount = static_cast<long>(level.size());
#pragma omp for schedule(dynamic, kBodiesPerTake)
            for (long i = 0; i < nCount; ++i)
            {
                const PendingBody& pending = *level[static_cast<size_t>(i)];
                pending.m_pNode->Records().Build();
                view.ToPlace(pending.m_pPlace);
                ReadObjectBody(*pending.m_pNode, view, nullptr, pending.m_pNode, assets, host);
            }
        }
    }
}

// --- lookups -----------------------------------------------------------------------------------

CGenerator* CTreeDocument::FindGenerator(const ZelGuid& guid) const
{
    return FindByGuid(m_cTreeModel.GetGenerators(), guid);
}

CLink* CTreeDocument::FindLink(const ZelGuid& guid) const
{
    return FindByGuid(m_cTreeModel.GetLinks(), guid);
}

CCollisionObject* CTreeDocument::FindCollisionObject(const ZelGuid& guid) const
{
    return FindByGuid(m_cTreeModel.GetCollisionObjects(), guid);
}

CForceObject* CTreeDocument::FindForce(const ZelGuid& guid) const
{
    return FindByGuid(m_cTreeModel.GetForces(), guid);
}

CLink* CTreeDocument::FindLinkByGuidText(const std::string& strGuid) const
{
    ZelGuid guid;
    return GuidFromText(strGuid, guid) ? FindLink(guid) : nullptr;
}

CCollisionObject* CTreeDocument::FindCollisionObjectByGuidText(const std::string& strGuid) const
{
    ZelGuid guid;
    return GuidFromText(strGuid, guid) ? FindCollisionObject(guid) : nullptr;
}

CForceObject* CTreeDocument::FindForceByGuidText(const std::string& strGuid) const
{
    ZelGuid guid;
    return GuidFromText(strGuid, guid) ? FindForce(guid) : nullptr;
}

CNode* CTreeDocument::FindNode(const ZelGuid& guid) const
{
    LoadNodeIndex* pIndex = LoadNodeIndex::Get();
    if (pIndex != nullptr)
    {
        if (CNode* pNode = pIndex->Find(guid))
            return pNode;
    }
    CStartNode* pRoot = m_cTreeModel.GetRootNode();
    if (pRoot == nullptr)
        return nullptr;
    CNode* pNode = pRoot->FindByGuid(guid);
    if (pNode != nullptr && pIndex != nullptr)
        pIndex->Enter(guid, pNode);
    return pNode;
}

CNode* CTreeDocument::FindNodeByGuidText(std::string_view strGuid) const
{
    ZelGuid guid;
    return GuidFromText(strGuid, guid) ? FindNode(guid) : nullptr;
}
