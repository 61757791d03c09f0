#pragma once

#include <QString>

#include <vector>

class QPoint;
class ZelProperty;
class ZelPropertyContainer;

// What the shared editor widgets ask only of the Modeler: its active tree
// model (nodes, control points, assets, forces), its commands, help pages
// and curve editor. A program without a tree model offers none of it (its
// editor host answers null, CEditorHost::GetModelerRequests).
class ModelerEditorRequests
{
public:
    // --- assets and objects of the active model ----------------------------------------
    // Whether the object is a node of the tree (its offsets are node edits).
    virtual bool IsNode(const ZelPropertyContainer* pObject) const = 0;
    // Whether the object is a control point (which an undo step may delete).
    virtual bool IsControlPoint(const ZelPropertyContainer* pObject) const = 0;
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

    // --- the property bar's commands ------------------------------------------------------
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

    // --- curve rows ------------------------------------------------------------------------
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

protected:
    ~ModelerEditorRequests() = default;
};
