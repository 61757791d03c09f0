#pragma once

#include <string>

#include "Core/RenderState.h"
#include "shaders/PixelAttribs.h"
#include "shaders/ShaderPlatform.h"
#include "run/TextSink.h"
#include "convert/TreeData70.h"
#include "run/Vrt70ExporterConfig.h"

namespace Verdaxion
{

// The template folder when "-template_path" is not given, relative to the
// working folder, which the program sets to its own folder at start.
extern const char* const c_strShaderTemplateFolder;     // "ShaderTemplates"

// The template folder + "/" + the file name.
std::string TemplatePath(const SVrt70ExporterConfig& sConfig, const std::string& strFileName);
// "Template_3dGeometry_Vertex.fx" ... "Template_Billboard_Pixel_ShadowCast.fx":
// the variant by the render pass (0, 1 depth prepass, 2 shadow cast), the
// deferred one only in the main pass.
std::string ShaderTemplateFileName(bool bBillboard, bool bPixelStage, int nPass, bool bDeferred);

// Writes one shader source file from its template: the template's includes
// are expanded into a temporary file beside the source, then its lines are
// copied, and each line holding a placeholder is replaced as a whole by text
// generated from the render state, its vertex declaration, the packed pixel
// attributes, the platform and the configuration. One generator serves one
// call; every failure is reported on standard output and gives false.
class CShaderSourceGenerator
{
public:
                            CShaderSourceGenerator(void);

    bool                    Generate3dShaderSourceFile(const std::string& strSourcePath, const STreeData70& sTree,
                                                       const SVrt70ExporterConfig& sConfig, ShaderPlatform ePlatform,
                                                       const SRenderState& sState, bool bPixelStage, int nPass);
    // Billboards take the tree's main-pass billboard state whatever the
    // pass, and only "$HEADER$" and "$DEFINES$" are filled.
    bool                    GenerateBillboardShaderSourceFile(const std::string& strSourcePath, const STreeData70& sTree,
                                                              const SVrt70ExporterConfig& sConfig, ShaderPlatform ePlatform,
                                                              bool bPixelStage, int nPass);

    // The temporary file of a source: source + "_" + platform name + "_.preprocessed".
    static std::string      PreprocessedPath(const std::string& strSourcePath, ShaderPlatform ePlatform);

private:
    bool                    GenerateFile(const std::string& strSourcePath, const std::string& strTemplateName);
    // Writes the text of one template line: its placeholder's text, or the line unchanged.
    void                    FillLine(const std::string& strLine);

    void                    WriteGlslVertexInputs(void);
    void                    WriteHlslVertexInputs(void);
    void                    WriteVertexGetCoreParams(void);
    void                    WriteVertexPutPixelAttribs(void);
    void                    WriteVertexUnpackAttribs(void);
    void                    WriteVertex360Fetch(void);
    void                    WriteGlslVaryings(void);
    void                    WriteHlslPixelInputs(void);
    void                    WritePixelGetParams(void);
    void                    WriteUserInterpolants(bool bPixelStage, const char* pPrefix);

    int                     InstancingOffset(void) const;
    std::string             SlotType(int nSlot) const;
    bool                    MainPass(void) const                { return m_nPass == RENDER_PASS_MAIN; }

    const SVrt70ExporterConfig* m_pConfig;
    ShaderPlatform          m_ePlatform;
    SRenderState            m_sRenderState;
    ITextSink*              m_pOut;
    CPixelAttribs           m_cPixelAttribs;

    const STreeData70*      m_pTree;
    std::string             m_strSourcePath;
    bool                    m_bBillboard;
    bool                    m_bPixelStage;
    int                     m_nPass;
};

} // namespace Verdaxion
