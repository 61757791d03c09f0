/*
 * Keeps seven ARB assembly fragment programs and the GL ids built from them in two tables that
 * share one numbering. LoadFragmentPrograms resolves the extension functions once and passes each
 * text to CreateFragmentProgram, which stores the id in the slot of the same number;
 * UseFragmentProgram binds by that number. An id of 0 marks a slot without a program. Loading has
 * to come first: while glBindProgramARB is null, creating, using and disabling all do nothing.
 */
#include "render/gl/FragmentPrograms.h"

#include "ZelSysApp.h"
#include "gl/ZelGlViewRenderer.h"

#include <GL/glew.h>

#include <cstring>
#include <string>

namespace
{
const char* const kProgramTexts[kFragmentProgramCount] = {
    // 0: alpha-tested, lit colour
    "!!ARBfp1.0\n"
    "TEMP tex0;\n"
    "TEX tex0, fragment.texcoord[0], texture[0], 2D;\n"
    "TEMP alpha;\n"
    "POW alpha, tex0.a, program.env[0].g;\n"
    "MOV result.color.a, alpha;\n"
    "SUB alpha, alpha, 0.3;\n"
    "KIL alpha;\n"
    "TEMP return;\n"
    "MUL return, tex0, fragment.color;\n"
    "MUL_SAT result.color.rgb, return, program.env[0].r;\n"
    "END\n",
    // 1: as 0 with a second texture blended over the first by its alpha
    "!!ARBfp1.0\n"
    "TEMP tex0;\n"
    "TEX tex0, fragment.texcoord[0], texture[0], 2D;\n"
    "TEMP tex1;\n"
    "TEX tex1, fragment.texcoord[1], texture[1], 2D;\n"
    "TEMP alpha;\n"
    "POW alpha, tex0.a, program.env[0].g;\n"
    "MOV result.color.a, alpha;\n"
    "SUB alpha, alpha, 0.3;\n"
    "KIL alpha;\n"
    "LRP tex0.rgb, tex1.a, tex1, tex0;\n"
    "TEMP return;\n"
    "MUL return, tex0, fragment.color;\n"
    "MUL_SAT result.color.rgb, return, program.env[0].r;\n"
    "END\n",
    // 2: green inversion
    "!!ARBfp1.0\n"
    "TEMP tex0;\n"
    "TEX tex0, fragment.texcoord[0], texture[0], 2D;\n"
    "SUB tex0.g, 1.0, tex0.g;\n"
    "MOV result.color, tex0;\n"
    "END\n",
    // 3: tangent-space normal map to a colour-coded normal in the frame of
    // texture coordinates 1 to 3
    "!!ARBfp1.0\n"
    "TEMP tex0;\n"
    "TEX tex0, fragment.texcoord[0], texture[0], 2D;\n"
    "MAD tex0, tex0, 2.0, -1.0;\n"
    "DP3 tex0.a, tex0, tex0;\n"
    "RSQ tex0.a, tex0.a;\n"
    "MUL tex0.rgb, tex0, tex0.a;\n"
    "TEMP vTemp;\n"
    "MUL vTemp, fragment.texcoord[1], tex0.r;\n"
    "MAD vTemp, fragment.texcoord[2], tex0.g, vTemp;\n"
    "MAD vTemp, fragment.texcoord[3], tex0.b, vTemp;\n"
    "DP3 vTemp.a, vTemp, vTemp;\n"
    "RSQ vTemp.a, vTemp.a;\n"
    "MUL vTemp.rgb, vTemp, vTemp.a;\n"
    "MAD_SAT result.color.rgb, vTemp, 0.5, 0.5;\n"
    "MOV result.color.a, fragment.color.a;\n"
    "END\n",
    // 4: vertex colour with scaled texture alpha
    "!!ARBfp1.0\n"
    "TEMP tex0;\n"
    "TEX tex0, fragment.texcoord[0], texture[0], 2D;\n"
    "MOV result.color, fragment.color;\n"
    "MUL_SAT result.color.a, tex0.a, program.env[0].g;\n"
    "END\n",
    // 5: diffuse adjustment: env r saturation, g colour gamma, b contrast,
    // a alpha gamma
    "!!ARBfp1.0\n"
    "TEMP tex0;\n"
    "TEX tex0, fragment.texcoord[0], texture[0], 2D;\n"
    "PARAM slevel = { 0.3, 0.59, 0.11, 0.0 };\n"
    "TEMP grey;\n"
    "DP3 grey, tex0, slevel;\n"
    "LRP tex0.rgb, program.env[0].r, tex0, grey;\n"
    "PARAM clevel = { 0.5, 0.5, 0.5, 0.0 };\n"
    "SUB tex0.rgb, clevel, tex0;\n"
    "MUL tex0.rgb, tex0, program.env[0].b;\n"
    "SUB_SAT tex0.rgb, clevel, tex0;\n"
    "POW tex0.r, tex0.r, program.env[0].g;\n"
    "POW tex0.g, tex0.g, program.env[0].g;\n"
    "POW tex0.b, tex0.b, program.env[0].g;\n"
    "MOV result.color, tex0;\n"
    "POW result.color.a, tex0.a, program.env[0].a;\n"
    "END\n",
    // 6: white silhouette with alpha
    "!!ARBfp1.0\n"
    "PARAM sWhite = { 1.0, 1.0, 1.0, 1.0 };\n"
    "MOV result.color, sWhite;\n"
    "TEMP tex0;\n"
    "TEX tex0, fragment.texcoord[0], texture[0], 2D;\n"
    "TEMP alpha;\n"
    "POW alpha, tex0.a, program.env[0].g;\n"
    "MOV result.color.a, alpha;\n"
    "END\n",
};

// GL never hands out 0 as a program name, so 0 can stand for a missing program.
GLuint g_auiPrograms[kFragmentProgramCount] = {0, 0, 0, 0, 0, 0, 0};
bool g_bLoaded = false;

// The name is a GLEW function pointer, null until the extensions are initialised and afterwards
// when the driver does not offer it.
bool IsSupported()
{
    return glBindProgramARB != nullptr;
}
} // namespace

