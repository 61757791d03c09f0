#pragma once

#include "ZelFileResult.h"
#include "document/TreeWindowRenderState.h"
#include "document/UndoRecord.h"
#include "model/TreeModel.h"
#include "model/TreeViewState.h"
#include "document/QtGuiLayer.h"
#include "wind/WindDocument.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class CCollisionObject;
class CForceObject;
class CGenerator;
class CLink;
class HostServices;
class CNode;
class ZelDisplayObject;
class ZelMasterXMLInterface;
class ZelPropertyContainer;

// The document half of a tree window: the edited tree model, the model
// file's path and unsaved-changes flag, the flags that tell the rest of the
// Modeler that objects are being written or read, the undo and redo stacks
// and the selection history.
//
// Every scene object that is saved, recorded for undo or copied passes
// through one writer (WriteObject) and one reader (ReadObject), so model
// files and undo snapshots share one element form.
//
// Everything here runs on the GUI thread. m_bSerializing is a re-entrancy
// guard, not a lock between threads.
class CTreeDocument : public CQtGuiLayer, public WindDocument, public TreeViewState
{
public:
    // Kinds of objects an undo record names as created.
    enum ObjectKind
    {
        kObjectGenerator = 0,
        kObjectLink = 1,
        kObjectForce = 2,
        kObjectNode = 3,
        kObjectCollision = 4,
        kObjectOther = 5
    };

    static const size_t kUndoDepth = 100;

    // The document's maker hands in the host services its model and objects
    // use (they outlive the document); without them the model's default
    // holds (CTreeModel::GetHostServices).
    explicit CTreeDocument(HostServices* pHostServices = nullptr);
    ~CTreeDocument() override;

    // --- framework chain (TreeDocument.cpp) --------------------------------------------------
    ZelGuid GetClassId() const override;
    const char* GetTypeName() const override;
    // Deletes the selected scene objects; the tree window supplies the body.
    virtual void DeleteSelection() {}

    // --- TreeViewState ----------------------------------------------------------------------------
    // The tree window answers; a document without a window answers no and
    // does nothing.
    bool IsSpaceBarNavigation() const override { return false; }
    bool AskToAddMeshForce() override { return false; }
    void AddForceOfKind(int nKind) override { (void)nKind; }
    void DropManipulatorTargets() override {}
    int GetFocusPickMode() const override { return 0; }
    bool ShowsModel(const CTreeModel& model) const override { return &m_cTreeModel == &model; }

    // --- state (TreeDocument.cpp) ---------------------------------------------------------------
    CTreeModel& GetTreeModel() { return m_cTreeModel; }
    HostServices& GetHostServices() const { return m_cTreeModel.GetHostServices(); }
    CTreeWindowRenderState& GetRenderState() { return m_sRenderState; }
    const CTreeWindowRenderState& GetRenderState() const { return m_sRenderState; }
    const CTreeModel& GetTreeModel() const { return m_cTreeModel; }
    const std::string& GetFileName() const { return m_strFileName; }
    bool IsModified() const { return m_bModified; }
    void SetModified(bool bModified) { m_bModified = bModified; }
    const std::string& GetSerializeFolder() const { return m_strSerializeFolder; }
    const std::string& GetLastFolder() const { return m_strLastFolder; }
    bool IsSerializing() const { return m_bSerializing; }
    bool IsSaving() const { return m_bSaving; }
    bool IsLoading() const { return m_bLoading; }
    bool IsLoadingFile() const { return m_bLoadingFile; }
    bool IsApplyingUndo() const { return m_bApplyingUndo; }
    bool GetSaveOption() const { return m_bSaveOption; }

    // --- model file (TreeDocumentFile.cpp) -----------------------------------------------------
    // Writes the gzip-compressed model file; an empty path saves under the
    // document's own file name. With assets, the asset library copies its
    // files beside the model and a compute is requested afterwards. The
    // result's message is for the caller to show.
    ZelFileResult Save(const std::string& strPath, bool bWithAssets);
    // Replaces the model by the file's; a failure leaves the model as it was
    // when the file is missing, unreadable or no model file.
    ZelFileResult Load(const std::string& strPath);
    // Saves under the next numbered name ("oak_007" -> "oak_008").
    ZelFileResult SaveIncremental();
    // The file name without its folder ("New Verdaxion" when untitled), with
    // "*" while modified, as the document's name.
    void UpdateTitle();
    // The numbered name SaveIncremental tries for a file name.
    static std::string MakeIncrementalName(const std::string& strFileName);

