#pragma once

#include "ZelBaseText.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class ZelBitmapFont;
struct ZelTextureTextDef;

// Labels drawn in the GL views from the one process-wide bitmap font: one GL
// texture of the coverage bitmap and 256 display lists, one per character
// code, each drawing its glyph quad and advancing the pen. Every object shares
// the font and adds its own scale, anchoring and matrix handling. The font is
// loaded once (the first successful LoadFont wins) and kept until the program
// ends. Main thread, GL context current.
class ZelTextureText : public ZelBaseText
{
public:
    ZelTextureText();
    ~ZelTextureText() override;

    ZelTextureText(const ZelTextureText&) = delete;
    ZelTextureText& operator=(const ZelTextureText&) = delete;

    void SetAlignment(int nAlignment) override;
    int GetAlignment() const override;
    void SetScale(float fScale) override;
    float GetScale() const override;
    ZelBox GetTextBounds(const char* pText) override;
    // Empty text draws nothing. Translates to the anchor, scales to the text
    // height and calls the characters' lists (every byte calls its list).
    // Unless keep-transform is clear, the translation, scale and pen advance
    // stay on the current matrix.
    void DrawText(const char* pText, float fMaxWidth) override;

    // The same with the arguments the other way round.
    void DrawText(float fMaxWidth, const char* pText) { DrawText(pText, fMaxWidth); }
    // Sum of the character widths (codes 32 to 127) at the object's scale.
    float GetTextWidth(const char* pText);
    void SetKeepTransform(bool bKeep);
    bool GetKeepTransform() const;

    // Loads the process-wide font from a font file held in memory. True at
    // once when a font is loaded already; false, with nothing created, for a
    // wrong magic or damaged data.
    static bool LoadFont(const unsigned char* pData, size_t nSize);
    static bool IsFontLoaded();
    // The loaded font's metrics, or null.
    static const ZelBitmapFont* GetFont();
    // Blending on (source alpha, one minus source alpha), 2D texturing on when
    // asked, the font texture bound and the list base set. Needed before the
    // draws of a frame.
    static void BeginDraw(bool bEnableTexturing);
    // The font's GL texture and first display list (0 without a font).
    static uint32_t GetFontTexture();
    static uint32_t GetListBase();

private:
    // Prints the "not initialized" error and answers false without a font.
    static bool CheckFont();

    std::unique_ptr<ZelTextureTextDef> m_pDef;
};
