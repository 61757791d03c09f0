#pragma once

// The Modeler's shared text constants: each text is written here once and
// every user takes it from here.
namespace ModelerTexts
{
// The mesh pane's file dialog for adding a mesh; a dropped file is accepted
// when "*." and its extension in lower case occur in it.
extern const char* const kMeshImportFilter;
// The optimal-mesh dialog's "Save Mesh" file dialog.
extern const char* const kMeshSaveFilter;
// The property path of a force group: this prefix, then the force's name.
extern const char* const kForceGroupPrefix;
// The unwrap settings' suffix until a loaded model brings its own.
extern const char* const kUnwrapSuffix;
} // namespace ModelerTexts
