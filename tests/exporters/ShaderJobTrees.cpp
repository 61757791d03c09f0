/*
 * Builds the trees in memory and writes the template files to disk, so a test needs no input of
 * its own. A state starts from NewRenderState and gets its name, then the fields that choose its
 * shaders. AddRenderState and SetBillboardStates spread that one state over the main,
 * depth-prepass and shadow-cast slots through InPass. WriteNamingTemplates and FirstLine are the
 * two ends of one check: the first puts a template's name into its text, the second reads it back
 * from a generated source.
 */
#include "ShaderJobTrees.h"

#include "shaders/ShaderSourceGenerator.h"

#include <QDir>
#include <QFile>

using Verdaxion::SRenderState;
using Verdaxion::STreeData70;

namespace ShaderJobTrees
{

namespace
{
SRenderState NamedState(STreeData70& sTree, const char* pName)
{
    SRenderState sState = STreeData70::NewRenderState();
    sState.m_bFadeToBillboard = 0;
    sState.SetName(sTree.KeepText(pName));
    return sState;
}

// Takes the state by value, so the caller's state keeps its own pass.
SRenderState InPass(SRenderState sState, int nPass)
{
    sState.m_nRenderPass = nPass;
    return sState;
}
} // namespace

SRenderState LitBranchState(STreeData70& sTree, const char* pName)
{
    SRenderState sState = NamedState(sTree, pName);
    sState.m_nLightingModel = 1;
    sState.m_nSpecularMode = 1;
    sState.m_bBranchesPresent = 1;
    return sState;
}

SRenderState PlainState(STreeData70& sTree, const char* pName)
{
    return NamedState(sTree, pName);
}

void AddRenderState(STreeData70& sTree, const SRenderState& sState)
{
    // The three lists grow together, so one index finds the same material in each.
    sTree.m_v3dRenderStates.push_back(sState);
    sTree.m_vDepthRenderStates.push_back(InPass(sState, Verdaxion::RENDER_PASS_DEPTH_PREPASS));
    sTree.m_vShadowRenderStates.push_back(InPass(sState, Verdaxion::RENDER_PASS_SHADOW_CAST));
}

void SetBillboardStates(STreeData70& sTree)
{
    SRenderState sState = NamedState(sTree, "Billboards");
    sState.m_bBillboardRenderState = 1;
    sTree.m_sBillboardRenderState = sState;
    sTree.m_sBillboardDepthRenderState = InPass(sState, Verdaxion::RENDER_PASS_DEPTH_PREPASS);
    sTree.m_sBillboardShadowRenderState = InPass(sState, Verdaxion::RENDER_PASS_SHADOW_CAST);
}

void FillTree(STreeData70& sTree)
{
    sTree.m_bDepthPrepass = true;
    sTree.m_bShadowCasting = true;
    // The order is relied on: tests take the plain state at index 0 and the lit one at index 1.
    AddRenderState(sTree, PlainState(sTree, "Bark"));
    AddRenderState(sTree, LitBranchState(sTree, "Moss"));
    SetBillboardStates(sTree);
}

bool WriteNamingTemplates(const std::string& strFolder)
{
    if (!QDir().mkpath(QString::fromStdString(strFolder)))
        return false;
    for (bool bBillboard : {false, true})
        for (bool bPixel : {false, true})
            for (int nPass = 0; nPass < 3; ++nPass)
                for (bool bDeferred : {false, true})
                {
                    const std::string strName = Verdaxion::ShaderTemplateFileName(bBillboard, bPixel, nPass, bDeferred);
                    QFile file(QString::fromStdString(strFolder + "/" + strName));
                    const std::string strText = "// " + strName + "\n";
                    // A short write counts as a failure too; files written before it stay in the
                    // folder.
                    if (!file.open(QIODevice::WriteOnly) ||
                        file.write(strText.data(), qint64(strText.size())) != qint64(strText.size()))
                        return false;
                }
    return true;
}

std::string FirstLine(const std::string& strPath)
{
    QFile file(QString::fromStdString(strPath));
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    return file.readLine().trimmed().toStdString();
}

} // namespace ShaderJobTrees
