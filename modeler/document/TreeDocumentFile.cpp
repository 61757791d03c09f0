// The model file: save, load, the numbered save and the window title.
//
// The file is one XML document, always gzip-compressed on write (the reader
// takes plain text too). Every object in it passes through the object
// writer and reader; the non-object blocks are in TreeDocumentBlocks.cpp.
#include "document/TreeDocument.h"

#include "Formats/ClassicLocaleScope.h"
#include "Formats/ModelFileBlocks.h"
#include "ZelFileNames.h"
#include "ZelFileResult.h"
#include "ZelFormat.h"
#include "ZelIdleThreads.h"
#include "ZelLight.h"
#include "ZelMasterXMLInterface.h"
#include "ZelXmlLoadError.h"
#include "HostServices.h"
#include "TextViewSet.h"
#include "document/LoadNodeIndex.h"
#include "document/WarnCompiledModelFile.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "node/CNode.h"
#include "nodes/start/StartNode.h"
#include "wind/CFan.h"
#include "wind/WindXml.h"

#include <cstdio>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
const char* const kRootName = ModelFileBlock::kRoot;
const char* const kUntitled = "New Verdaxion";
const char* const kMissing = "&$UNKNOWN&$";
const char* const kLockError = "<error>Serializer should not be used during another serialization.\n";
const float kDefaultVersion = 7.0f;

// The object lists of a model file in the order they must be read: a
// generator binds its force groups to the forces already read, links and
// nodes find their generators, nodes their parents.
const char* const kObjectLists[][2] = {
    {ModelFileBlock::kForces, ModelFileBlock::kForce},
    {"Generators", "Generator"},
    {"Links", "Link"},
    {ModelFileBlock::kNodes, ModelFileBlock::kNode},
    {"CollisionObjects", "CollisionObject"},
};

const char* const kSeparators = "/\\";

// The root count's reads of node elements are shared among threads from
// this many on, in takes of so many.
const size_t kMinEntriesToShare = 256;
const int kEntriesPerTake = 64;

size_t LastSeparator(const std::string& strPath)
{
    return strPath.find_last_of(kSeparators);
}

// The path up to and including its last separator; the whole path without one.
std::string FolderOf(const std::string& strPath)
{
    const std::string strFolder = GetPath(strPath, kSeparators);
    return strFolder.empty() ? strPath : strFolder;
}

