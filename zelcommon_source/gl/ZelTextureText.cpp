/*
 * Draws text by calling one display list per byte, all sampling a single font texture. LoadFont
 * parses the font data, builds the texture and then the lists, and marks the font loaded only when
 * all of it succeeded. In a frame, BeginDraw sets the blending, texture and list base that the
 * following DrawText calls rely on. The font is shared by all objects, while scale, alignment and
 * matrix handling belong to each one.
 */
#include "gl/ZelTextureText.h"

#include "ZelBitmapFont.h"
#include "ZelSysApp.h"
#include "ZelTextLayout.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cstring>
#include <string>
#include <vector>

// The per-object settings.
struct ZelTextureTextDef
{
    float fScale = 1.0f;
    bool bKeepTransform = true;
    int nAlignment = ZelTextLayout::ALIGN_BOTTOM_LEFT;
};

namespace
{
// Half a texel row of a 256-row texture lifts the sampling off the glyph's
// lower neighbour.
const float GLYPH_V_OFFSET = 1.0f / 512.0f;

// The GL names can be nonzero while bLoaded is still false, during loading, so users of the font
// test the flag and not the names.
struct LoadedFont
{
    bool bLoaded = false;
    ZelBitmapFont metrics;
    GLuint uiTexture = 0;
    GLuint uiListBase = 0;
};

LoadedFont& Font()
{
    static LoadedFont s_font;
    return s_font;
}

// Also serves a half-built font: names still at 0 are skipped, and the final assignment resets the
// metrics and the flag so that LoadFont can be tried again.
void ReleaseFont(LoadedFont& font)
{
    if (font.uiListBase != 0)
        glDeleteLists(font.uiListBase, ZelBitmapFont::GLYPH_COUNT);
    if (font.uiTexture != 0)
        glDeleteTextures(1, &font.uiTexture);
    font = LoadedFont();
}

// Expands the one-byte coverage into luminance and alpha pairs. Luminance stays at 255, so with
// GL's default modulation the text takes the current colour and coverage only shapes its alpha.
bool BuildTexture(LoadedFont& font)
{
    const ZelBitmapFont& metrics = font.metrics;
    const std::vector<unsigned char>& bitmap = metrics.GetBitmap();
    std::vector<unsigned char> luminanceAlpha(bitmap.size() * 2);
    for (size_t i = 0; i < bitmap.size(); ++i)
    {
        luminanceAlpha[2 * i] = 255;
        luminanceAlpha[2 * i + 1] = bitmap[i];
    }

    glGenTextures(1, &font.uiTexture);
    if (font.uiTexture == 0)
        return false;
    glBindTexture(GL_TEXTURE_2D, font.uiTexture);
    // Rows of two bytes per texel need not be 4-byte aligned.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Set explicitly because the unpack state may hold another upload's values, which would skew
    // the rows read here.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    const GLint nResult = gluBuild2DMipmaps(GL_TEXTURE_2D, 4, static_cast<GLint>(metrics.GetTextureWidth()),
                                            static_cast<GLint>(metrics.GetTextureHeight()), GL_LUMINANCE_ALPHA,
                                            GL_UNSIGNED_BYTE, luminanceAlpha.data());
    glPopClientAttrib();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint nWrap = GLEW_VERSION_1_2 ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, nWrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, nWrap);
    // GLU answers 0 for success. On failure the texture name stays in the font for ReleaseFont to
    // delete.
    return nResult == 0;
}

// Compiles the quads in font units, one line being the font height tall; DrawText scales them down
// later.
bool BuildLists(LoadedFont& font)
{
    font.uiListBase = glGenLists(ZelBitmapFont::GLYPH_COUNT);
    if (font.uiListBase == 0)
        return false;
    const float fHeight = static_cast<float>(font.metrics.GetFontHeight());
    for (int j = 0; j < ZelBitmapFont::GLYPH_COUNT; ++j)
    {
        const ZelBitmapFont::Glyph& glyph = font.metrics.GetGlyph(static_cast<unsigned char>(j));
        glNewList(font.uiListBase + static_cast<GLuint>(j), GL_COMPILE);
        // A character without a glyph still gets a list, an empty one, so calling it neither draws
        // nor moves the pen.
        if (glyph.bPresent)
        {
            const float fAdvance = glyph.fAdvance;
            glBegin(GL_QUADS);
            glNormal3f(0.0f, 0.0f, 1.0f);
            glTexCoord2f(glyph.fLeftU, glyph.fBottomV + GLYPH_V_OFFSET);
            glVertex2f(0.0f, 0.0f);
            glTexCoord2f(glyph.fRightU, glyph.fBottomV + GLYPH_V_OFFSET);
            glVertex2f(fAdvance, 0.0f);
            glTexCoord2f(glyph.fRightU, glyph.fTopV + GLYPH_V_OFFSET);
            glVertex2f(fAdvance, fHeight);
            glTexCoord2f(glyph.fLeftU, glyph.fTopV + GLYPH_V_OFFSET);
            glVertex2f(0.0f, fHeight);
            glEnd();
            // The pen advance is part of the list, so the next character's list starts where this
            // one ends. It must follow glEnd, as matrix calls are not allowed inside glBegin.
            glTranslatef(fAdvance, 0.0f, 0.0f);
        }
        glEndList();
    }
    return true;
}
} // namespace

