/*
 * Holds the whole settings document and presents it to Qt views as a two-level tree: three fixed
 * settings rows, then one row per atlas, with the trees of an atlas as its children. A model index
 * carries a pointer to the settings object itself, so nearly every model method starts by casting
 * that pointer back to an atlas or a tree. Changes to the lists are wrapped in Qt's begin and end
 * calls, which keeps views in step. Loading and saving pass one XML cursor through the settings
 * objects and the atlases in turn. Dragging trees works in two halves: dropMimeData inserts the
 * same pointers at the target, and removeRows then takes them from the source and settles who owns
 * them.
 */
#include "settings/CSettingsDocument.h"

#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "host/CCompilerHost.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsTree.h"
#include "settings/CTreeData.h"

#include <QItemSelection>
#include <QItemSelectionModel>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace
{
const char* const kRootElement = "VerdaxionCompiler";
const char* const kVersionMajorAttribute = "VersionMajor";
const char* const kVersionMinorAttribute = "VersionMinor";
const char* const kAtlasesElement = "Atlases";
const char* const kAtlasElement = "Atlas";
const char* const kCountAttribute = "Count";
const int kWrittenVersionMajor = 6;
const int kWrittenVersionMinor = 3;
const char* const kAtlasBaseName = "Atlas";
const char* const kAtlasIconPath = "/../app_data/Settings Bar/folder.png";

ZelSysApp* App()
{
    return ZelSysApp::Instance();
}

// The tree's name for a model file: the file name without its extension
// (the whole file name when that leaves nothing).
std::string TreeBaseName(const std::string& strPath)
{
    const size_t nSeparator = strPath.find_last_of("/\\");
    const std::string strFile = nSeparator == std::string::npos ? strPath : strPath.substr(nSeparator + 1);
    // Only the last dot counts, so "models/oak.v2.fbx" gives "oak.v2". A name such as ".fbx" has
    // its only dot at 0, which leaves an empty base and falls back to ".fbx".
    const size_t nDot = strFile.rfind('.');
    const std::string strBase = nDot == std::string::npos ? strFile : strFile.substr(0, nDot);
    return strBase.empty() ? strFile : strBase;
}

// The base name when no object has it, else the base with " 2", " 3" and
// so on appended, whichever comes first free.
std::string FirstFreeName(const std::string& strBase, const std::set<std::string>& taken)
{
    std::string strName = strBase;
    // With "Oak" and "Oak 2" taken, the loop tries "Oak 2", then settles on "Oak 3". Gaps are
    // filled: with "Oak" and "Oak 3" taken the result is "Oak 2". The loop ends because the set is
    // finite.
    for (int nNumber = 2; taken.count(strName) != 0; ++nNumber)
        strName = strBase + " " + std::to_string(nNumber);
    return strName;
}

template <class TObject>
std::set<std::string> NamesOf(const std::vector<TObject*>& objects)
{
    std::set<std::string> names;
    for (const TObject* pObject : objects)
        names.insert(pObject->GetName());
    return names;
}

bool IsTreeNameFree(const CSettingsAtlas& atlas, const std::string& strName, const CSettingsTree* pExcept)
{
    // The comparison is exact, including case. The tree being renamed is passed as pExcept so that
    // its present name does not count as a clash.
    for (const CSettingsTree* pTree : atlas.GetTrees())
    {
        if (pTree != pExcept && strName == pTree->GetName())
            return false;
    }
    return true;
}
} // namespace

CSettingsDocument::CSettingsDocument()
{
    // The three fixed objects read the file version through a pointer to m_version, so a version
    // stored there by Read reaches them without being passed along.
    for (CSettingsObject* pObject : {static_cast<CSettingsObject*>(&m_general),
                                     static_cast<CSettingsObject*>(&m_textures),
                                     static_cast<CSettingsObject*>(&m_compile)})
        pObject->SetFileVersionSource(&m_version);
    // The first atlas is added without row notifications, because no view can be attached to a
    // model that is still being constructed.
    CSettingsAtlas* pAtlas = NewAtlas();
    pAtlas->SetName(kAtlasBaseName);
    m_vAtlases.push_back(pAtlas);
}