bool CanOpenForReading(const std::string& strPath)
{
    std::FILE* pFile = std::fopen(strPath.c_str(), "rb");
    if (pFile == nullptr)
        return false;
    std::fclose(pFile);
    return true;
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal text plus one, at least three digits wide ("007" -> "008",
// "999" -> "1000", "" -> "001"); any length, no overflow.
std::string IncrementDecimal(const std::string& strDigits)
{
    size_t nFirst = strDigits.find_first_not_of('0');
    std::string strNumber = nFirst == std::string::npos ? std::string("0") : strDigits.substr(nFirst);
    size_t i = strNumber.size();
    while (i > 0 && strNumber[i - 1] == '9')
        strNumber[--i] = '0';
    if (i == 0)
        strNumber.insert(strNumber.begin(), '1');
    else
        ++strNumber[i - 1];
    if (strNumber.size() < 3)
        strNumber.insert(0, 3 - strNumber.size(), '0');
    return strNumber;
}

// A node element as the reader will see it; the texts are views into the
// document, which stays unchanged while the roots are counted.
struct NodeEntry
{
    std::string_view m_strGuid;
    std::string_view m_strParentGuid;
    size_t m_nGuidHash = 0; // the texts' set hashes
    size_t m_nParentHash = 0;
    bool m_bRootKind = false;
    // Its generator is one of the file's whose kind exists, and is of the
    // node's own kind: what does not hang on the nodes before it.
    bool m_bKnown = false;
};

// Counts the parentless "Tree" nodes the reader would make root nodes: it
// follows the reader's rules (document order, parents only among nodes
// already kept, generators among the file's generators whose kind exists,
// a node only of its generator's kind, a node of unknown kind dropped with
// its subtree). A model needs exactly one.
// vPlaces: the places of the node elements, in document order, for the read.
int CountRootNodes(ZelMasterXMLInterface& xml, const CTreeModel& model, std::vector<const void*>& vPlaces)
{
    const std::string strRootKind = model.GetNodeTemplates().Get(CTreeModel::kTemplateTree)->GetTypeName();
    std::set<std::string, std::less<>> kinds;
    for (unsigned i = 0; i < model.GetNodeTemplates().GetCount(); ++i)
        kinds.insert(model.GetNodeTemplates().Get(i)->GetTypeName());

    // Each generator's kind by its identifier; a later generator with the
    // same identifier gets a fresh one, so the first holds it.
    std::unordered_map<std::string_view, std::string_view> generatorKinds;
    if (xml.ToChild("Generators"))
    {
        for (bool bMore = xml.ToFirstChild(); bMore; bMore = xml.ToNextSibling())
        {
            if (!xml.IsCurrentName("Generator"))
                continue;
            const std::string_view strKind = xml.ReadAttributeStringView("Type", kMissing);
            if (kinds.count(strKind) == 0)
                continue;
            const std::string_view strGuid = xml.ReadStringView("GUID", kMissing);
            if (strGuid != kMissing)
                generatorKinds.emplace(strGuid, strKind);
        }
        xml.ToTop();
    }

    // The node elements in document order (the list the load parsed apart,
    // else the list element's children), then their entries read side by
    // side in a large file (each thread with its own cursor).
    vPlaces.clear();
    if (const std::vector<const void*>* pItems = xml.ListItems())
        vPlaces = *pItems;
    else if (xml.ToChild(ModelFileBlock::kNodes))
    {
        for (bool bMore = xml.ToFirstChild(); bMore; bMore = xml.ToNextSibling())
        {
            if (xml.IsCurrentName(ModelFileBlock::kNode))
                vPlaces.push_back(xml.GetPlace());
        }
        xml.ToTop();
    }
    std::vector<NodeEntry> nodes(vPlaces.size());
    const long nNodes = static_cast<long>(vPlaces.size());
    const int nThreads = vPlaces.size() >= kMinEntriesToShare ? ZelIdleThreads() : 1;
#pragma omp parallel num_threads(nThreads) if (nThreads > 1)
    {
        ZelMasterXMLInterface view(xml, ZelMasterXMLInterface::kReadView);
#pragma omp for schedule(dynamic, kEntriesPerTake)
        for (long i = 0; i < nNodes; ++i)
        {
            view.ToPlace(vPlaces[static_cast<size_t>(i)]);
            // The three in one pass, which stops at the last of them.
            static const char* const s_apNames[] = {"GeneratorGUID", "ParentGUID", "GUID"};
            std::string_view astrValues[3];
            view.ReadStringViews(s_apNames, 3, astrValues);
            NodeEntry& entry = nodes[static_cast<size_t>(i)];
            entry.m_strParentGuid = astrValues[1].data() != nullptr ? astrValues[1] : kMissing;
            entry.m_strGuid = astrValues[2].data() != nullptr ? astrValues[2] : kMissing;
            const std::string_view strType = view.ReadAttributeStringView("Type", kMissing);
            const std::string_view strGenerator = astrValues[0].data() != nullptr ? astrValues[0] : kMissing;
            entry.m_nGuidHash = TextViewSet::Hash(entry.m_strGuid);
            entry.m_nParentHash = TextViewSet::Hash(entry.m_strParentGuid);
            entry.m_bRootKind = strType == strRootKind;
            // The generator's kind exists, so a node of that kind does too.
            const auto generator = generatorKinds.find(strGenerator);
            entry.m_bKnown = generator != generatorKinds.end() && generator->second == strType;
        }
    }

    int nRoots = 0;
    TextViewSet kept(nodes.size());
    // The slots (and the text compared) a few nodes ahead load while this
    // one is probed.
    const size_t kAhead = 8;
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        if (i + kAhead < nodes.size())
        {
            const NodeEntry& ahead = nodes[i + kAhead];
            kept.Prefetch(ahead.m_nParentHash);
            kept.Prefetch(ahead.m_nGuidHash);
            __builtin_prefetch(ahead.m_strParentGuid.data());
        }
        const NodeEntry& node = nodes[i];
        if (!node.m_bKnown)
            continue;
        const bool bHasParent =
            node.m_strParentGuid != kMissing && kept.Contains(node.m_strParentGuid, node.m_nParentHash);
        if (!bHasParent && !node.m_bRootKind)
            continue;
        if (!bHasParent)
            ++nRoots;
        kept.Insert(node.m_strGuid, node.m_nGuidHash);
    }
    return nRoots;
}
} // namespace

