#pragma once

#include "node/AssetLibrary.h"

#include <cstddef>
#include <string>
#include <vector>

class CAssets;
class CTreeModel;

// What differs between the five asset panes: their texts, undo names and
// the library operations on their kind. One row per kind; the panes share
// everything else.
struct AssetKind
{
    // AssetDropRecord's kind code, which is also the drag type's.
    int nCode;
    const char* pDockName;
    const char* pTitle;
    const char* pEmptyText;
    // The add/remove dialog.
    const char* pDialogBase;
    const char* pDialogTitle;
    bool bInUseMarks;
    const char* pUndoDialog;
    const char* pUndoPaste;
    const char* pUndoAdd;
    // The copy/paste menu: "Copy <noun>", "Paste over this <noun>", ...
    const char* pNoun;
    const char* pCopyPasteTip;
    // The several-file dialog of the add button (none for colour sets).
    const char* pAddCaption;

    // (name, id) in library order; pInUse, when given, gets the in-use flags
    // (1: free to remove) for kinds that keep them, else stays empty.
    void (*fnList)(const CAssets& assets, AssetLibrary::AssetList& list, std::vector<int>* pInUse);
    // Name and id (-1 draws a new one); the record's position.
    unsigned (*fnAdd)(CAssets& assets, const std::string& strName, int nId);
    void (*fnRemove)(CAssets& assets, unsigned nIndex);
    size_t (*fnCount)(const CAssets& assets);
    int (*fnIdAt)(const CAssets& assets, size_t nIndex);
    const std::string& (*fnNameAt)(const CAssets& assets, size_t nIndex);
    // Names are set as given, repeated ones included.
    void (*fnSetName)(CAssets& assets, size_t nIndex, const std::string& strName);
    // Whole records change places.
    void (*fnSwap)(CAssets& assets, size_t nFirst, size_t nSecond);
    // The model's lists of the kind reach generators and nodes.
    void (*fnRefreshLists)(CTreeModel& model);

    // The kind of the code (1 to 5); null for any other.
    static const AssetKind* Find(int nCode);
    // The image file filter of the displacement and mask panes.
    static const char* ImageFileFilter();
    // The mesh pane's file dialog and drag test.
    static const char* MeshFileFilter();
};
