/*
 * Stands in for the GL side of the shader code and for its files on disk. Shaders and programs
 * take their names from one counter; compiling stores the source under the shader's name and
 * linking stores the pair of shader names, so a question about a program goes back through that
 * pair to the two sources. Tests steer the outcome by words in the sources or by setting the
 * public fields, and read the recorded calls from those same fields. The folder class supplies
 * real files, which live as long as the object.
 */
#pragma once

#include "shaders/ShaderBackend.h"

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace shader_test
{
// A shader backend without GL: objects are numbers, a compile fails when the
// source holds "#error", a link fails when either source holds "LINK_FAIL",
// and a program has the constants uniform unless a source holds "NO_UNIFORM".
class FakeShaderBackend : public ShaderBackend
{
public:
    bool IsSupported() override { return m_bSupported; }
    uint32_t CreateShader(Stage eStage) override
    {
        // The counter is raised before use, so the first name is 101, and 0 stays free to mean no
        // object. LinkProgram draws from it too, so a shader and a program can't share a name.
        const uint32_t uiName = ++m_uiNext;
        m_mapStage[uiName] = eStage;
        return uiName;
    }
    BuildResult CompileShader(uint32_t uiShader, const std::string& strSource) override
    {
        // Recorded before the outcome is known, so CountCompiles also counts compiles that fail.
        m_vCompiled.push_back(strSource);
        m_mapSource[uiShader] = strSource;
        BuildResult result;
        result.m_bSuccess = strSource.find("#error") == std::string::npos;
        if (!result.m_bSuccess)
        {
            result.m_bHasLog = true;
            result.m_strLog = "0:1(1): error: #error\n";
        }
        // A shader counts as live from its compile on, not from CreateShader, and a failed one
        // counts too: its deletion still shows in m_nShadersDeleted.
        m_setLive.insert(uiShader);
        return result;
    }
    void DeleteShader(uint32_t uiShader) override
    {
        // erase returns how many entries went, so a second delete or an unknown name isn't
        // counted. The source stays in m_mapSource, where a program linked from it still finds it.
        if (m_setLive.erase(uiShader) != 0)
            ++m_nShadersDeleted;
    }
    bool IsShader(uint32_t uiShader) override { return m_setLive.count(uiShader) != 0; }
    BuildResult LinkProgram(uint32_t uiVertex, uint32_t uiFragment, uint32_t* puiProgram) override
    {
        *puiProgram = ++m_uiNext;
        // The name and the pair are stored before the link is judged, so a failed link hands out a
        // program as well.
        m_mapProgram[*puiProgram] = {uiVertex, uiFragment};
        BuildResult result;
        const std::string strBoth = m_mapSource[uiVertex] + m_mapSource[uiFragment];
        result.m_bSuccess = strBoth.find("LINK_FAIL") == std::string::npos;
        if (!result.m_bSuccess)
        {
            result.m_bHasLog = true;
            result.m_strLog = "link failed\n";
        }
        return result;
    }
    void BindSamplers(uint32_t) override {}
    int GetUniformLocation(uint32_t uiProgram, const char*) override
    {
        const auto& pair = m_mapProgram[uiProgram];
        const std::string strBoth = m_mapSource[pair.first] + m_mapSource[pair.second];
        return strBoth.find("NO_UNIFORM") == std::string::npos ? 7 : -1;
    }
    void DeleteProgram(uint32_t uiProgram) override { m_mapProgram.erase(uiProgram); }
    void UseProgram(uint32_t uiProgram) override { m_vUsed.push_back(uiProgram); }
    void UploadConstants(int nLocation, const float* pRegisters, int nCount) override
    {
        m_nUploadLocation = nLocation;
        // A register is four floats: 93 registers copy 372 values. The copy lets tests look after
        // the caller's array is gone.
        m_vUploaded.assign(pRegisters, pRegisters + nCount * 4);
    }
    void BindTexture(uint32_t uiTexture, int nUnit) override { m_vTextures.push_back({uiTexture, nUnit}); }
    void DrainErrors() override { m_vPendingErrors.clear(); }
    bool TakeError(std::string& strText) override
    {
        if (m_vPendingErrors.empty())
            return false;
        // Errors come out oldest first, one a call; on an empty queue strText is left as it was.
        strText = m_vPendingErrors.front();
        m_vPendingErrors.erase(m_vPendingErrors.begin());
        return true;
    }
    Limits GetLimits() override { return m_limits; }
    void GetModelviewProjection(float afMatrix[16]) override
    {
        for (int i = 0; i < 16; ++i)
            afMatrix[i] = m_afModelviewProjection[i];
    }
    void ResetClientState() override { ++m_nClientResets; }

    // How many compiles saw the text.
    int CountCompiles(const std::string& strFragment) const
    {
        int n = 0;
        // Adds one per compiled source, however often the text occurs in it.
        for (const std::string& s : m_vCompiled)
            n += s.find(strFragment) != std::string::npos ? 1 : 0;
        return n;
    }

    bool m_bSupported = true;
    uint32_t m_uiNext = 100;
    std::map<uint32_t, Stage> m_mapStage;
    std::map<uint32_t, std::string> m_mapSource;
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> m_mapProgram;
    std::set<uint32_t> m_setLive;
    std::vector<std::string> m_vCompiled;
    std::vector<uint32_t> m_vUsed;
    std::vector<float> m_vUploaded;
    // Differs from both answers of GetUniformLocation, 7 and -1, so -2 means that nothing was
    // uploaded yet.
    int m_nUploadLocation = -2;
    std::vector<std::pair<uint32_t, int>> m_vTextures;
    std::vector<std::string> m_vPendingErrors;
    Limits m_limits{32, 4096, "Fake Renderer"};
    float m_afModelviewProjection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int m_nClientResets = 0;
    int m_nShadersDeleted = 0;
};

// A fresh folder under the system's temporary folder, removed with the object.
class ShaderFolder
{
public:
    explicit ShaderFolder(const std::string& strName)
    {
        // The process number keeps parallel test runs apart, the object's address keeps folders
        // alive at the same time in one process apart.
        m_path = std::filesystem::temp_directory_path() /
                 ("verdaxion_shaders_" + strName + "_" + std::to_string(getpid()) + "_" +
                  std::to_string(reinterpret_cast<uintptr_t>(this)));
        // Both parts of the name can recur in a later run, so leftovers are cleared first.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ShaderFolder() { std::filesystem::remove_all(m_path); }
    std::string Path(const std::string& strName) const { return (m_path / strName).string(); }
    std::string Write(const std::string& strName, const std::string& strText) const
    {
        const std::filesystem::path path = m_path / strName;
        // Lets a name carry a subfolder, as in "sub/a.fx".
        std::filesystem::create_directories(path.parent_path());
        std::FILE* pFile = std::fopen(path.string().c_str(), "wb");
        std::fwrite(strText.data(), 1, strText.size(), pFile);
        std::fclose(pFile);
        return path.string();
    }
    std::string Folder() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};
} // namespace shader_test