CSettingsDocument::~CSettingsDocument()
{
    ClearAtlases();
}

// --- files ---------------------------------------------------------------------------------------

void CSettingsDocument::New()
{
    // The atlases go before the new one is inserted, so its name is the plain base name with no
    // number.
    m_strPath.clear();
    ClearAtlases();
    InsertNewAtlas();
    m_general.ResetToDefaults();
    m_textures.ResetToDefaults();
    m_compile.ResetToDefaults();
}

bool CSettingsDocument::Write(ZelMasterXMLInterface& xml)
{
    xml.New(kRootElement);
    // The version written is the fixed 6.3 of this writer, not the version in m_version that the
    // document was read with.
    xml.WriteAttributeInt(kVersionMajorAttribute, kWrittenVersionMajor);
    xml.WriteAttributeInt(kVersionMinorAttribute, kWrittenVersionMinor);
    m_general.WriteXml(xml);
    m_textures.WriteXml(xml);
    m_compile.WriteXml(xml);
    if (xml.AddChild(kAtlasesElement))
    {
        // The count is written but Read does not consult it; reading walks the elements until
        // there are no more siblings.
        xml.WriteAttributeInt(kCountAttribute, static_cast<int>(m_vAtlases.size()));
        for (CSettingsAtlas* pAtlas : m_vAtlases)
            pAtlas->WriteXml(xml);
        xml.ToParent();
    }
    return true;
}

bool CSettingsDocument::Read(ZelMasterXMLInterface& xml)
{
    // Every object's PostRead sees the version of this document.
    m_version.m_nMajor = xml.ReadAttributeInt(kVersionMajorAttribute, 6);
    m_version.m_nMinor = xml.ReadAttributeInt(kVersionMinorAttribute, 0);
    m_general.ReadXml(xml);
    m_textures.ReadXml(xml);
    m_compile.ReadXml(xml);

    // The old atlases go with a row removal of their own, before the reset begins, since a removal
    // notice must not be nested inside a model reset. A file without an atlas list therefore
    // leaves the document with no atlases.
    ClearAtlases();
    // The new atlases arrive as one reset of the model.
    beginResetModel();
    if (xml.ToChild(kAtlasesElement))
    {
        if (xml.ToFirstChild())
        {
            do
            {
                // In a do-while loop, continue jumps to the condition, so a foreign element is
                // skipped and the cursor still moves on to the next sibling.
                if (!xml.IsCurrentName(kAtlasElement))
                    continue;
                CSettingsAtlas* pAtlas = NewAtlas();
                pAtlas->ReadXml(xml);
                m_vAtlases.push_back(pAtlas);
            } while (xml.ToNextSibling());
            // Each successful step down is matched by one step up, so the cursor ends where it
            // started. This one undoes ToFirstChild, the next one undoes ToChild.
            xml.ToParent();
        }
        xml.ToParent();
    }
    endResetModel();

    if (ZelSysApp* pApp = App())
        pApp->RequestRecompute();
    return true;
}

ZelFileResult CSettingsDocument::LoadFile(const std::string& strPath)
{
    // First, so that relative paths in the file resolve against its folder.
    m_strPath = strPath;
    ZelMasterXMLInterface xml;
    // The root element is checked before Read is called, so a file of another kind leaves the
    // present settings and atlases as they were.
    if (xml.LoadFile(strPath.c_str()) && xml.GetTopName() == kRootElement)
    {
        xml.ToTop();
        Read(xml);
        return ZelFileResult::Success();
    }
    m_strPath.clear();
    return ZelFileResult::Failed("<error>Could not load the file [%s]\n", strPath.c_str());
}

ZelFileResult CSettingsDocument::SaveFile(const std::string& strPath)
{
    // First, so that relative paths are made against the destination folder.
    m_strPath = strPath;
    ZelMasterXMLInterface xml;
    Write(xml);
    if (xml.SaveFile(strPath.c_str(), false))
        return ZelFileResult::Success();
    m_strPath.clear();
    return ZelFileResult::Failed("<alert>Could not save the file [%s]\n", strPath.c_str());
}

