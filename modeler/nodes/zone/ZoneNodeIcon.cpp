// The zone generator's icon files: a disc, or the mesh variant while the
// generator places meshes (bound by ZoneDrawing).

#include "nodes/zone/ZoneNode.h"

const char* CZoneNode::IconPath(bool bMeshes)
{
    return bMeshes ? "/../app_data/generator_zone_mesh.tga" : "/../app_data/generator_zone.tga";
}
