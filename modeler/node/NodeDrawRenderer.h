#pragma once

class ZelDisplayObject;

// The GL side of a node's helper drawing: enable state, the flat colour and
// depth picking. The GL library implements it (GlNodeDrawRenderer) and the
// host installs it once its GL context exists; until then nodes draw nothing
// of their own.
class NodeDrawRenderer
{
public:
    virtual ~NodeDrawRenderer();

    // Saves the enable bits; RestoreEnableState puts them back.
    virtual void SaveEnableState() = 0;
    virtual void RestoreEnableState() = 0;
    virtual void DisableLighting() = 0;
    virtual void DisableLightingAndTexture2D() = 0;
    virtual void SetColor(float fR, float fG, float fB, float fA) = 0;
    // Depth picking of the current view (ZelTestPick, ZelGetPickedDepth).
    virtual bool TestPick(ZelDisplayObject* pObject) = 0;
    virtual float GetPickedDepth() = 0;

    static void Install(NodeDrawRenderer* pRenderer);
    static NodeDrawRenderer* Get();
};
