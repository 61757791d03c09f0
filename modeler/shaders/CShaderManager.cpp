/*
 * Builds shader programs with a per-path object cache and holds the CPU copy of the constant
 * registers. GetShader hands cached objects to a new CShader, lets it compile the rest and stores
 * the new ones after success. The setters only write memory; values reach GL when UploadConstants
 * sends the whole bank, which CShader::Bind triggers. A register changed after binding therefore
 * needs another bind or upload before it affects drawing.
 */
#include "shaders/CShaderManager.h"

#include "ZelMatrix4.h"
#include "shaders/CShader.h"
#include "shaders/ShaderBackend.h"

#include <cstring>
#include <memory>

namespace
{
// Rings: the centre, the four diagonal and four axis neighbours, the eight
// offsets of length 2 along diagonals and axes, the rest of the 5 x 5 square.
// The first 1, 5, 9, 17 or 25 entries are each a complete pattern.
const float s_aafSampleOffsets[CShaderManager::kSampleOffsetCount][2] = {
    {0, 0},  {1, 1},   {-1, 1}, {-1, -1}, {1, -1}, {0, 1},   {-1, 0},  {0, -1}, {1, 0},
    {2, 2},  {-2, 2},  {-2, -2}, {2, -2}, {0, 2},  {-2, 0},  {0, -2},  {2, 0},  {2, 1},
    {1, 2},  {-1, 2},  {-2, 1},  {-2, -1}, {-1, -2}, {1, -2}, {2, -1},
};

uint32_t Cached(const std::map<std::string, uint32_t>& cache, const std::string& strPath)
{
    // A lookup with find adds no entry on a miss, so the cache size counts stored objects only; 0
    // tells the caller to compile.
    const auto it = cache.find(strPath);
    return it != cache.end() ? it->second : 0u;
}
} // namespace

CShaderManager::CShaderManager(ShaderBackend* pBackend) : m_pBackend(pBackend)
{
    // Clearing comes first, as it would wipe the offsets. They fill x and y of registers 68 to 92,
    // the last of the bank, and leave z and w at zero.
    std::memset(m_afRegisters, 0, sizeof(m_afRegisters));
    for (int i = 0; i < kSampleOffsetCount; ++i)
        SetConstant2(kSampleOffsetRegister + i, s_aafSampleOffsets[i][0], s_aafSampleOffsets[i][1]);
}

CShaderManager::~CShaderManager() = default;

ShaderBackend* CShaderManager::GetBackend() const
{
    // A backend given to the constructor takes precedence over the installed one.
    return m_pBackend != nullptr ? m_pBackend : ShaderBackend::Get();
}

bool CShaderManager::IsSupported()
{
    ShaderBackend* pBackend = GetBackend();
    return pBackend != nullptr && pBackend->IsSupported();
}

CShader* CShaderManager::GetShader(const std::string& strVertexPath, const std::string& strFragmentPath, bool bDensity)
{
    // The smart pointer destroys the shader on the failure path; release passes ownership to the
    // caller on success.
    auto pShader = std::make_unique<CShader>(this);
    const uint32_t uiCachedVertex = Cached(m_mapCache, strVertexPath);
    const uint32_t uiCachedFragment = Cached(m_mapCache, strFragmentPath);
    pShader->SetObjects(uiCachedVertex, uiCachedFragment);
    if (!pShader->Compile(strVertexPath, m_strVertexPrefix, strFragmentPath, m_strFragmentPrefix, bDensity))
    {
        m_strLastError = pShader->GetError();
        return nullptr;
    }
    // Storing only after a successful Compile keeps objects of a failed build out of the cache.
    if (uiCachedVertex == 0)
        m_mapCache[strVertexPath] = pShader->GetVertexObject();
    if (uiCachedFragment == 0)
        m_mapCache[strFragmentPath] = pShader->GetFragmentObject();
    return pShader.release();
}

void CShaderManager::SetConstant4(int r, float x, float y, float z, float w)
{
    // Each register spans four floats, so register 10 starts at float 40.
    float* p = m_afRegisters + r * 4;
    p[0] = x;
    p[1] = y;
    p[2] = z;
    p[3] = w;
}

void CShaderManager::SetConstant3(int r, float x, float y, float z)
{
    // The fourth component keeps its earlier value; the narrower setters likewise leave the
    // components they do not name.
    float* p = m_afRegisters + r * 4;
    p[0] = x;
    p[1] = y;
    p[2] = z;
}

void CShaderManager::SetConstant2(int r, float x, float y)
{
    float* p = m_afRegisters + r * 4;
    p[0] = x;
    p[1] = y;
}

void CShaderManager::SetConstant1(int r, float x)
{
    m_afRegisters[r * 4] = x;
}

void CShaderManager::SetConstantComponent(int r, int i, float v)
{
    m_afRegisters[r * 4 + i] = v;
}

void CShaderManager::SetConstantVec4(int r, const float* pValues)
{
    std::memcpy(m_afRegisters + r * 4, pValues, 4 * sizeof(float));
}

void CShaderManager::SetConstantVec3(int r, const float* pValues)
{
    std::memcpy(m_afRegisters + r * 4, pValues, 3 * sizeof(float));
}

void CShaderManager::SetConstantVec2(int r, const float* pValues)
{
    std::memcpy(m_afRegisters + r * 4, pValues, 2 * sizeof(float));
}

void CShaderManager::SetConstantMatrix(int r, const ZelMatrix4& matrix)
{
    // Elements are picked four apart, so for i = 1 register r + 1 receives elements 1, 5, 9 and
    // 13.
    for (int i = 0; i < 4; ++i)
        SetConstant4(r + i, matrix[i], matrix[i + 4], matrix[i + 8], matrix[i + 12]);
}

void CShaderManager::SetConstantBlock(int r, const float* pValues)
{
    // Here register r + 1 receives elements 4 to 7, the transposed layout of what
    // SetConstantMatrix writes from the same 16 floats.
    std::memcpy(m_afRegisters + r * 4, pValues, 16 * sizeof(float));
}

void CShaderManager::UploadConstants(int nLocation)
{
    // Without a backend the call does nothing and the registers keep their values for a later
    // upload.
    if (ShaderBackend* pBackend = GetBackend())
        pBackend->UploadConstants(nLocation, m_afRegisters, kRegisterCount);
}

void CShaderManager::BindTexture(uint32_t uiTexture, int nUnit)
{
    if (ShaderBackend* pBackend = GetBackend())
        pBackend->BindTexture(uiTexture, nUnit);
}
