#pragma once

#include "meshing/spine/FrondInput.h"
#include "meshing/spine/FrondLayout.h"
#include "meshing/spine/SpineMeshSettings.h"
#include "meshing/spine/SpineVertex.h"

#include <vector>

class NodeSkin;
struct NodeSkinVertex;
struct NodeSkinVertexExtra;
struct SMeshAsset;

// Mesh fronds: a mesh asset bent onto a part's frond strip. The mesh's y axis
// runs from the strip's first row to its last, its x axis across the rows by
// arc length and its z axis off the frond surface (or away from the spine).
class FrondMeshes
{
public:
    enum class Result
    {
        kBuilt,        // the mesh skin holds the bent mesh; the strip has served
        kEmpty,        // the mesh skin is empty; the strip stays
        kStripDropped, // the level asks for no mesh level at all: neither skin stays
        kUnmapped,     // a mesh vertex found no place on the strip
    };

    // The mesh's level for the level value, bent onto the strip into skin;
    // percents gets each mesh vertex's fraction along the spine.
    static Result Build(const SpineMeshSettings& settings, const FrondInput& input, const SMeshAsset& mesh,
                        const std::vector<SpineVertex>& spine, const FrondLayout& layout, const NodeSkin& strip,
                        NodeSkin& skin, std::vector<float>& percents);
    // Per spine point with a frond row: the row's length (lengths, by spine
    // point) and the arc length from the row's first vertex to each of its
    // vertices (tables, by strip vertex).
    static void MeasureRows(const std::vector<SpineVertex>& spine, const NodeSkin& strip, std::vector<float>& lengths,
                            std::vector<float>& tables);
    // The point at fraction fS of the row's arc length (pTable: the row's arc
    // lengths), with the vector of the row segment it lies on.
    static void SampleRow(const SpineVertex& row, float fS, const NodeSkin& strip, float fRowLength,
                          const float* pTable, bool bLeafStyle, NodeSkinVertex& vertex, NodeSkinVertexExtra& extra,
                          ZelVector3& vSegment);
};
