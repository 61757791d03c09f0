#pragma once

#include "ZelFileResult.h"
#include "settings/CSettingsCompile.h"
#include "settings/CSettingsGeneral.h"
#include "settings/CSettingsObject.h"
#include "settings/CSettingsTextures.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <string>
#include <vector>

class CSettingsAtlas;
class CSettingsTree;
class QItemSelectionModel;
class ZelMasterXMLInterface;

// Everything one Compiler job describes: the General, Textures and Compile
// settings and the atlases, each with its trees and atlas textures. The
// document owns all of it, reads and writes it as a .vqs settings file (the
// same writer and reader make the main window's undo snapshots), and is the
// item model of the settings bar.
//
// Rows of the model: under the root 0 General, 1 Textures, 2 Compile and
// 3 + k atlas k; under an atlas row k its tree k. Atlases and trees can be
// renamed in place, and trees dragged between atlases (a drop inserts the
// same tree objects; the view then removes the source rows).
class CSettingsDocument : public QAbstractItemModel
{
public:
    // The first atlas row under the root.
    static const int kFirstAtlasRow = 3;

    // The three settings objects with their defaults and one atlas "Atlas".
    CSettingsDocument();
    ~CSettingsDocument() override;

    CSettingsDocument(const CSettingsDocument&) = delete;
    CSettingsDocument& operator=(const CSettingsDocument&) = delete;

    // --- files -----------------------------------------------------------------------------
    // An empty document: no path, one atlas "Atlas", the settings at their
    // defaults. The version of the last file read stays.
    void New();
    // Starts a new document "VerdaxionCompiler" (version 6.3) in the XML
    // interface and writes everything into it. True.
    bool Write(ZelMasterXMLInterface& xml);
    // Reads a document whose root is at the cursor (whatever its name): the
    // version, the three settings objects and all atlases, which replace the
    // current ones. Properties a file does not mention keep their values, so
    // loading a file starts from New. True.
    bool Read(ZelMasterXMLInterface& xml);
    // Loads a plain or gzip-compressed .vqs file. The path is the document's
    // from the start, so relative paths resolve against its folder; on
    // failure (no such file, not XML, another root) the path is cleared and
    // the result says "<error>Could not load the file [path]".
    ZelFileResult LoadFile(const std::string& strPath);
    // Writes the document as plain XML to the path, which becomes the
    // document's first; on failure the path is cleared and the result says
    // "<alert>Could not save the file [path]".
    ZelFileResult SaveFile(const std::string& strPath);

    // --- atlases and trees -------------------------------------------------------------------
    // Deletes every atlas with its trees and textures.
    void ClearAtlases();
    // Appends an atlas named "Atlas", or "Atlas 2", "Atlas 3" and so on when
    // taken; answers its index.
    QModelIndex InsertNewAtlas();
    // Appends a tree for the model file to atlas nAtlas, named after the file
    // without folder and extension (" 2", " 3" and so on appended while the
    // atlas has a tree of that name); the tree loads its model at once.
    // Answers its index; invalid for an atlas number out of range.
    QModelIndex InsertNewTree(int nAtlas, const std::string& strPath);
    // Deletes atlas nAtlas with its trees; nothing out of range.
    void DeleteAtlas(int nAtlas);
    // Deletes the tree from its atlas; nothing when it is in none.
    void DeleteTree(CSettingsTree* pTree);
    // Names the atlas strBase, or strBase with " 2", " 3" and so on appended
    // when another atlas has that name; the views see the new name.
    void RenameAtlasToFree(CSettingsAtlas* pAtlas, const std::string& strBase);
    // The file name of a path without folder and extension, as a new tree
    // is named.
    static std::string FileBaseName(const std::string& strPath);
    // Gives every atlas and tree row of the selection model the selected
    // state of its object.
    void SyncSelectionToView(QItemSelectionModel* pSelection);

    // --- state --------------------------------------------------------------------------------
    CSettingsGeneral& GetGeneral() { return m_general; }
    CSettingsTextures& GetTextures() { return m_textures; }
    CSettingsCompile& GetCompile() { return m_compile; }
    const std::vector<CSettingsAtlas*>& GetAtlases() const { return m_vAtlases; }
    // The file last loaded or saved; empty when none.
    const std::string& GetPath() const { return m_strPath; }
    // The version of the last document read (6.0 for one without).
    const SSettingsFileVersion& GetFileVersion() const { return m_version; }
    // The index of the atlas's row; invalid when it is not in the document.
    QModelIndex IndexOfAtlas(const CSettingsAtlas* pAtlas) const;

    // --- QAbstractItemModel -----------------------------------------------------------------------
    QModelIndex index(int nRow, int nColumn, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The name (display and edit), the folder icon of an atlas, left alignment.
    QVariant data(const QModelIndex& index, int nRole = Qt::DisplayRole) const override;
    // Renames an atlas or a tree; a name another atlas (or another tree of
    // the same atlas) has is refused with an information box.
    bool setData(const QModelIndex& index, const QVariant& value, int nRole = Qt::EditRole) override;
    // Settings rows can be selected; atlases also renamed and dropped on;
    // trees renamed and dragged. The root has no flags.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    // A CTreeData of the trees among the indexes; null when there is none.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // Inserts dragged trees into the atlas at the row (the start for -1).
    bool dropMimeData(const QMimeData* pData, Qt::DropAction eAction, int nRow, int nColumn,
                      const QModelIndex& parent) override;
    // Takes tree rows out of an atlas without deleting the trees (they moved).
    bool removeRows(int nRow, int nCount, const QModelIndex& parent = QModelIndex()) override;

    // The object of an index (null for the root), and the atlas or tree
    // it is (null when it is neither).
    static CSettingsObject* ObjectOf(const QModelIndex& index);
    static CSettingsAtlas* AtlasOf(const QModelIndex& index);
    static CSettingsTree* TreeOf(const QModelIndex& index);

private:
    int AtlasNumber(const CSettingsAtlas* pAtlas) const;
    QModelIndex IndexOfTree(CSettingsTree* pTree, int nRow) const;
    // The atlas takes the version record the document reads into.
    CSettingsAtlas* NewAtlas() const;
    // Deletes the atlases without row notifications.
    void DestroyAtlases();
    bool IsAtlasNameFree(const std::string& strName, const CSettingsAtlas* pExcept) const;

    CSettingsGeneral m_general;
    CSettingsTextures m_textures;
    CSettingsCompile m_compile;
    std::vector<CSettingsAtlas*> m_vAtlases; // owned, in display and file order
    SSettingsFileVersion m_version;
    std::string m_strPath;
    mutable QIcon m_atlasIcon; // loaded at first use
    mutable bool m_bAtlasIconLoaded = false;
};
