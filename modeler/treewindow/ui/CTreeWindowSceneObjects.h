#pragma once

#include <QObject>

#include <functional>

class C3dDisplaySystem;
class CCollisionObject;
class CTreeModel;
class QDialog;
class QMenu;
class TreeWindowToolbarState;

// The tree window's scene objects: forces, collision objects and the wind
// fan, with their menus, creation, selection and visibility slots and the
// collision-primitive dialog.
class CTreeWindowSceneObjects : public QObject
{
    Q_OBJECT

public:
    // Runs a popup menu (at the cursor unless replaced) and a modal dialog
    // (exec unless replaced); tests replace both so nothing waits.
    using MenuRunner = std::function<void(QMenu&)>;
    using DialogRunner = std::function<int(QDialog&)>;

    CTreeWindowSceneObjects(CTreeModel& model, C3dDisplaySystem& display, const TreeWindowToolbarState& toolbar);

    void SetMenuRunner(MenuRunner fnRunner) { m_fnRunMenu = std::move(fnRunner); }
    void SetDialogRunner(DialogRunner fnRunner) { m_fnRunDialog = std::move(fnRunner); }
    // The last mouse ray: near point, then far point; new forces go on it.
    void SetMouseRay(const float afRay[6]);
    float* GetMouseRay() { return m_afMouseRay; }
    // A force of the kind at the mouse ray (mesh kinds past the force kinds).
    void AddForceOfKind(int nKind);
    // Edits the model's collision-generation parameters and, on OK, generates.
    void GenerateCollisionPrimitives();

public slots:
    void SlotAddForce();
    void SlotAddCollisionSphere();
    void SlotAddCollisionCapsule();
    void SlotSelectForce();
    void SlotSelectCollisionObject();
    void SlotToggleForces(bool bChecked);
    void SlotToggleCollisionObjects(bool bChecked);
    void SlotNewForcesMenu();
    void SlotNewCollisionObjectsMenu();
    void SlotAddSceneObject();
    void SlotGenerateCollisionPrimitives();
    void SlotToggleWind(bool bChecked);
    void SlotNewWindMenu();
    void SlotWindMenuResult();

private:
    CCollisionObject* AddCollisionObject(bool bCapsule);
    void AddForceKindEntries(QMenu& menu, bool bIcons);
    void RunMenu(QMenu& menu);

    CTreeModel& m_model;
    C3dDisplaySystem& m_display;
    const TreeWindowToolbarState& m_toolbar;
    MenuRunner m_fnRunMenu;
    DialogRunner m_fnRunDialog;
    float m_afMouseRay[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};
