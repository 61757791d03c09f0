#pragma once

#include "CPropertyGrouping.h"

#include <QWidget>

#include <string_view>
#include <vector>

class CScrollableToolbox;
class CStiProperty;
class ZelProperty;
class ZelPropertyContainer;

// A small embeddable property list: the properties of a list of objects in
// a toolbox of its own, grouped by their names, without group stacking.
// With an empty list it shows nothing.
class CPropertyContainerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CPropertyContainerWidget(QWidget* pParent = nullptr);
    ~CPropertyContainerWidget() override;

    // Takes the list and rebuilds; the same pointers in the same order
    // rebuild only when forced.
    void SetObjects(const std::vector<ZelPropertyContainer*>& objects, bool bForce);
    const std::vector<ZelPropertyContainer*>& GetObjects() const { return m_vSelectedPlugins; }
    // Groups and rows anew for the current list, laid out with fresh values.
    void Rebuild();
    // Fresh values in the rows as they are.
    void RefreshValues();
    CStiProperty* GetItem(std::string_view path, ZelProperty* pProperty) { return m_grouping.GetItem(path, pProperty); }
    CScrollableToolbox* GetToolbox() const { return m_pToolbox; }

private:
    CScrollableToolbox* m_pToolbox;
    std::vector<ZelPropertyContainer*> m_vSelectedPlugins;
    CPropertyGrouping m_grouping;
};