    // --- dialog and statistics blocks (TreeDocumentBlocks.cpp) ----------------------------------
    void WriteStatistics(ZelMasterXMLInterface& xml);
    void WriteCoreCollisionObjects(ZelMasterXMLInterface& xml);
    void SerializeAmbientOcclusionDialog(ZelMasterXMLInterface& xml, bool bWrite);
    void SerializeCollisionDialog(ZelMasterXMLInterface& xml, bool bWrite);
    void SerializeDrawState(ZelMasterXMLInterface& xml, bool bWrite);
    void SerializeUnwrapDialog(ZelMasterXMLInterface& xml, bool bWrite);

    // --- object writer and reader (TreeDocumentObjects.cpp) -------------------------------------
    // A new document in xml with the root "Verdaxion" and its "Version".
    void WriteRootElement(ZelMasterXMLInterface* pXml);
    // Appends the object's element at the cursor (inside its container) and
    // leaves the cursor where it was. nLevelOffset is added to a generator's
    // "Level"; template mode writes only generators and links.
    void WriteObject(ZelPropertyContainer* pObject, ZelMasterXMLInterface& xml, int nLevelOffset,
                     bool bTemplateMode);
    // Reads the object element at the cursor. In place, objects are found by
    // GUID and updated; otherwise new ones are made. The answer is the object
    // the call created (null when it created none).
    ZelPropertyContainer* ReadObject(ZelMasterXMLInterface& xml, bool bInPlace, bool bKeepGuid,
                                     CGenerator* pTarget);
    // The application folder and "/" as the folder paths are written against.
    void SetAppSerializeFolder();

    // --- clipboard (TreeDocumentClipboard.cpp) ---------------------------------------------------
    // Writes the selected generators, the links between them and the selected
    // force and collision objects into pTarget (null: the program's
    // XmlClipboard), replacing its content; with bCut the selection is then
    // deleted. With none of them selected the target keeps its content.
    void WriteSelection(ZelMasterXMLInterface* pTarget, bool bCut);
    // Reads the objects of pSource (null: XmlClipboard) as new, selected
    // objects with new identifiers, as one undo step "paste". The root
    // generator is never pasted.
    void PasteObjects(ZelMasterXMLInterface* pSource);
    // Copies the selection into a private document and pastes it from
    // there; the clipboard keeps its content.
    void DuplicateSelection();
    // Gives every selected generator of the clipboard's first generator's
    // kind that generator's properties, except seeds and generation
    // settings, as one undo step "Paste into".
    void PasteInto();

    // --- templates (TreeDocumentTemplates.cpp) ---------------------------------------------------
    // Writes the selected generators (not the root generator) and the links
    // between them as a template file, levels counted from 1.
    ZelFileResult SaveAsTemplate(const std::string& strPath);
    // Adds the template's generators and links as new objects, hung under the
    // selected generator (unless bQuiet, which also keeps them out of the undo
    // buffer and tags file problems as errors instead of alerts). A failure
    // when the file cannot be read as a template.
    ZelFileResult LoadTemplate(const std::string& strPath, bool bQuiet, bool bLeaveUnselected) override;

    // --- WindDocument (TreeDocumentWind.cpp) ------------------------------------------------------
    void WriteWindObject(CFan& fan, ZelMasterXMLInterface& xml) override;
    bool ReadWindObject(CFan& fan, ZelMasterXMLInterface& xml) override;

    CGenerator* FindGenerator(const ZelGuid& guid) const;
    CLink* FindLink(const ZelGuid& guid) const;
    CCollisionObject* FindCollisionObject(const ZelGuid& guid) const;
    CForceObject* FindForce(const ZelGuid& guid) const;
    CLink* FindLinkByGuidText(const std::string& strGuid) const;
    CCollisionObject* FindCollisionObjectByGuidText(const std::string& strGuid) const;
    CForceObject* FindForceByGuidText(const std::string& strGuid) const;
    CNode* FindNode(const ZelGuid& guid) const;
    CNode* FindNodeByGuidText(std::string_view strGuid) const;