bool LoadFragmentPrograms()
{
    if (!g_bLoaded)
    {
        // Set before the attempt, not after success, so a failed initialisation is not repeated.
        // The ids belong to the context current at this first call and to those sharing objects
        // with it.
        g_bLoaded = true;
        ZelGlViewRenderer extensions;
        std::string strError;
        extensions.InitializeExtensions(strError);
        // When only glMultiTexCoord2fvARB is absent, the slots stay 0 although the function
        // returns true, so callers cannot take true as proof that a program exists.
        if (glBindProgramARB != nullptr && glMultiTexCoord2fvARB != nullptr)
        {
            for (int i = 0; i < kFragmentProgramCount; ++i)
                CreateFragmentProgram(i, kProgramTexts[i]);
        }
    }
    return IsSupported();
}

void CreateFragmentProgram(int nSlot, const char* pText)
{
    // Checked before the slot is touched, so a null text leaves the existing program in place.
    if (nSlot < 0 || nSlot >= kFragmentProgramCount || pText == nullptr || !IsSupported())
        return;
    ZelSysApp* pApp = ZelSysApp::Instance();
    GLuint& uiProgram = g_auiPrograms[nSlot];
    // The old program goes before the new text is tried; if that text is refused, the slot ends up
    // empty and does not fall back to the old one.
    if (uiProgram != 0)
        glDeleteProgramsARB(1, &uiProgram);
    uiProgram = 0;

    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    glGenProgramsARB(1, &uiProgram);
    if (uiProgram == 0)
    {
        ZelPrintf(pApp, "<error>Could not create fragment program.\n");
    }
    else
    {
        glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, uiProgram);
        glProgramStringARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB,
                           static_cast<GLsizei>(std::strlen(pText)), pText);
        // An empty string means the text was accepted; anything else counts as failure.
        const GLubyte* pError = glGetString(GL_PROGRAM_ERROR_STRING_ARB);
        if (pError != nullptr && pError[0] != 0)
        {
            // Copied first because GL owns the string and later GL calls may change it.
            const std::string strError(reinterpret_cast<const char*>(pError));
            glDeleteProgramsARB(1, &uiProgram);
            uiProgram = 0;
            ZelPrintf(pApp, "<error>Failed to compile fragment program: %s\n", strError.c_str());
        }
        // A refused text leaves GL_INVALID_OPERATION behind.
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }
    // Reached on success and failure alike. Fragment programs are off afterwards even if they were
    // on before, so a caller in the middle of drawing must call UseFragmentProgram again.
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
}

void UseFragmentProgram(int nProgram)
{
    if (!IsSupported())
        return;
    if (nProgram < 0 || nProgram >= kFragmentProgramCount)
    {
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
        return;
    }
    if (g_auiPrograms[nProgram] == 0)
        return;
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, g_auiPrograms[nProgram]);
}

void DisableFragmentProgram()
{
    if (IsSupported())
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
}

const char* FragmentProgramText(int nProgram)
{
    if (nProgram < 0 || nProgram >= kFragmentProgramCount)
        return nullptr;
    return kProgramTexts[nProgram];
}

// An answer of 0 covers both an unknown number and an empty slot.
unsigned int FragmentProgramId(int nProgram)
{
    if (nProgram < 0 || nProgram >= kFragmentProgramCount)
        return 0;
    return g_auiPrograms[nProgram];
}
