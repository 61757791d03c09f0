#pragma once

// Recording stand-ins for the GL side of geometry buffers and node helper
// drawing, sharing one event log so tests can check the order of work.

#include "ZelGeometryBufferDef.h"
#include "ZelGeometryBufferRenderer.h"
#include "ZelImmediateModeBufferDef.h"
#include "node/NodeDrawBuffers.h"
#include "node/NodeDrawModel.h"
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
    void Draw(const DrawCall& call) override
    {
        if (call.m_bDraw)
            m_log.push_back("elements " + std::to_string(call.m_nPrimitive) + " " + std::to_string(call.m_nCount));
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

    // Logs the state the GL side sets ("save", "no lighting", "colour"), runs
    // the categories, then logs "restore".
    void DrawHelpers(const HelperDrawing& drawing) override
    {
        m_log.push_back("save");
        m_log.push_back("no lighting");
        m_afColor[0] = drawing.m_color.r;
        m_afColor[1] = drawing.m_color.g;
        m_afColor[2] = drawing.m_color.b;
        m_afColor[3] = drawing.m_color.a;
        m_log.push_back("colour");
        if (drawing.m_fnDrawCategories)
            drawing.m_fnDrawCategories();
        m_log.push_back("restore");
    }
    // Does what the description asks in the GL side's order, logging the
    // state change as "no lighting, no texture".
    void DrawCategory(const CategoryDrawing& drawing) override
    {
        if (drawing.m_bLightingAndTexturingOff)
            m_log.push_back("no lighting, no texture");
        drawing.m_pModel->BindCategoryShader(drawing.m_nCategory, drawing.m_nShaderMode);
        drawing.m_pBuffers->Draw(drawing.m_nSolidPrimitive);
        drawing.m_pModel->UnbindShader(drawing.m_nCategory, drawing.m_nShaderMode);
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
