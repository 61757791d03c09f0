#pragma once

#include <QString>

#include <cstddef>
#include <memory_resource>
#include <string_view>
#include <unordered_map>
#include <vector>

class CScrollableToolbox;
class CStiProperty;
class ZelProperty;
class ZelPropertyContainer;

// Turns the properties of the selected objects into the toolbox's tree:
// every prefix of a colon-separated path becomes a group, every property a
// row, and a row is made only when every object has a property with that
// path; it is then bound to all of them, the first object's first. Rows
// follow the first object's declared order.
//
// Everything the pass keeps between runs (tables, path map) reuses its
// storage, so a pass over warm pools allocates nothing.
class CPropertyGrouping
{
public:
    enum class EVariant
    {
        // Keys are labels; file and folder names get a browse button.
        Bar,
        // Keys are names; file and folder names are plain rows.
        Container
    };

    CPropertyGrouping(CScrollableToolbox* pToolbox, EVariant eVariant);
    CPropertyGrouping(const CPropertyGrouping&) = delete;
    CPropertyGrouping& operator=(const CPropertyGrouping&) = delete;

    // The pass over a toolbox that was cleared. A non-empty filter is a
    // case-sensitive regular expression searched in each key; one that is
    // not valid lists no row.
    void Run(const std::vector<ZelPropertyContainer*>& objects, const QString& strFilter);
    // The item of the path, made (with its parent groups) when missing. The
    // map keeps a view of the text until the next pass: pass a property's
    // label or name, or a literal.
    CStiProperty* GetItem(std::string_view path, ZelProperty* pProperty);
    std::string_view KeyOf(const ZelProperty* pProperty) const;

private:
    template <class T> T* TakeItem();
    CStiProperty* MakeItem(ZelProperty* pProperty);
    // The gathered entry of a key, from the first object's property on.
    std::vector<ZelProperty*>& NewEntry();

    CScrollableToolbox* m_pToolbox;
    EVariant m_eVariant;
    std::pmr::unsynchronized_pool_resource m_pool;
    std::pmr::unordered_map<std::string_view, CStiProperty*> m_mPaths{&m_pool};
    // Key -> index into m_vEntries.
    std::pmr::unordered_map<std::string_view, size_t> m_mTable{&m_pool};
    std::vector<std::vector<ZelProperty*>> m_vEntries;
    size_t m_nEntries = 0;
};
