#pragma once

#include "ZelRgba.h"
#include "ZelTexture.h"
#include "generation/EditorPoint.h"
#include "gl/ZelTextureText.h"

#include <array>
#include <string>

class CGenerator;
class GenerationEditorLayout;

// What the generation editor draws with GL: the pictures and the font, and
// one frame of the graph from the layout's state (compatibility profile,
// context current).
class GenerationEditorRenderer
{
public:
    enum Picture
    {
        kGround,
        kShadow,
        kRing,
        kLink,
        kForceIndicator,
        kNodeIndicator,
        kArrow,
        kHandDrawn,
        kTarget,
        kNotASource,
        kHidden,
        kDrop,
        kGroupTop,
        kGroupTopSelected,
        kGroupBottom,
        kGroupBottomSelected,
        kMeshForceIcon,
        kMeshForceIconHover,
        kForceIcon,
        kForceIconHover,
        kCollisionIcon,
        kCollisionIconHover,
        kCrosshair,
        kObjectSelected,
        kPictureCount
    };

    // The picture's path below the application folder.
    static const char* GetPicturePath(Picture ePicture);

    // The colours of the frame that come from the widget's palette.
    struct Palette
    {
        ZelRgba window;
        // The window colour made darker, or lighter on a dark palette.
        ZelRgba noModelText;
    };

    GenerationEditorRenderer();
    ~GenerationEditorRenderer();

    GenerationEditorRenderer(const GenerationEditorRenderer&) = delete;
    GenerationEditorRenderer& operator=(const GenerationEditorRenderer&) = delete;

    // Loads the pictures and the font from below the application folder.
    void InitializeGL(const std::string& strAppDirectory);
    // One frame; nWidth by nHeight is the widget's size.
    void Draw(GenerationEditorLayout& layout, const Palette& palette, int nWidth, int nHeight);

private:
    struct Frame;

    void DrawPicture(Picture ePicture, const EditorPoint& view, float fSize, const ZelRgba& color,
                     float fAspect = 1.0f, float fAngle = 0.0f);
    void DrawText(const EditorPoint& view, const char* pText, float fScale, int nAlignment, const ZelRgba& color,
                  float fMaxWidth = 0.0f);
    void DrawNoModel(const Palette& palette);
    void DrawDarkerStrip(const Frame& frame);
    void DrawLinks(const Frame& frame);
    void DrawCurve(const Frame& frame, const EditorPoint& from, const EditorPoint& to, int nCount, float fSkip);
    void DrawGenerators(const Frame& frame);
    void DrawGeneratorIcon(const Frame& frame, CGenerator* pGenerator, const EditorPoint& position, float fAlpha);
    void DrawGeneratorName(const Frame& frame, CGenerator* pGenerator, const EditorPoint& position,
                           const ZelRgba& color);
    void DrawSections(const Frame& frame);
    void DrawOverlays(const Frame& frame);
    void DrawDragged(const Frame& frame);

    std::array<ZelTexture, kPictureCount> m_aPictures;
    ZelTextureText m_font;
};