// --- atlases and trees --------------------------------------------------------------------------

CSettingsAtlas* CSettingsDocument::NewAtlas() const
{
    CSettingsAtlas* pAtlas = new CSettingsAtlas();
    // The document's record outlives its atlases.
    pAtlas->SetFileVersionSource(&m_version);
    return pAtlas;
}

void CSettingsDocument::DestroyAtlases()
{
    // Frees the atlases without telling the views; ClearAtlases supplies the row notifications
    // around it.
    for (CSettingsAtlas* pAtlas : m_vAtlases)
        CSettingsObject::Destroy(pAtlas);
    m_vAtlases.clear();
}

void CSettingsDocument::ClearAtlases()
{
    // With no atlases the last row would come out one below the first, a range that
    // beginRemoveRows does not accept.
    if (m_vAtlases.empty())
        return;
    beginRemoveRows(QModelIndex(), kFirstAtlasRow, kFirstAtlasRow + static_cast<int>(m_vAtlases.size()) - 1);
    DestroyAtlases();
    endRemoveRows();
}

bool CSettingsDocument::IsAtlasNameFree(const std::string& strName, const CSettingsAtlas* pExcept) const
{
    for (const CSettingsAtlas* pAtlas : m_vAtlases)
    {
        if (pAtlas != pExcept && strName == pAtlas->GetName())
            return false;
    }
    return true;
}

void CSettingsDocument::RenameAtlasToFree(CSettingsAtlas* pAtlas, const std::string& strBase)
{
    const QModelIndex atlasIndex = IndexOfAtlas(pAtlas);
    if (!atlasIndex.isValid())
        return;
    std::set<std::string> taken;
    // The atlas's own name is left out of the taken set, so it can keep the base name if it
    // already has it. When another atlas is called "Oak" and the base is "Oak", it becomes "Oak
    // 2".
    for (const CSettingsAtlas* pOther : m_vAtlases)
        if (pOther != pAtlas)
            taken.insert(pOther->GetName());
    pAtlas->SetName(FirstFreeName(strBase, taken).c_str());
    emit dataChanged(atlasIndex, atlasIndex);
}

std::string CSettingsDocument::FileBaseName(const std::string& strPath)
{
    return TreeBaseName(strPath);
}

QModelIndex CSettingsDocument::InsertNewAtlas()
{
    // The name is chosen before the new atlas joins the list, otherwise it would have to avoid
    // itself.
    const std::string strName = FirstFreeName(kAtlasBaseName, NamesOf(m_vAtlases));

    // New atlases go at the end: with two atlases present the new row is kFirstAtlasRow + 2. The
    // push_back has to sit between the begin and end calls, because rowCount reads the size of the
    // vector directly.
    const int nRow = kFirstAtlasRow + static_cast<int>(m_vAtlases.size());
    beginInsertRows(QModelIndex(), nRow, nRow);
    CSettingsAtlas* pAtlas = NewAtlas();
    pAtlas->SetName(strName.c_str());
    m_vAtlases.push_back(pAtlas);
    endInsertRows();
    return index(nRow, 0);
}

QModelIndex CSettingsDocument::InsertNewTree(int nAtlas, const std::string& strPath)
{
    if (nAtlas < 0 || nAtlas >= static_cast<int>(m_vAtlases.size()))
        return QModelIndex();
    CSettingsAtlas* pAtlas = m_vAtlases[static_cast<size_t>(nAtlas)];
    const QModelIndex atlasIndex = index(kFirstAtlasRow + nAtlas, 0);

    // Names need to be unique only within one atlas, so adding the same model file twice gives for
    // example "oak" and "oak 2", while another atlas may have its own "oak".
    const std::string strName = FirstFreeName(TreeBaseName(strPath), NamesOf(pAtlas->GetTrees()));

    // The tree is set up completely, file name and owner included, before its row is announced, so
    // a view that reacts to the insertion meets a finished object.
    CSettingsTree* pTree = new CSettingsTree();
    pTree->SetFileVersionSource(&m_version);
    pTree->SetName(strName.c_str());
    ZelProperty* pFileName = pTree->GetPropertyByNumber(CSettingsTree::FILENAME);
    pFileName->SetString(strPath);
    pTree->SetOwningAtlas(pAtlas);
    pTree->SetAtlasRow(atlasIndex.row());
    // Bringing the tree up to date loads its model.
    pFileName->EnsureUpToDate();

    const int nRow = static_cast<int>(pAtlas->GetTrees().size());
    beginInsertRows(atlasIndex, nRow, nRow);
    pAtlas->MarkForRepacking();
    pAtlas->AppendTree(pTree);
    endInsertRows();
    return index(nRow, 0, atlasIndex);
}

