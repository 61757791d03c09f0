/*
 * Defines the shared texts; the extern declarations in the included header give these constant
 * pointers external linkage, which const at namespace scope would otherwise deny them.
 */
#include "node/ModelerTexts.h"

namespace ModelerTexts
{
const char* const kMeshImportFilter =
    "Supported meshes (*.vqm *.obj *.vrt *.fbx *.dae *.3ds);;Verdaxion mesh (*.vqm);;Wavefront object (*.obj);;"
    "Verdaxion runtime model (*.vrt);;Autodesk FBX (*.fbx);;Collada (*.dae);;Autodesk 3DS (*.3ds);;All files (*.*)";
const char* const kMeshSaveFilter =
    "Supported meshes (*.vqm *.obj);;Verdaxion mesh (*.vqm);;Wavefront object (*.obj)";
const char* const kForceGroupPrefix = "Forces:";
const char* const kUnwrapSuffix = "_Unwrapped";
} // namespace ModelerTexts
