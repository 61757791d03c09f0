#pragma once

#include "node/NodeDrawRenderer.h"

// The OpenGL implementation of a node's helper drawing state.
class GlNodeDrawRenderer : public NodeDrawRenderer
{
public:
    void SaveEnableState() override;
    void RestoreEnableState() override;
    void DisableLighting() override;
    void DisableLightingAndTexture2D() override;
    void SetColor(float fR, float fG, float fB, float fA) override;
    bool TestPick(ZelDisplayObject* pObject) override;
    float GetPickedDepth() override;

    // The process-wide instance, installed for every node.
    static void InstallInstance();
};