ZelTextureText::ZelTextureText() : m_pDef(new ZelTextureTextDef())
{
}

ZelTextureText::~ZelTextureText() = default;

void ZelTextureText::SetAlignment(int nAlignment)
{
    m_pDef->nAlignment = nAlignment;
}

int ZelTextureText::GetAlignment() const
{
    return m_pDef->nAlignment;
}

void ZelTextureText::SetScale(float fScale)
{
    m_pDef->fScale = fScale;
}

float ZelTextureText::GetScale() const
{
    return m_pDef->fScale;
}

void ZelTextureText::SetKeepTransform(bool bKeep)
{
    m_pDef->bKeepTransform = bKeep;
}

bool ZelTextureText::GetKeepTransform() const
{
    return m_pDef->bKeepTransform;
}

bool ZelTextureText::CheckFont()
{
    if (Font().bLoaded)
        return true;
    ZelPrintf(ZelSysApp::Instance(), "<error> ZelTextureText is not initialized.\n");
    return false;
}

bool ZelTextureText::IsFontLoaded()
{
    return Font().bLoaded;
}

const ZelBitmapFont* ZelTextureText::GetFont()
{
    return Font().bLoaded ? &Font().metrics : nullptr;
}

uint32_t ZelTextureText::GetFontTexture()
{
    return Font().uiTexture;
}

uint32_t ZelTextureText::GetListBase()
{
    return Font().uiListBase;
}

// Parses into a local object first, so damaged data leaves the shared font untouched. A parse
// error is reported only through the result, since its text is dropped.
bool ZelTextureText::LoadFont(const unsigned char* pData, size_t nSize)
{
    LoadedFont& font = Font();
    if (font.bLoaded)
        return true;

    ZelBitmapFont metrics;
    std::string strError;
    if (metrics.Parse(pData, nSize, &strError) != ZelBitmapFont::PARSE_OK)
        return false;

    font.metrics = std::move(metrics);
    if (!BuildTexture(font) || !BuildLists(font))
    {
        ReleaseFont(font);
        return false;
    }
    // Set last, because CheckFont and GetFont treat the flag as proof that metrics, texture and
    // lists all exist.
    font.bLoaded = true;
    return true;
}

// This state is left set afterwards. Binding another texture or changing the list base before
// DrawText would draw wrong glyphs, so call this again after such changes.
void ZelTextureText::BeginDraw(bool bEnableTexturing)
{
    if (!CheckFont())
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (bEnableTexturing)
        glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, Font().uiTexture);
    glListBase(Font().uiListBase);
}

float ZelTextureText::GetTextWidth(const char* pText)
{
    if (!CheckFont())
        return 0.0f;
    return ZelTextLayout::TextWidth(Font().metrics, pText, m_pDef->fScale);
}

// Without a font the width is 0, after the error has been printed, and the bounds are still
// computed from alignment and scale.
ZelBox ZelTextureText::GetTextBounds(const char* pText)
{
    return ZelTextLayout::Bounds(m_pDef->nAlignment, GetTextWidth(pText), m_pDef->fScale);
}

// With keep-transform set, the default, the caller must save and restore the matrix, or the next
// label starts at the end of this one and is scaled twice.
void ZelTextureText::DrawText(const char* pText, float fMaxWidth)
{
    if (!CheckFont())
        return;
    if (pText == nullptr || pText[0] == '\0')
        return;
    const ZelBitmapFont& metrics = Font().metrics;
    const std::string strText = ZelTextLayout::FitToWidth(metrics, pText, m_pDef->fScale, fMaxWidth);

    float fX = 0.0f;
    float fY = 0.0f;
    // Measures the fitted text, not the original, so that a shortened label is still anchored
    // correctly.
    ZelTextLayout::AlignmentOffsets(
        m_pDef->nAlignment, ZelTextLayout::TextWidth(metrics, strText.c_str(), m_pDef->fScale), m_pDef->fScale, fX, fY);
    // Converts font units to label units: with scale 2 and a font height of 32 this is 0.0625, so
    // a 32-unit quad becomes 2 high and an advance of 16 becomes 1.
    const float fUnit = m_pDef->fScale / static_cast<float>(metrics.GetFontHeight());
    if (!m_pDef->bKeepTransform)
        glPushMatrix();
    glTranslatef(fX, fY, 0.0f);
    glScalef(fUnit, fUnit, 1.0f);
    // GL adds the list base to each byte. Reading them as unsigned keeps codes 128 to 255 from
    // turning into negative offsets.
    glCallLists(static_cast<GLsizei>(strText.size()), GL_UNSIGNED_BYTE, strText.data());
    if (!m_pDef->bKeepTransform)
        glPopMatrix();
}
