/*
 * Carries the ticks of a checkbox group over a rebuild in two passes: the first collects states by
 * id and deletes the old properties, the second creates the new ones from that map.
 */
#include "forces/SyncCheckboxGroup.h"

#include "ZelProperty.h"
#include "ZelPropertyContainer.h"
#include "ZelPropertyType.h"

#include <map>

void SyncCheckboxGroup(ZelPropertyContainer& container, std::vector<SCollectionCheckbox>& checkboxes,
                       const std::vector<std::pair<std::string, int>>& entries, const std::string& strPrefix)
{
    std::map<int, bool> saved;
    for (SCollectionCheckbox& checkbox : checkboxes)
    {
        if (checkbox.m_pCheckbox == nullptr)
            continue;
        checkbox.m_nSavedState = checkbox.m_pCheckbox->GetBool() ? 1 : 0;
        // When two old checkboxes share an id, one tick is enough: unchecked and checked for id 7
        // give true.
        saved[checkbox.m_nMeshId] = saved[checkbox.m_nMeshId] || checkbox.m_nSavedState == 1;
        // Deletion comes before creation, or the name check below would find the old property and
        // skip its entry.
        container.DeleteProperty(checkbox.m_pCheckbox);
        checkbox.m_pCheckbox = nullptr;
    }
    checkboxes.clear();
    for (const auto& entry : entries)
    {
        const std::string strName = strPrefix + entry.first;
        if (container.FindProperty(strName.c_str()) != nullptr)
            continue; // two meshes of one name: the first keeps the checkbox
        SCollectionCheckbox checkbox;
        checkbox.m_nMeshId = entry.second;
        checkbox.m_pCheckbox = container.CreateProperty(strName.c_str(), ZEL_TYPE_BOOLEAN, true);
        if (checkbox.m_pCheckbox == nullptr)
            continue;
        auto it = saved.find(entry.second);
        checkbox.m_pCheckbox->SetBool(it != saved.end() && it->second);
        checkboxes.push_back(checkbox);
    }
}
