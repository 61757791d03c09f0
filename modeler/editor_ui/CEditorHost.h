#pragma once

#include <QString>

#include <string>
#include <vector>

class QColor;
class QObject;
class QPoint;
class QWidget;
class ZelProperty;
class ZelPropertyContainer;

// What the shared editor widgets need from the program around them (the
// Modeler's or the Compiler's main window). Each program installs one host
// at start; without a host the widgets still work, but opening the colour
// picker, browsing, help and paste do nothing. Every request is pure: a
// program answers each one, and one it deliberately does not serve says why
// in its override.
class CEditorHost
{
public:
    enum class EProgram
    {
        Modeler,
        Compiler
    };

    virtual ~CEditorHost();

    // The installed host or null. Installing replaces the previous one; a
    // host uninstalls itself when destroyed.
    static CEditorHost* Instance();
    static void Install(CEditorHost* pHost);
    // The Compiler's items differ in a few rules; false without a host.
    static bool IsCompiler();

    virtual EProgram GetProgram() const = 0;

    // Opens the shared colour picker at the screen position; every colour
    // change goes to the receiver's slot (a SLOT() signature) until the
    // picker closes.
    virtual void OpenColorDialog(const QString& strTitle, const QColor& cColor, QObject* pReceiver,
                                 const char* pSlot, const QPoint& ptScreen) = 0;
    // The picker stops sending to that slot of the receiver and stays on
    // screen.
    virtual void DetachColorDialog(QObject* pReceiver, const char* pSlot) = 0;
    // Asks for a file to open; empty when cancelled.
    virtual QString GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                    const QString& strStartFile) = 0;
    // Opens the help page of a property group of the container.
    virtual void ShowPropertyHelp(ZelPropertyContainer* pContainer, const QString& strLabel) = 0;
    // Pastes the program-wide property clipboard, copied from the group
    // strGroup, onto the selected objects (bTestOnly: only answers whether
    // anything would be pasted). The Compiler answers false.
    virtual bool PasteProperties(const std::string& strGroup, ZelProperty* pTarget, bool bTestOnly) = 0;
    // The "Animate scrolling" preference, read at every scroll step.
    virtual bool IsAnimateScrolling() const = 0;

    // --- assets of the active model (the Compiler has none) --------------------------
    // Whether the object is a node of the tree (its offsets are node edits).
    virtual bool IsNode(const ZelPropertyContainer* pObject) const = 0;
    // The ids of the active model's materials and meshes, in list order.
    virtual std::vector<int> GetMaterialIds() const = 0;
    virtual std::vector<int> GetMeshIds() const = 0;
    // The import commands; a cancelled import adds nothing.
    virtual void ImportMaterialAsset() = 0;
    virtual void AddMeshAsset() = 0;
    // Shows the asset pane of the kind (2 material, 3 mesh, 4 displacement,
    // 5 mask) with the asset selected, given by its id, or by its index in
    // the kind's list when bIsIndex.
    virtual void ShowAsset(int nKind, int nValue, bool bIsIndex) = 0;

    // --- the property bar ----------------------------------------------------------
    // Opens the preferences dialog on the page.
    virtual void slotPreferences(int nPage) = 0;
    // Opens the documentation page of the key.
    virtual void OpenHelpPage(const QString& strKey) = 0;
    virtual void OpenUrl(const QString& strUrl) = 0;
    // Asks for sample trees and opens each one chosen.
    virtual void OpenSampleTree() = 0;
    // The model panel's actions on the active tree window's model; the bar
    // calls them only while a tree window is active.
    virtual void SelectTreeGenerator() = 0;
    virtual void SelectWindObject() = 0;
    virtual void RunWindWizard() = 0;
    // New seeds for every generator of the model.
    virtual void RandomizeSeeds() = 0;
    // Whether the object is a control point (which an undo step may delete).
    virtual bool IsControlPoint(const ZelPropertyContainer* pObject) const = 0;
    // Stores the "Use group stacking" preference.
    virtual void StoreGroupStacking(bool bStacking) = 0;

    // --- curve rows ------------------------------------------------------------------
    // Selects the force named like the label for the generator of the object
    // (a generator, or a node that has one); nothing for other objects.
    virtual void SelectForceByName(ZelPropertyContainer* pObject, const QString& strLabel) = 0;
    // Whether the model of the property's object degrades while the user
    // drags and then may not recompute for curve edits.
    virtual bool ForbidsCurveEditCompute(ZelProperty* pProperty) const = 0;
    // Opens the curve editor on the properties' parent (mode 1) or profile
    // (mode 2) curves, at the screen position, over x from fMinimum to fMaximum.
    virtual void OpenCurveEditor(const std::vector<ZelProperty*>& properties, int nMode, const QPoint& ptScreen,
                                 float fMinimum, float fMaximum) = 0;
};
