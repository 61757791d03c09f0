#pragma once

#include "shaders/ShaderPlatform.h"
#include "vrt/VrtFileUtility.h"

namespace Verdaxion
{

struct SDrawCall;
struct SRenderState;
struct STreeData70;

// Writes one run-time tree as a .vrt file.
class CVrtFileWriter
{
public:
    // Platform value of a file written for no shader platform (one past the
    // platform table).
    static constexpr int    c_nNoPlatform = SHADER_PLATFORM_COUNT;

                            CVrtFileWriter(void);

    // Writes pTreeData to pVrtFilename, big-endian when asked. Returns the file
    // size in bytes, or -1 for an empty path, a tree whose records do not fit
    // together (an assertion names the fault), or a file that could not be
    // written (a message on stderr; an existing file is then left as it was).
    int                     WriteVrtFile(const char* pVrtFilename, const STreeData70* pTreeData, bool bBigEndian,
                                         int nPlatform = c_nNoPlatform);

private:
                            CVrtFileWriter(const CVrtFileWriter&) = delete;
    CVrtFileWriter&         operator=(const CVrtFileWriter&) = delete;

    bool                    CheckTree(void) const;
    bool                    CheckDrawCall(const SDrawCall& sDrawCall) const;

    void                    WritePlatformToWind(bool bBigEndian);
    void                    WriteCollisionObjects(void);
    void                    WriteBillboards(void);
    void                    WriteCustomData(void);
    void                    WriteRenderStates(const char* pVrtFilename);
    void                    WriteRenderState(const SRenderState& sState);
    void                    WriteGeometry(void);
    void                    WriteVertices(const SDrawCall& sDrawCall);
    size_t                  VertexSizeOf(const SDrawCall& sDrawCall) const;

    const STreeData70*      m_pTreeData;
    CVrtFileUtility         m_cVrtFile;
    int                     m_nPlatform;
};

} // namespace Verdaxion
