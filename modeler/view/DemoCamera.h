#pragma once

#include "Zel3dCamera.h"

#include "node/RandomStream.h"
#include "ZelVector3.h"

#include <cstdint>

// A self-moving camera that shows a tree without user input: it glides along
// a randomised path around the bounds it is given, looking at a randomised
// point near their centre, and cuts to a new path every 4 seconds of the
// caller's time or after a mouse press in a view that shows it.
class CDemoCamera : public Zel3dCamera
{
public:
    // The random stream starts at the calendar time in whole seconds.
    CDemoCamera();
    // The random stream starts at the given index (reduced modulo 9999).
    explicit CDemoCamera(uint32_t uiStartIndex);
    ~CDemoCamera() override;

    ZelGuid GetClassId() const override;
    const char* GetTypeName() const override;
    // Placed directly in a 3D view's scene.
    bool Supports3DRendering() const override { return true; }

    // Always moving: true.
    bool Animate() override;
    void ApplyToRenderContext(RenderContext* pContext) override;
    // The next update chooses a new path.
    void OnMousePress(ZelMouseState& state) override;

    // Advances the camera to the time (seconds) around the bounds and stores
    // its matrix; bounds below z = 0 count from 0. True.
    virtual bool Update(float fTime, ZelBox bounds);

    const ZelVector3& GetPosition() const { return m_vecPosition; }
    const ZelVector3& GetTarget() const { return m_vecTarget; }
    float GetNextRetarget() const { return m_fNextRetarget; }
    uint32_t GetRandomIndex() const { return m_cRandom.GetIndex(); }

private:
    void ChoosePath(float fTime, const ZelBox& bounds);
    void Advance(float fTime);

    float m_fLastTime = 0.0f;
    ZelVector3 m_vecPosition;
    ZelVector3 m_vecPositionBase;
    float m_fPositionRadius = 0.0f;
    ZelVector3 m_vecPositionVelocity;
    ZelVector3 m_vecPositionFrequency;
    ZelVector3 m_vecTarget;
    ZelVector3 m_vecTargetBase;
    float m_fTargetRadius = 0.0f;
    ZelVector3 m_vecTargetVelocity;
    ZelVector3 m_vecTargetFrequency;
    float m_fNextRetarget = 0.0f;
    RandomStream m_cRandom;
};
