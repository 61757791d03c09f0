#pragma once

#include "ZelGeometryBufferRenderer.h"

// The OpenGL implementation of the geometry-buffer renderer. Needs GLEW
// initialised on a current context before any geometry buffer draws.
class ZelGlGeometryBufferRenderer : public ZelGeometryBufferRenderer
{
public:
    UploadResult Upload(Target eTarget, const void* pBytes, std::size_t nBytes) override;
    void DeleteBuffers(unsigned int& uiVertexBuffer, unsigned int& uiIndexBuffer, bool bUnbindIndices) override;
    void Draw(const DrawCall& call) override;
    void DrawStaged(const ZelImmediateModeBufferDef& def, int nPrimitive) override;

private:
    static void BindArrays(const ZelGeometryBufferDef& def, bool bUsesShaders);
    static void UnbindArrays();
};
