#pragma once

#include "CPropertyGrouping.h"
#include "CVerdaxionBaseObject.h"

#include <QDockWidget>
#include <QString>

#include <map>
#include <string>
#include <string_view>
#include <vector>

class CLineEditWithClear;
class CScrollableToolbox;
class CStiProperty;
class QAction;
class QButtonGroup;
class QGridLayout;
class QSpacerItem;
class QVBoxLayout;
class ZelProperty;
class ZelPropertyContainer;

// The "Properties" dock: every property of the selected objects as groups
// and rows of a scrollable toolbox, each row bound to all of them.
//
// The Modeler's form (built by the constructor) has a bar of filter tabs
// offered by the first selected object, and a page of shortcut and help
// buttons shown while nothing is selected. The Compiler's form (built by
// BuildContents) has a tool bar with the group-stacking toggle and a filter
// field whose text is the filter.
//
// The bar also owns the variance mode flag of the items: every rebuild
// switches it off, value refreshes keep it.
class CPropertyBar : public QDockWidget
{
    Q_OBJECT
public:
    enum class EForm
    {
        Modeler,
        // The constructor leaves the dock empty until BuildContents.
        Compiler
    };

    explicit CPropertyBar(QWidget* pParent = nullptr, EForm eForm = EForm::Modeler);
    ~CPropertyBar() override;

    // The Compiler's contents: tool bar, filter field, toolbox. Once.
    void BuildContents();

    // Shows the properties of the objects (may be empty). The Modeler's form
    // always rebuilds; the Compiler's does nothing for the same list unless
    // forced. The title changes with the list, or when forced.
    void SetSelection(const std::vector<ZelPropertyContainer*>& objects, bool bForceTitle);
    const std::vector<ZelPropertyContainer*>& GetSelection() const { return m_vSelectedPlugins; }
    // Groups and rows anew for the current list and filter.
    void Rebuild();
    void RebuildGroups() { Rebuild(); }
    // Fresh values in the rows as they are.
    void RefreshValues();
    // Lists only the rows whose label path the expression finds a match in.
    void SetFilter(const QString& strFilter);
    // The Compiler's filter field gets the text (and so filters) and the focus.
    void SetFilterText(const QString& strText);
    const QString& GetFilterText() const { return m_strFilter; }
    // The Compiler's form also sets its toggle and stores the preference.
    void SetGroupStacking(bool bStacking);
    void SetRevealOnClick(bool bReveal);
    // Whether any shown object is a control point.
    bool HasControlPointSelected() const;
    CStiProperty* GetItem(std::string_view path, ZelProperty* pProperty) { return m_grouping.GetItem(path, pProperty); }

    static bool IsVarianceMode();

    CScrollableToolbox* GetToolbox() const { return m_pToolbox; }
    QWidget* GetFilterBar() const { return m_pwFilterBar; }
    QButtonGroup* GetFilterButtons() const { return m_pFilterButtons; }
    QWidget* GetSimplePage() const { return m_pwSimplePage; }
    QWidget* GetModelPanel() const { return m_pwModelPanel; }
    QWidget* GetHelpPanel() const { return m_pwHelpPanel; }
    CLineEditWithClear* GetFilterField() const { return m_pwFilterField; }
    QAction* GetStackingAction() const { return m_pStackingAction; }

    static const char* const kTitleBase;
    static const char* const kDocumentationPage;
    static const char* const kStoreUrl;
    static const char* const kVideoTutorialsUrl;

public slots:
    void Prefs();
    void VarianceMode(bool bOn);
    void ClearFilter();
    void FilterChange(const QString& strText);
    void SlotModeChanged(int nMode);
    void SlotToggleSliders(bool bOn);
    void SlotSimple1();
    void SlotSimple2();
    void SlotSimple4();
    void SlotSimple5();
    void SlotSimple6();
    void SlotSimple7();
    void SlotSimple8();
    void SlotSimple9();
    void SlotSimple10();
    void SlotSimple11();
    void SlotSimple12();
    void SlotSimpleVideoTutorials();
    void FilterTabChanged(int nId);
    void SlotEditWindowProperties();
    void SlotEditModelProperties();
    void SlotEditWindProperties();
    void SlotWindWizard();
    void SlotGrowthWizard();
    void SlotSimpleUnity();
    void SlotSimpleQuellin();

private:
    void BuildModelerForm();
    // The filter tabs of the selection; true when there are any.
    bool RebuildFilterTabs(const std::string& strChosen);
    void UpdateTitle();
    void ShowSimplePage();
    // The contents' width the Modeler's bar asks for until the user sizes it:
    // room for whole labels of the usual length within the label column's
    // share of the width.
    int StartContentsWidth() const;
    static bool IsTreeWindowActive();

    EForm m_eForm;
    CScrollableToolbox* m_pToolbox;
    CPropertyGrouping m_grouping;
    std::vector<ZelPropertyContainer*> m_vSelectedPlugins;
    QString m_strFilter;
    std::vector<CVerdaxionBaseObject::PropertyGroup> m_vFilterTabs;
    std::string m_strSelectionKind;
    // Selection kind -> tab name; "ALL" for " All ".
    std::map<std::string, std::string> m_mRememberedTabs;
    QButtonGroup* m_pFilterButtons;
    QWidget* m_pwFilterBar = nullptr;
    QWidget* m_pwSimplePage = nullptr;
    QWidget* m_pwModelPanel = nullptr;
    QWidget* m_pwHelpPanel = nullptr;
    QVBoxLayout* m_pSimpleLayout = nullptr;
    QSpacerItem* m_pHelpSpacer = nullptr;
    CLineEditWithClear* m_pwFilterField = nullptr;
    QAction* m_pStackingAction = nullptr;
};
