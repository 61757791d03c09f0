#pragma once

#include "ZelGeometryBuffer.h"

struct ZelImmediateModeBufferDef;

// A geometry buffer filled one vertex at a time in the fixed-function
// immediate-mode style: set the current texture coordinates, normal and
// colour, then emit a vertex, which takes the current values.
class ZelImmediateModeBuffer : public ZelGeometryBuffer
{
public:
    // With nReserve > 0 the staged arrays reserve room for that many vertices.
    explicit ZelImmediateModeBuffer(int nReserve = 0);
    ~ZelImmediateModeBuffer() override;

    void FinishVertices() override;
    int GetVertexCount() override;
    bool DrawImmediate(int nPrimitive) override;

    void TexCoord2(int nLayer, float fS, float fT);
    void TexCoord3(int nLayer, float fS, float fT, float fR);
    void TexCoord3v(int nLayer, const float* pValues);
    void TexCoord4(int nLayer, float fS, float fT, float fR, float fQ);
    void TexCoord4v(int nLayer, const float* pValues);
    void Normal3(float fX, float fY, float fZ);
    void Normal3v(const float* pValues);
    void Color4(float fR, float fG, float fB, float fA);
    void Vertex3(float fX, float fY, float fZ);
    void Vertex3v(const float* pValues);

    void SetReserveSize(int nReserve);
    // Deletes the buffer objects and empties everything, ready for a new fill.
    void Reset();

    const ZelImmediateModeBufferDef& GetImmediateDef() const { return *m_pImmediateDef; }

private:
    bool CheckLayer(int nLayer, const char* pOperation) const;

    ZelImmediateModeBufferDef* m_pImmediateDef;
};
