#pragma once

class CTreeModel;
class GenerationEditorLayout;
class TreeViewState;

// What the mesh wizard puts a newly added mesh to.
enum class MeshWizardUse
{
    JustAdd,
    // A mesh force that branches grow around and cling to.
    ForceMesh,
    // A mesh force that is part of the model.
    ModelMesh,
    // The surface of a new level-1 Zone generator under the Tree generator.
    Zone
};

// Puts mesh nMeshIndex of the model's library to the use. The forces are
// added by the tree window showing the model; a force is set up only when the
// window really added one, so an older force is never changed. A Zone needs
// the model's Zone template; otherwise nothing happens. The new Zone
// generator and its link under the Tree generator are undone as one step;
// the generation editor showing the model (may be null) links them as its
// own link command does and arranges its graph.
void ApplyMeshWizardUse(MeshWizardUse eUse, CTreeModel& model, TreeViewState& window, int nMeshIndex,
                        GenerationEditorLayout* pEditor);
