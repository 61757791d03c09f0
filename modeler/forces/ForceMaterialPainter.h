#pragma once

struct ZelRgba;

// Paints a mesh force's current piece through the tree model's material
// binding and preview programs (its render batch under the given world
// matrix, column-major). The force implements it; the renderer asks for it
// only while the model draws with shaders.
class ForceMaterialPainter
{
public:
    // Material 0 and bTextured false paint the piece in the colour alone.
    virtual void PaintPieceWithMaterial(int nMaterialId, const float afWorld[16], bool bTextured,
                                        const ZelRgba& color) = 0;

protected:
    ~ForceMaterialPainter() = default;
};
