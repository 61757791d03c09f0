#pragma once

class CTreeDocument;

// What the generation editor's commands need of the active tree window: its
// document and the scene commands it owns. The window that shows the model
// implements it; the editor holds none while no tree window is active.
class GenerationEditorTreeWindow
{
public:
    virtual ~GenerationEditorTreeWindow() = default;

    virtual CTreeDocument* GetDocument() = 0;
    // A force of kind 0..8, or 9 + j for a mesh force on mesh j of the assets.
    virtual void AddForceOfKind(int nKind) = 0;
    virtual void AddCollisionSphere() = 0;
    virtual void AddCollisionCapsule() = 0;
    virtual void GenerateCollisionPrimitives() = 0;
    // Deletes the selected forces and collision objects.
    virtual void DeleteSelectedSceneObjects() = 0;
};
