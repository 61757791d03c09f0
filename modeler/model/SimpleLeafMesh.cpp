/*
 * Builds a one-quad mesh asset from constant tables, filling the first level's vertices, radii,
 * indices and extents in one pass, so the returned value needs no file or library.
 */
#include "model/SimpleLeafMesh.h"

SMeshAsset MakeSimpleLeafMesh()
{
    SMeshAsset mesh;
    mesh.Name = "Simple leaf";
    mesh.ID = -3;
    mesh.Weight = 1.0f;
    mesh.CollisionScale = 1.0f;

    static const float kCorners[4][3] = {{0.5f, 0.0f, 0.0f}, {-0.5f, 0.0f, 0.0f}, {-0.5f, -1.0f, 0.0f},
                                         {0.5f, -1.0f, 0.0f}};
    static const float kTexCoords[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    SMeshLod& lod = mesh.Lods[0];
    for (int i = 0; i < 4; ++i)
    {
        SMeshVertex v;
        v.Position = ZelVector3(kCorners[i][0], kCorners[i][1], kCorners[i][2]);
        v.Normal = ZelVector3(0.0f, 0.0f, 1.0f);
        v.Tangent = ZelVector3(1.0f, 0.0f, 0.0f);
        v.Binormal = ZelVector3(0.0f, -1.0f, 0.0f);
        for (int j = 0; j < 2; ++j)
        {
            v.TexCoords[j] = kTexCoords[i][j];
            v.TexCoords2[j] = kTexCoords[i][j];
            v.LightmapTexCoords[j] = kTexCoords[i][j];
        }
        v.Color[0] = v.Color[1] = v.Color[2] = 1.0f;
        lod.Vertices.push_back(v);
        // The card's radii are the plain distances from the origin.
        lod.VertexRadii.push_back(Length(v.Position));
    }
    // Both triangles run counterclockwise seen from +Z, which agrees with the vertex normals;
    // reordering them would turn the card's face away from its normals.
    lod.Indices = {0, 1, 2, 0, 2, 3};
    // Minimum corner, then maximum corner. The numbers are written out rather than computed, so
    // they must follow any change to kCorners.
    const float kBox[6] = {-0.5f, -1.0f, 0.0f, 0.5f, 0.0f, 0.0f};
    for (int i = 0; i < 6; ++i)
    {
        lod.Extents[i] = kBox[i];
        lod.OrigExtents[i] = kBox[i];
    }
    return mesh;
}
