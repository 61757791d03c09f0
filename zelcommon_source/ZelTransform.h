#pragma once

#include "ZelAxisAngle.h"
#include "ZelPropertyContainer.h"
#include "ZelVector3.h"

#include <cstdint>
#include <memory>

class ZelMatrix4;
class ZelProperty;

// A placement in space held as ordinary properties under "Transform":
// translation, rotation (axis and angle in degrees) and per-axis scale times a
// uniform scale. The properties are the single source of truth; the 4x4 matrix
// (translation * rotation * scale) is a cache rebuilt on demand. A class
// chooses which groups it exposes, and may refuse a matrix altogether.
class ZelTransform : public ZelPropertyContainer
{
public:
    // Slots of the transform property array.
    enum TransformSlot
    {
        TRANS_X,
        TRANS_Y,
        TRANS_Z,
        TRANS_RESET,
        ROTATE_X,
        ROTATE_Y,
        ROTATE_Z,
        ROTATE_ANGLE,
        ROTATE_RESET,
        SCALE_X,
        SCALE_Y,
        SCALE_Z,
        SCALE_UNIFORM,
        SCALE_RESET,
        TRANSFORM_SLOT_COUNT
    };

    ZelTransform();
    ~ZelTransform() override;

    // Called after the placement changed; nothing here.
    virtual void OnTransformChanged(bool bFromParent);
    // A class that answers false never gets a matrix.
    virtual bool AllowsTransform() const;

    void UpdateFromProperties() override;
    void DoAction(ZelProperty* pProperty) override;
    bool IsActionProperty(ZelProperty* pProperty) const override;
    std::string GetPropertyHelp(ZelProperty* pProperty) const override;

    // True exactly for the three reset properties.
    bool IsResetAction(const ZelProperty* pProperty) const;

    // Setters act only when their group exists; getters answer the neutral
    // value without it. None of them creates properties.
    void SetTranslation(const ZelVector3& translation);
    ZelVector3 GetTranslation() const;
    // A zero axis becomes (1, 0, 0); any other axis is normalised.
    void SetRotation(const ZelAxisAngle& rotation);
    ZelAxisAngle GetRotation() const;
    // Sets X, Y, Z and Uniform = 1.
    void SetScale(const ZelVector3& scale);
    // (X * U, Y * U, Z * U).
    ZelVector3 GetScale() const;
    float GetMaxScale();

    // Leaves matOut untouched when the class allows no matrix.
    void GetMatrix(ZelMatrix4& matOut);
    // Decomposes a rotation-scale-translation matrix into the properties.
    void SetMatrix(const ZelMatrix4& matrix);
    void EnsureMatrix();

    // The property of a slot, or null when its group is absent.
    ZelProperty* GetTransformProperty(TransformSlot eSlot) const;
    bool HasTranslation() const { return GetTransformProperty(TRANS_X) != nullptr; }
    bool HasRotation() const { return GetTransformProperty(ROTATE_X) != nullptr; }
    bool HasScale() const { return GetTransformProperty(SCALE_X) != nullptr; }
    bool HasMatrix() const { return m_pMatrix != nullptr; }
    bool IsMatrixDirty() const { return (m_uiTransformFlags & kFlagMatrixDirty) != 0; }
    // Editors that write a transform property mark the matrix themselves.
    void MarkMatrixDirty() { m_uiTransformFlags |= kFlagMatrixDirty; }

protected:
    // Called once, by the constructors of scene classes, with their choice of groups.
    void CreateTransformProperties(bool bTranslation, bool bRotation, bool bScale);

private:
    static const uint8_t kFlagMatrixDirty = 0x01;

    void ComputeMatrix();
    // Reports a group whose first slot exists but another does not.
    bool CheckGroup(int nFirst, int nCount) const;
    float SlotValue(TransformSlot eSlot) const;
    void SetSlotValue(TransformSlot eSlot, float fValue);

    std::unique_ptr<ZelMatrix4> m_pMatrix;
    std::unique_ptr<ZelProperty*[]> m_apTransformProps;
    uint8_t m_uiTransformFlags = kFlagMatrixDirty;
};
