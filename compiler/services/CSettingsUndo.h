#pragma once

#include "services/SUndoRecord.h"

#include <string>
#include <vector>

class CSettingsDocument;

// The undo and redo stacks of the settings document: whole-document
// snapshots, taken before a change. All changes of one group (the main
// window opens a group at every idle pass) share the first change's
// snapshot, so one undo reverts them all.
class CSettingsUndo
{
public:
    // Before a change of the document. A new group, or no record to join,
    // records the document as it is now and empties the redo stack; a
    // change joining the group renames the newest record "multiple actions"
    // when its description differs.
    void Push(CSettingsDocument& document, const std::string& strDescription, bool bNewGroup);
    // Restores the newest record of the one stack, keeping the current state
    // on the other. False when there is nothing to restore or the record
    // cannot be read back; then the document and both stacks stay as they
    // were, and strError says why for the latter.
    bool Undo(CSettingsDocument& document, std::string& strError);
    bool Redo(CSettingsDocument& document, std::string& strError);
    void Clear();

    bool CanUndo() const { return !m_vUndo.empty(); }
    bool CanRedo() const { return !m_vRedo.empty(); }
    // The newest record's description; empty when there is none.
    std::string GetUndoDescription() const;
    std::string GetRedoDescription() const;
    // The records, oldest first (for checks of what a step recorded).
    std::vector<SUndoRecord>& GetUndoRecords() { return m_vUndo; }

private:
    static bool Restore(CSettingsDocument& document, std::vector<SUndoRecord>& vFrom, std::vector<SUndoRecord>& vTo,
                        std::string& strError);

    std::vector<SUndoRecord> m_vUndo;
    std::vector<SUndoRecord> m_vRedo;
};