void CSettingsDocument::DeleteAtlas(int nAtlas)
{
    if (nAtlas < 0 || nAtlas >= static_cast<int>(m_vAtlases.size()))
        return;
    CSettingsAtlas* pAtlas = m_vAtlases[static_cast<size_t>(nAtlas)];
    const int nRow = kFirstAtlasRow + nAtlas;
    // The child rows are removed in a step of their own while the atlas row still exists as their
    // parent; only then does the atlas row go. The check for an empty list avoids a removal range
    // that ends at row -1.
    if (!pAtlas->GetTrees().empty())
    {
        beginRemoveRows(index(nRow, 0), 0, static_cast<int>(pAtlas->GetTrees().size()) - 1);
        pAtlas->DeleteTrees();
        endRemoveRows();
    }
    beginRemoveRows(QModelIndex(), nRow, nRow);
    m_vAtlases.erase(m_vAtlases.begin() + nAtlas);
    CSettingsObject::Destroy(pAtlas);
    endRemoveRows();
}

void CSettingsDocument::DeleteTree(CSettingsTree* pTree)
{
    if (pTree == nullptr)
        return;
    CSettingsAtlas* pAtlas = pTree->GetOwningAtlas();
    // AtlasNumber only compares addresses, so a null or unknown owner is turned away before pAtlas
    // is dereferenced.
    const int nAtlas = AtlasNumber(pAtlas);
    if (nAtlas < 0)
        return;
    const std::vector<CSettingsTree*>& trees = pAtlas->GetTrees();
    const auto found = std::find(trees.begin(), trees.end(), pTree);
    if (found == trees.end())
        return;
    // The position is kept as a number because taking the tree out changes the vector that the
    // iterator points into.
    const int nRow = static_cast<int>(found - trees.begin());
    beginRemoveRows(index(kFirstAtlasRow + nAtlas, 0), nRow, nRow);
    pAtlas->MarkForRepacking();
    // TakeTrees only unlinks the tree from the atlas; it still exists afterwards, so the atlas can
    // drop its record of the tree as a texture user before the tree is destroyed.
    pAtlas->TakeTrees(static_cast<size_t>(nRow), 1);
    pAtlas->ForgetTextureUser(pTree);
    CSettingsObject::Destroy(pTree);
    endRemoveRows();
}

