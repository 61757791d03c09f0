#pragma once

#include "ZelDisplayObject.h"

#include <memory>

// The base of the objects of the generation graph (generators and links).
// An input object never draws itself in a 3D view and never widens scene
// bounds; its subclasses draw themselves in the generation editor. It carries
// a read-only "Reserved:This" property of type Input Object holding itself.
class ZelInput : public ZelDisplayObject
{
public:
    ZelInput();
    ~ZelInput() override;

    // 2 (input object).
    int GetObjectKind() const override;
    // (1, 0.5, 0.5, 1).
    const float* GetColor() const override;
    bool IncludeInBounds() const override;
    // Nothing: input objects are not drawn by the scene's default drawing.
    void Draw(int nDetail, bool bCulled, RenderContext* pContext) override;
    void DrawBounds(int nDetail, bool bCulled, RenderContext* pContext) override;
    void Draw2D() override;

protected:
    // Deletes every "Reserved:This" property the object has and creates the
    // one of this input object (done by the constructor).
    void ResetThisProperty();

private:
    struct Def;
    std::unique_ptr<Def> m_pDef;
};