const char* const kCompiledModelFileWarning =
    "<alert> WARNING:  You have attempted to open a compiled Verdaxion Model ('.vrt' file).\n"
    "'.vrt' files are tree models that have been optimized for use in real-time\n"
    "applications by the Verdaxion Compiler and can not be edited.\n\n"
    "In order to edit this model you must locate the '.vpm' (Verdaxion Procedural\n"
    "Model) that was used to generate this file, edit that file in the Verdaxion\n"
    "Modeler, and recompile it.\n\n"
    "Please see the help page entitled 'The Verdaxion Pipeline' for more information.";

void WarnCompiledModelFile(HostConsole& console)
{
    ZelPrintf(&console, "%s", kCompiledModelFileWarning);
}

ZelFileResult CTreeDocument::Save(const std::string& strPath, bool bWithAssets)
{
    // The lightmap step reports its own failure.
    if (!m_cTreeModel.GetBakeTools().EnsureLightmapUVs(true))
        return ZelFileResult::Failure(std::string());

    HostServices& host = GetHostServices();
    const bool bAutoSaving = host.IsAutoSaving();
    if (!bAutoSaving)
    {
        std::vector<std::string> unembedded;
        m_cTreeModel.GetAssets().GetUnembeddedMeshes(unembedded);
        for (const std::string& strEntry : unembedded)
            ZelPrintf(&host, "<warning>Unembedded mesh data detected: %s\n", strEntry.c_str());
    }

    const std::string strTarget = bAutoSaving || !strPath.empty() ? strPath : m_strFileName;
    bool bResult = false;
    std::string strMessage;
    if (!strTarget.empty() && m_bSerializing)
        strMessage = kLockError;
    else if (!strTarget.empty())
    {
        // A save refused above must not touch the flags of the operation
        // that holds the lock; this one sets them and puts them back.
        const bool bWasSaving = m_bSaving;
        const bool bPreviousOption = m_bSaveOption;
        m_bSaveOption = bWithAssets;
        m_bSerializing = true;
        m_bSaving = true;
        m_strSerializeFolder = FolderOf(strTarget);
        m_strLastFolder = m_strSerializeFolder;
        {
            ZelMasterXMLInterface xml;
            CClassicLocaleScope numericLocale;
            WriteRootElement(&xml);
            // Every object write takes the lock again for itself.
            m_bSerializing = false;

            WriteStatistics(xml);
            WriteCoreCollisionObjects(xml);
            SerializeAmbientOcclusionDialog(xml, true);
            SerializeCollisionDialog(xml, true);
            SerializeDrawState(xml, true);
            SerializeUnwrapDialog(xml, true);
            WriteWindXml(m_cTreeModel.GetCompute().GetWindState(), xml);
            WriteObject(&m_cTreeModel.GetAssets(), xml, 0, false);
            WriteObject(this, xml, 0, false);
            if (ZelLight* pLight = m_cTreeModel.GetLight())
                WriteObject(pLight, xml, 0, false);
            if (CFan* pFan = m_cTreeModel.GetFan())
                WriteObject(pFan, xml, 0, false);
            for (CForceObject* pForce : m_cTreeModel.GetForces())
                WriteObject(pForce, xml, 0, false);
            for (CGenerator* pGenerator : m_cTreeModel.GetGenerators())
                WriteObject(pGenerator, xml, 0, false);
            for (CLink* pLink : m_cTreeModel.GetLinks())
                WriteObject(pLink, xml, 0, false);
            for (CCollisionObject* pObject : m_cTreeModel.GetCollisionObjects())
                WriteObject(pObject, xml, 0, false);

            // Breadth first: a parent always comes before its children.
            std::deque<CNode*> queue;
            if (CNode* pRoot = m_cTreeModel.GetRootNode())
                queue.push_back(pRoot);
            while (!queue.empty())
            {
                CNode* pNode = queue.front();
                queue.pop_front();
                WriteObject(pNode, xml, 0, false);
                for (ZelDisplayObject* pChild : pNode->GetChildren())
                {
                    if (auto* pChildNode = CNode::FromObject(pChild))
                        queue.push_back(pChildNode);
                }
            }

            std::string strFile = strTarget;
            for (char& c : strFile)
            {
                if (c == '\\')
                    c = '/';
            }
            bResult = xml.SaveFile(strFile.c_str(), true);
        }
        m_strSerializeFolder.clear();
        m_bSerializing = false;
        m_bSaving = bWasSaving;
        m_bSaveOption = bPreviousOption;
    }

    // An auto-save leaves the document as it was: name, title and modified flag.
    if (!bAutoSaving)
    {
        if (bResult)
        {
            m_strFileName = strTarget;
            SetName(strTarget.c_str());
            // Clears the modified flag; undo and redo back to here clear it again.
            MarkSavePoint();
            UpdateTitle();
        }
        else
        {
            strMessage += ZelFormat("<alert>There was an error saving to the file [%s]\n", strTarget.c_str());
        }
    }
    if (bWithAssets)
        host.RequestRecompute();
    return bResult ? ZelFileResult::Success(strMessage) : ZelFileResult::Failure(strMessage);
}

