#include "assets/gl/LoadModelDisplayList.h"

#include "ZelSysApp.h"
#include "assets/SMeshAsset.h"
#include "assets/TextMeshFile.h"

#include <GL/glew.h>

uint32_t LoadModelDisplayList(const std::string& strPath)
{
    SMeshAsset mesh;
    const ZelFileResult read = LoadTextMeshFile(strPath.c_str(), mesh);
    const GLuint uiList = glGenLists(1);
    if (uiList == 0)
        return 0;
    // Compiled even when empty, so the name is a list (glIsList) either way.
    glNewList(uiList, GL_COMPILE);
    if (!read)
    {
        glEndList();
        read.Report(ZelSysApp::Instance());
        return uiList;
    }
    const SMeshLod& lod = mesh.Lods[0];
    glBegin(GL_TRIANGLES);
    for (const uint32_t uiIndex : lod.Indices)
    {
        if (uiIndex >= lod.Vertices.size())
            continue; // the reader never yields one; a list is no place to fault
        const SMeshVertex& vertex = lod.Vertices[uiIndex];
        glNormal3f(vertex.Normal.x, vertex.Normal.y, vertex.Normal.z);
        glTexCoord2f(vertex.TexCoords[0], vertex.TexCoords[1]);
        glVertex3f(vertex.Position.x, vertex.Position.y, vertex.Position.z);
    }
    glEnd();
    glEndList();
    return uiList;
}
