/*
 * Makes edits reversible by moving whole-document snapshots between two stacks whose last element
 * is the newest step. Push writes the live document to memory, so it has to run before the change
 * it describes. Undo and Redo are one routine with the two stacks exchanged: each restored step
 * leaves its counterpart on the other stack, which is what makes it reversible again.
 */
#include "services/CSettingsUndo.h"

#include "ZelMasterXMLInterface.h"
#include "settings/CSettingsDocument.h"

#include <memory>

namespace
{
const char* const kMultipleActions = "multiple actions";

std::vector<unsigned char> Snapshot(CSettingsDocument& document)
{
    ZelMasterXMLInterface xml;
    document.Write(xml);
    int nCount = 0;
    // The returned array is owned here and released with delete[] on every path out; its length
    // comes back through nCount.
    const std::unique_ptr<unsigned char[]> pBytes(xml.SaveToBuffer(nCount));
    if (pBytes == nullptr || nCount <= 0)
        return {};
    return std::vector<unsigned char>(pBytes.get(), pBytes.get() + nCount);
}
} // namespace

void CSettingsUndo::Push(CSettingsDocument& document, const std::string& strDescription, bool bNewGroup)
{
    // A group whose record was undone (or a cleared stack) starts anew.
    if (bNewGroup || m_vUndo.empty())
    {
        m_vUndo.push_back(SUndoRecord{strDescription, Snapshot(document)});
        // A new change starts from the present state, so the steps undone earlier no longer follow
        // from it.
        m_vRedo.clear();
        return;
    }
    // For example, "Move" followed by "Scale" in one group turns the label into "multiple
    // actions", and it stays so for the rest of the group because only the label changes, not the
    // snapshot.
    if (m_vUndo.back().m_strDescription != strDescription)
        m_vUndo.back().m_strDescription = kMultipleActions;
}

bool CSettingsUndo::Undo(CSettingsDocument& document, std::string& strError)
{
    return Restore(document, m_vUndo, m_vRedo, strError);
}

bool CSettingsUndo::Redo(CSettingsDocument& document, std::string& strError)
{
    return Restore(document, m_vRedo, m_vUndo, strError);
}

bool CSettingsUndo::Restore(CSettingsDocument& document, std::vector<SUndoRecord>& vFrom,
                            std::vector<SUndoRecord>& vTo, std::string& strError)
{
    if (vFrom.empty())
        return false;
    // The present state has to be captured before Read replaces it. It takes over the record's
    // description, so the label travels with the step between the stacks.
    SUndoRecord current{vFrom.back().m_strDescription, Snapshot(document)};
    ZelMasterXMLInterface xml;
    // This refers into the last record, so that record may be popped only after the bytes have
    // been loaded.
    const std::vector<unsigned char>& vBytes = vFrom.back().m_vSnapshot;
    // Loading goes into a separate XML object first, so a failure here leaves the document
    // untouched.
    if (!xml.LoadFromBuffer(vBytes.data(), static_cast<int>(vBytes.size())))
    {
        strError = "The state before \"" + vFrom.back().m_strDescription + "\" could not be read back";
        return false;
    }
    document.Read(xml);
    // With undo records A and B and an empty redo stack, one undo leaves A on the first and a
    // record labelled as B on the second.
    vFrom.pop_back();
    vTo.push_back(std::move(current));
    return true;
}

void CSettingsUndo::Clear()
{
    m_vUndo.clear();
    m_vRedo.clear();
}

std::string CSettingsUndo::GetUndoDescription() const
{
    return m_vUndo.empty() ? std::string() : m_vUndo.back().m_strDescription;
}

std::string CSettingsUndo::GetRedoDescription() const
{
    return m_vRedo.empty() ? std::string() : m_vRedo.back().m_strDescription;
}