ZelFileResult CTreeDocument::Load(const std::string& strPath)
{
    HostServices& host = GetHostServices();
    // Case-sensitive: "tree.VRT" and "tree.vrtx" are tried as model files.
    if (GetExtension(strPath, '.') == "vrt")
        return ZelFileResult::Failure(kCompiledModelFileWarning);
    if (m_bSerializing)
    {
        // The flags belong to the operation that holds the lock: left alone.
        return ZelFileResult::Failed("%s<alert>File [%s] is invalid or corrupt.\n", kLockError, strPath.c_str());
    }

    m_bSerializing = true;
    const bool bWasLoading = m_bLoading;
    const bool bWasLoadingFile = m_bLoadingFile;
    if (!CanOpenForReading(strPath))
    {
        m_bSerializing = false;
        m_bLoading = bWasLoading;
        m_bLoadingFile = bWasLoadingFile;
        return ZelFileResult::Failed("<alert>File [%s] cannot be found.\n", strPath.c_str());
    }

    m_bLoading = true;
    m_bLoadingFile = true;
    m_strSerializeFolder = FolderOf(strPath);
    m_strLastFolder = m_strSerializeFolder;
    bool bParsed = false;
    bool bResult = false;
    std::string strMessage;
    {
        ZelMasterXMLInterface xml;
        CClassicLocaleScope numericLocale;
        // The node list, most of a large file, is parsed side by side.
        bParsed = xml.LoadFile(strPath.c_str(), ModelFileBlock::kNodes, ModelFileBlock::kNode);
        std::vector<const void*> vNodePlaces;
        if (bParsed)
        {
            bool bModelFile = xml.GetCurrentName() == kRootName && xml.ToChild("Window");
            xml.ToTop();
            if (!bModelFile)
            {
                strMessage = ZelFormat("<alert>File [%s] is not a valid Verdaxion file.\n", strPath.c_str());
            }
            else if (CountRootNodes(xml, m_cTreeModel, vNodePlaces) != 1)
            {
                // Checked before anything is cleared: the current model stays.
                strMessage =
                    ZelFormat("<alert>File [%s] is not a valid Verdaxion file: it needs exactly one root Tree node.\n",
                              strPath.c_str());
            }
            else
            {
                LoadNodeIndex::Scope nodeIndex;
                m_cTreeModel.Clear(true, false);

                if (xml.ToChild("Window"))
                    ReadObject(xml, true, true, nullptr);
                xml.ToTop();

                SerializeAmbientOcclusionDialog(xml, false);
                SerializeCollisionDialog(xml, false);
                SerializeDrawState(xml, false);
                SerializeUnwrapDialog(xml, false);

                if (xml.ToChild("Assets"))
                    ReadObject(xml, true, true, nullptr);
                xml.ToTop();
                ZelLight* pLight = m_cTreeModel.GetLight();
                if (pLight != nullptr && xml.ToChild("Light"))
                    ReadObject(xml, true, true, nullptr);
                xml.ToTop();
                if (m_cTreeModel.GetFan() != nullptr && xml.ToChild("Fan"))
                    ReadObject(xml, true, true, nullptr);
                xml.ToTop();

                m_cTreeModel.SetVersion(xml.ReadAttributeFloat("Version", kDefaultVersion));

                m_mapReadGenerators.clear();
                // Geometry blocks decode side by side once every object is read.
                xml.StartDeferredReads();
                for (const auto& list : kObjectLists)
                {
                    if (!xml.ToChild(list[0]))
                        continue;
                    if (std::string_view(list[1]) == ModelFileBlock::kNode)
                    {
                        ReadNodeElements(xml, vNodePlaces);
                        xml.ToTop();
                        continue;
                    }
                    for (bool bMore = xml.ToFirstChild(); bMore; bMore = xml.ToNextSibling())
                    {
                        if (xml.GetCurrentName() == list[1])
                            ReadObject(xml, false, true, nullptr);
                    }
                    xml.ToTop();
                }
                xml.FinishDeferredReads();
                m_mapReadGenerators.clear();

                m_strFileName = strPath;
                SetName(strPath.c_str());
                bResult = true;
            }
        }
    }
    m_strSerializeFolder.clear();
    m_bSerializing = false;
    // The reason on the alert's own line: its message box shows that line only.
    if (!bParsed)
        strMessage = ZelFormat("<alert>File [%s] is invalid or corrupt. The file cannot be read: %s.\n",
                               strPath.c_str(), ZelLastXmlLoadError().c_str());

    if (bResult)
    {
        m_cTreeModel.GetForceRegistry().SyncForceGroups();
        MarkSavePoint();
        UpdateTitle();
        m_cTreeModel.GetCompute().ClearComputeRequest();
        if (CNode* pRoot = m_cTreeModel.GetRootNode())
            pRoot->MarkDirty();
        m_cTreeModel.GetAssetTools().RefreshMaterialLists(true, true);
        m_cTreeModel.GetAssetTools().RefreshMeshLists(true, true);
        m_cTreeModel.GetAssetTools().RefreshDisplacementLists(true, true);
        m_cTreeModel.GetVisibility().UpdateIsolationState();
        host.RequestRecompute();
    }
    m_bLoading = bWasLoading;
    m_bLoadingFile = bWasLoadingFile;
    return bResult ? ZelFileResult::Success() : ZelFileResult::Failure(strMessage);
}