void CSettingsDocument::SyncSelectionToView(QItemSelectionModel* pSelection)
{
    if (pSelection == nullptr)
        return;
    // One change per state rather than one per row.
    QItemSelection selected;
    QItemSelection deselected;
    // The selected flag of each object is the source here and the view follows it. Rows are
    // gathered into two selections first and applied at the end, so an empty group causes no call.
    auto sort = [&selected, &deselected](const CSettingsObject* pObject, const QModelIndex& rowIndex) {
        (pObject->IsSelected() ? selected : deselected).select(rowIndex, rowIndex);
    };
    for (size_t nAtlas = 0; nAtlas < m_vAtlases.size(); ++nAtlas)
    {
        const QModelIndex atlasIndex = index(kFirstAtlasRow + static_cast<int>(nAtlas), 0);
        sort(m_vAtlases[nAtlas], atlasIndex);
        const std::vector<CSettingsTree*>& trees = m_vAtlases[nAtlas]->GetTrees();
        for (size_t nTree = 0; nTree < trees.size(); ++nTree)
            sort(trees[nTree], index(static_cast<int>(nTree), 0, atlasIndex));
    }
    if (!deselected.isEmpty())
        pSelection->select(deselected, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    if (!selected.isEmpty())
        pSelection->select(selected, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int CSettingsDocument::AtlasNumber(const CSettingsAtlas* pAtlas) const
{
    if (pAtlas == nullptr)
        return -1;
    const auto found = std::find(m_vAtlases.begin(), m_vAtlases.end(), pAtlas);
    return found == m_vAtlases.end() ? -1 : static_cast<int>(found - m_vAtlases.begin());
}

QModelIndex CSettingsDocument::IndexOfAtlas(const CSettingsAtlas* pAtlas) const
{
    const int nAtlas = AtlasNumber(pAtlas);
    return nAtlas < 0 ? QModelIndex() : index(kFirstAtlasRow + nAtlas, 0);
}

// --- item model ------------------------------------------------------------------------------------

CSettingsObject* CSettingsDocument::ObjectOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<CSettingsObject*>(index.internalPointer()) : nullptr;
}

CSettingsAtlas* CSettingsDocument::AtlasOf(const QModelIndex& index)
{
    return dynamic_cast<CSettingsAtlas*>(ObjectOf(index));
}

CSettingsTree* CSettingsDocument::TreeOf(const QModelIndex& index)
{
    return dynamic_cast<CSettingsTree*>(ObjectOf(index));
}

QModelIndex CSettingsDocument::index(int nRow, int nColumn, const QModelIndex& parent) const
{
    // The model has a single column. Requests outside it, and rows past the end, get an invalid
    // index instead of an error.
    if (nColumn != 0 || nRow < 0)
        return QModelIndex();
    if (!parent.isValid())
    {
        // The pointer always goes in as a CSettingsObject, the type it comes back as.
        const CSettingsObject* pObject = nullptr;
        if (nRow == 0)
            pObject = &m_general;
        else if (nRow == 1)
            pObject = &m_textures;
        else if (nRow == 2)
            pObject = &m_compile;
        else if (nRow - kFirstAtlasRow < static_cast<int>(m_vAtlases.size()))
            pObject = m_vAtlases[static_cast<size_t>(nRow - kFirstAtlasRow)];
        return pObject != nullptr ? createIndex(nRow, 0, pObject) : QModelIndex();
    }
    // Only atlases have children, so a settings row or a tree as parent ends here with an invalid
    // index.
    CSettingsAtlas* pAtlas = AtlasOf(parent);
    if (pAtlas == nullptr || nRow >= static_cast<int>(pAtlas->GetTrees().size()))
        return QModelIndex();
    CSettingsTree* pTree = pAtlas->GetTrees()[static_cast<size_t>(nRow)];
    // A tree that moved knows its new atlas again once a view asks for it.
    pTree->SetOwningAtlas(pAtlas);
    // Although the method is const, it refreshes the links stored in the tree. The atlas row saved
    // there can go stale when an earlier atlas is deleted, and this brings it up to date.
    pTree->SetAtlasRow(parent.row());
    return createIndex(nRow, 0, static_cast<const CSettingsObject*>(pTree));
}

QModelIndex CSettingsDocument::parent(const QModelIndex& index) const
{
    // Settings rows and atlases are top-level, so anything that is not a tree has no parent.
    const CSettingsTree* pTree = TreeOf(index);
    if (pTree == nullptr)
        return QModelIndex();
    // The atlas's row as it is now: an atlas deleted above it moved it up.
    const int nAtlas = AtlasNumber(pTree->GetOwningAtlas());
    if (nAtlas < 0)
        return QModelIndex();
    return createIndex(kFirstAtlasRow + nAtlas, 0, static_cast<const CSettingsObject*>(pTree->GetOwningAtlas()));
}

int CSettingsDocument::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return kFirstAtlasRow + static_cast<int>(m_vAtlases.size());
    if (const CSettingsAtlas* pAtlas = AtlasOf(parent))
        return static_cast<int>(pAtlas->GetTrees().size());
    return 0;
}

int CSettingsDocument::columnCount(const QModelIndex& parent) const
{
    // Reports one column for the root and for atlases, the same parents that can have rows in
    // rowCount.
    return (!parent.isValid() || AtlasOf(parent) != nullptr) ? 1 : 0;
}

QVariant CSettingsDocument::data(const QModelIndex& index, int nRole) const
{
    const CSettingsObject* pObject = ObjectOf(index);
    if (pObject == nullptr)
        return QVariant();
    switch (nRole)
    {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromUtf8(pObject->GetName());
    case Qt::DecorationRole:
        if (AtlasOf(index) == nullptr)
            return QVariant();
        // The icon is created on the first request and then reused. The flag, not the icon,
        // records the attempt, so a missing image file is not tried again at every repaint.
        if (!m_bAtlasIconLoaded)
        {
            const std::string strFolder = App() != nullptr ? App()->GetAppDirectory() : std::string();
            m_atlasIcon = QIcon(QString::fromStdString(strFolder + kAtlasIconPath));
            m_bAtlasIconLoaded = true;
        }
        return m_atlasIcon;
    case Qt::TextAlignmentRole:
        return static_cast<int>(Qt::AlignLeft);
    default:
        return QVariant();
    }
}

bool CSettingsDocument::setData(const QModelIndex& index, const QVariant& value, int nRole)
{
    if (nRole != Qt::EditRole || !index.isValid())
        return false;
    const std::string strName = value.toString().toStdString();
    CSettingsObject* pObject = nullptr;
    if (CSettingsAtlas* pAtlas = AtlasOf(index))
    {
        // Passing the atlas itself as the exception means that confirming an edit without changing
        // the name is accepted. A clash shows a message and returns false, so the old name stays.
        if (!IsAtlasNameFree(strName, pAtlas))
        {
            CCompilerHost::Current().ShowInformation("Rename Atlas", "Atlas names need to be unique.");
            return false;
        }
        pObject = pAtlas;
    }
    else if (CSettingsTree* pTree = TreeOf(index))
    {
        const CSettingsAtlas* pOwner = pTree->GetOwningAtlas();
        if (pOwner != nullptr && !IsTreeNameFree(*pOwner, strName, pTree))
        {
            CCompilerHost::Current().ShowInformation("Rename Tree",
                                                     "Tree names within each atlas need to be unique.");
            return false;
        }
        pObject = pTree;
    }
    // The settings rows name their file elements and keep their names; an
    // empty name would read back as "undefined".
    if (pObject == nullptr || strName.empty())
        return false;
    pObject->SetName(strName.c_str());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags CSettingsDocument::flags(const QModelIndex& index) const
{
    // The root takes no drops (and Qt 6 models give it no other flag).
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags basic = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // An atlas accepts drops but cannot be dragged, and a tree the reverse. Trees can therefore
    // move between atlases but never nest inside one another.
    if (AtlasOf(index) != nullptr)
        return basic | Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
    if (TreeOf(index) != nullptr)
        return basic | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    return basic;
}

Qt::DropActions CSettingsDocument::supportedDropActions() const
{
    // Move is the only action offered. After a successful drop the Qt view removes the source rows
    // itself, and removeRows depends on that order: insert first, remove second.
    return Qt::MoveAction;
}

QStringList CSettingsDocument::mimeTypes() const
{
    return QStringList(QString::fromLatin1(CTreeData::kFormat));
}

QMimeData* CSettingsDocument::mimeData(const QModelIndexList& indexes) const
{
    std::vector<CSettingsTree*> trees;
    for (const QModelIndex& treeIndex : indexes)
    {
        if (CSettingsTree* pTree = TreeOf(treeIndex))
            trees.push_back(pTree);
    }
    // The data carries pointers, not copies, and the atlases keep their trees while the drag runs.
    // When no tree is among the indexes the result is null, and Qt then starts no drag.
    return trees.empty() ? nullptr : new CTreeData(std::move(trees));
}

bool CSettingsDocument::dropMimeData(const QMimeData* pData, Qt::DropAction eAction, int nRow, int nColumn,
                                     const QModelIndex& parent)
{
    (void)eAction;
    (void)nColumn;
    CSettingsAtlas* pAtlas = AtlasOf(parent);
    const CTreeData* pTreeData = dynamic_cast<const CTreeData*>(pData);
    if (pAtlas == nullptr || pTreeData == nullptr || pTreeData->GetTrees().empty())
        return false;
    const std::vector<CSettingsTree*>& trees = pTreeData->GetTrees();
    const int nTrees = static_cast<int>(pAtlas->GetTrees().size());
    // Qt passes row -1 when the drop lands on the atlas itself, and such trees go to the front.
    // Larger rows are capped at the end: in an atlas of three trees, row 5 becomes 3, and two
    // dropped trees take rows 3 and 4.
    const int nFirst = nRow < 0 ? 0 : std::min(nRow, nTrees);
    // The trees keep their atlas link until the source rows are removed: the
    // view finds those rows through it.
    beginInsertRows(parent, nFirst, nFirst + static_cast<int>(trees.size()) - 1);
    // From here until removeRows runs, each dropped tree is listed twice, in its old place and in
    // its new one. A move within one atlas puts both entries in the same list.
    pAtlas->InsertTrees(static_cast<size_t>(nFirst), trees);
    endInsertRows();
    pAtlas->MarkForRepacking();
    if (ZelSysApp* pApp = App())
        pApp->RequestRecompute();
    return true;
}

bool CSettingsDocument::removeRows(int nRow, int nCount, const QModelIndex& parent)
{
    CSettingsAtlas* pAtlas = AtlasOf(parent);
    if (pAtlas == nullptr || nRow < 0 || nCount <= 0 || nRow + nCount > static_cast<int>(pAtlas->GetTrees().size()))
        return false;
    // A copy of the pointers is needed because TakeTrees shortens the list, while the trees must
    // still be settled below.
    const std::vector<CSettingsTree*> removed(pAtlas->GetTrees().begin() + nRow,
                                              pAtlas->GetTrees().begin() + nRow + nCount);
    beginRemoveRows(parent, nRow, nRow + nCount - 1);
    pAtlas->TakeTrees(static_cast<size_t>(nRow), static_cast<size_t>(nCount));
    endRemoveRows();
    pAtlas->MarkForRepacking();

    // A moved tree now belongs to the atlas it was dropped on, even when no
    // view asks for its new row; one that sits in no atlas any more would be
    // lost, so it is deleted.
    const std::unordered_set<const CSettingsTree*> staying(pAtlas->GetTrees().begin(), pAtlas->GetTrees().end());
    // Maps each tree still listed somewhere to the number of its atlas. It is built after the
    // removal, so a tree that is absent from it has no place left in the document.
    std::unordered_map<const CSettingsTree*, size_t> holders;
    for (size_t nAtlas = 0; nAtlas < m_vAtlases.size(); ++nAtlas)
    {
        for (const CSettingsTree* pTree : m_vAtlases[nAtlas]->GetTrees())
            holders.emplace(pTree, nAtlas);
    }
    for (CSettingsTree* pTree : removed)
    {
        // This covers a move within one atlas. Dragging C to the front of A, B, C gives C, A, B, C
        // after the drop; removing row 3 leaves C, A, B, and C is still held here, so its links
        // and texture use stay untouched.
        if (staying.count(pTree) != 0)
            continue;
        // The tree has left this atlas, whether moved or deleted, so the atlas must drop its
        // record of it before the tree is destroyed or handed to its new owner.
        pAtlas->ForgetTextureUser(pTree);
        const auto holder = holders.find(pTree);
        if (holder == holders.end())
        {
            CSettingsObject::Destroy(pTree);
            continue;
        }
        pTree->SetOwningAtlas(m_vAtlases[holder->second]);
        pTree->SetAtlasRow(kFirstAtlasRow + static_cast<int>(holder->second));
    }
    return true;
}
