#pragma once

// Recording stand-ins for the GL side of geometry buffers and node helper
// drawing, sharing one event log so tests can check the order of work.

#include "ZelGeometryBufferDef.h"
#include "ZelGeometryBufferRenderer.h"
#include "ZelImmediateModeBufferDef.h"
#include "node/NodeDrawRenderer.h"

#include <string>
#include <vector>

using EventLog = std::vector<std::string>;

// Installs itself for its lifetime. Staged draws log "staged <primitive> <indices>",
// buffer draws "elements <primitive> <count>".
class RecordingGeometryRenderer : public ZelGeometryBufferRenderer
{
public:
    explicit RecordingGeometryRenderer(EventLog& log) : m_log(log) { Install(this); }
    ~RecordingGeometryRenderer() override { Install(nullptr); }

    UploadResult Upload(Target eTarget, const void*, std::size_t nBytes) override
    {
        m_log.push_back(std::string("upload ") + (eTarget == Target::Vertices ? "vertices " : "indices ") +
                        std::to_string(nBytes));
        UploadResult result;
        result.m_uiName = m_uiNextName++;
        return result;
    }
    void DeleteBuffers(unsigned int& uiVertexBuffer, unsigned int& uiIndexBuffer, bool) override
    {
        uiVertexBuffer = uiIndexBuffer = 0;
    }
    void BindArrays(const ZelGeometryBufferDef&, bool) override {}
    void UnbindArrays() override {}
    void DrawElements(int nPrimitive, int nCount, int, std::size_t) override
    {
        m_log.push_back("elements " + std::to_string(nPrimitive) + " " + std::to_string(nCount));
    }
    void DrawStaged(const ZelImmediateModeBufferDef& def, int nPrimitive) override
    {
        m_log.push_back("staged " + std::to_string(nPrimitive) + " " + std::to_string(def.m_pFather->m_vIndices.size()));
    }

private:
    EventLog& m_log;
    unsigned int m_uiNextName = 1;
};

// Installs itself for its lifetime; picks answer from a script of depths.
class RecordingNodeDrawRenderer : public NodeDrawRenderer
{
public:
    explicit RecordingNodeDrawRenderer(EventLog& log) : m_log(log) { Install(this); }
    ~RecordingNodeDrawRenderer() override { Install(nullptr); }

    void SaveEnableState() override { m_log.push_back("save"); }
    void RestoreEnableState() override { m_log.push_back("restore"); }
    void DisableLighting() override { m_log.push_back("no lighting"); }
    void DisableLightingAndTexture2D() override { m_log.push_back("no lighting, no texture"); }
    void SetColor(float fR, float fG, float fB, float fA) override
    {
        m_afColor[0] = fR;
        m_afColor[1] = fG;
        m_afColor[2] = fB;
        m_afColor[3] = fA;
        m_log.push_back("colour");
    }
    // Each test takes the next scripted depth; a depth that differs from the
    // current one is a pick.
    bool TestPick(ZelDisplayObject*) override
    {
        m_log.push_back("test pick");
        if (m_nNextDepth >= static_cast<int>(m_vDepths.size()))
            return false;
        const float fDepth = m_vDepths[m_nNextDepth++];
        if (fDepth == m_fDepth)
            return false;
        m_fDepth = fDepth;
        return true;
    }
    float GetPickedDepth() override { return m_fDepth; }

    float m_afColor[4] = {0, 0, 0, 0};
    std::vector<float> m_vDepths;
    int m_nNextDepth = 0;
    float m_fDepth = 1.0f;

private:
    EventLog& m_log;
};