std::string CTreeDocument::MakeIncrementalName(const std::string& strFileName)
{
    // Only a dot in the file's own name starts the extension.
    const size_t nSeparator = LastSeparator(strFileName);
    const size_t nDot = strFileName.rfind('.');
    const bool bHasExtension = nDot != std::string::npos && (nSeparator == std::string::npos || nDot > nSeparator);
    std::string strStem = bHasExtension ? strFileName.substr(0, nDot) : strFileName;

    const size_t nUnderscore = strStem.rfind('_');
    bool bNumbered = nUnderscore != std::string::npos;
    for (size_t i = bNumbered ? nUnderscore + 1 : strStem.size(); i < strStem.size(); ++i)
        bNumbered = bNumbered && IsDecimalDigit(strStem[i]);
    if (bNumbered)
        strStem = strStem.substr(0, nUnderscore) + "_" + IncrementDecimal(strStem.substr(nUnderscore + 1));
    else
        strStem += "_001";

    // A name without an extension keeps none (no trailing dot).
    return bHasExtension ? strStem + strFileName.substr(nDot) : strStem;
}

ZelFileResult CTreeDocument::SaveIncremental()
{
    if (m_strFileName.empty())
    {
        UpdateTitle();
        return ZelFileResult::Failure("<alert>Cannot save incremental version with no current save file.\n");
    }
    const std::string strName = MakeIncrementalName(m_strFileName);
    if (CanOpenForReading(strName))
    {
        UpdateTitle();
        return ZelFileResult::Failure("<alert>Incremented file already exists. File not saved.\n");
    }
    ZelFileResult result = Save(strName, false);
    if (result)
        m_bModified = false;
    UpdateTitle();
    return result;
}

void CTreeDocument::UpdateTitle()
{
    std::string strTitle = GetFilename(m_strFileName, kSeparators);
    if (strTitle.empty())
        strTitle = kUntitled;
    if (m_bModified)
        strTitle += "*";
    SetName(strTitle.c_str());
    GetHostServices().RefreshPropertyBar(true, false);
}