    // --- undo buffer and selection history (TreeDocumentUndo.cpp) -------------------------------
    // Records the object's state before a change (or, with bCreated, that it
    // was made) in the open step, opening one when none is.
    void AddToUndo(ZelPropertyContainer* pObject, const char* pName, bool bCreated);
    // Closes the open step: its snapshot is compressed.
    void EndUndoStep();
    // Applies the newest record of pSource; with a destination its inverse
    // is pushed there (undo: m_vUndo -> m_vRedo, redo the other way).
    void ApplyUndoRecord(std::vector<SUndoRecord>* pSource, std::vector<SUndoRecord>* pDestination);
    // Rolls the newest step back and discards it; redo becomes impossible.
    void CancelUndoStep();
    void ClearUndoHistory(bool bUndo, bool bRedo);
    void Undo() { ApplyUndoRecord(&m_vUndo, &m_vRedo); }
    void Redo() { ApplyUndoRecord(&m_vRedo, &m_vUndo); }
    bool IsUndoStepOpen() const { return !m_setUndoObjects.empty(); }
    // The newest record's name; empty when the stack is empty.
    std::string GetUndoName() const;
    std::string GetRedoName() const;
    size_t GetUndoCount() const { return m_vUndo.size(); }
    size_t GetRedoCount() const { return m_vRedo.size(); }
    const std::vector<SUndoRecord>& GetUndoRecords() const { return m_vUndo; }
    const std::vector<SUndoRecord>& GetRedoRecords() const { return m_vRedo; }

    void TrackSelectionHistory();
    void UndoSelection();
    void RedoSelection();
    void ClearSelectionHistory();
    bool HasSelectionUndo() const { return !m_vSelectionUndo.empty(); }
    bool HasSelectionRedo() const { return !m_vSelectionRedo.empty(); }
    // The model now matches its file (a successful save or load): undoing or
    // redoing back to this point leaves the document unmodified.
    void MarkSavePoint();

protected:
    // Writes into pTarget the current state of every object the snapshot D names.
    void CaptureObjectsOfRecord(ZelMasterXMLInterface& xmlRecord, ZelMasterXMLInterface& xmlTarget);

    CTreeModel m_cTreeModel;
    CTreeWindowRenderState m_sRenderState;
    std::string m_strFileName;
    bool m_bModified = false;
    std::string m_strSerializeFolder;
    std::string m_strLastFolder;
    bool m_bSerializing = false;
    std::map<std::string, CGenerator*> m_mapReadGenerators; // not owned
    bool m_bSaving = false;
    bool m_bLoading = false;
    bool m_bLoadingFile = false;
    bool m_bSaveOption = false;
    std::set<ZelPropertyContainer*> m_setUndoObjects; // not owned
    std::vector<SUndoRecord> m_vUndo;
    std::vector<SUndoRecord> m_vRedo;
    bool m_bApplyingUndo = false;
    std::set<ZelDisplayObject*> m_setSelection; // not owned
    std::vector<std::set<ZelDisplayObject*>> m_vSelectionUndo;
    std::vector<std::set<ZelDisplayObject*>> m_vSelectionRedo;

private:
    // Private helpers of each source file go below, each under its file's name.

    // TreeDocumentUndo.cpp
    // Reads every item element of one snapshot group in place and collects
    // the objects the reads created. Items whose "ParentGUID" names an item
    // of the group not read yet wait for it, so children follow parents.
    void RestoreGroup(ZelMasterXMLInterface& xml, const char* pGroup, const char* pItem,
                      std::vector<ZelPropertyContainer*>& created);
    // The scene object an undo record names as created; null when gone.
    ZelPropertyContainer* FindCreatedObject(const ObjectRef& ref) const;
    void CollectSelection(std::set<ZelDisplayObject*>& selection);
    // Drops objects the model no longer holds from the selection history.
    void PruneSelectionHistory();
    // m_bModified from the undo position and the save point.
    void UpdateModifiedFromSavePoint();
    // Number of undo records at the state the file holds; -1 once that state
    // can no longer be reached by undo and redo.
    long m_nSavePoint = 0;

    // TreeDocumentObjects.cpp
    // Reads a file's node elements, the children of the cursor at the given
    // places in document order, as new nodes: first their structure, then
    // their bodies, side by side level by level once every ancestor's body
    // is read.
    void ReadNodeElements(ZelMasterXMLInterface& xml, const std::vector<const void*>& vPlaces);

    // TreeDocumentTemplates.cpp
    // Reads the template's generators and links as new objects, raises their
    // levels by nParentLevel and links the template's roots under the parents.
    void AddTemplateObjects(ZelMasterXMLInterface& xml, const std::string& strPath,
                            const std::vector<CGenerator*>& parents, int nParentLevel, bool bQuiet,
                            bool bLeaveUnselected);
    // Runs the action with the serializer lock and the loading flag down, so
    // that what it records lands in the undo buffer; both come back after.
    void RunOutsideSerializer(const std::function<void()>& fnAction);
};
