// vrt_summary [--min-lods N] [--min-triangles N] [--billboards] [--wind] FILE.vrt...
//
// Loads each run-time file with the core reader and prints what a user of
// it would check first: the level-of-detail distances, per level the draw
// calls, vertices and triangles, the billboards and the wind. With the
// options it also checks that each file has at least that many levels, at
// least that many triangles at level 0, billboards, wind. Exits 0 when
// every file loads and passes, else 1 (2 for a usage error).

#include "Core/Core.h"
#include "Core/ErrorHandler.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct Requirements
{
    int nMinLods = 0;
    int64_t nMinTriangles = 0;
    bool bBillboards = false;
    bool bWind = false;
};

// 1234567 -> "1,234,567".
std::string Grouped(int64_t nValue)
{
    std::string strDigits = std::to_string(nValue < 0 ? -nValue : nValue);
    for (int i = static_cast<int>(strDigits.size()) - 3; i > 0; i -= 3)
        strDigits.insert(static_cast<size_t>(i), ",");
    return nValue < 0 ? "-" + strDigits : strDigits;
}

int CountWindOptions(const Verdaxion::SWind& wind)
{
    int nOn = 0;
    for (unsigned char ucOption : wind.m_abOptions)
        nOn += ucOption != 0 ? 1 : 0;
    return nOn;
}

// Prints the file's summary; false (with the reasons printed) when it does
// not load or misses a requirement.
bool Summarise(const char* pPath, const Requirements& required)
{
    Verdaxion::CCore tree;
    if (!tree.LoadTree(pPath))
    {
        const char* pReason = Verdaxion::GetCoreError();
        std::printf("%s: does not load as a run-time file (%s)\n", pPath, pReason != nullptr ? pReason : "no reason given");
        return false;
    }
    const Verdaxion::STreeGeometry& geometry = tree.GetGeometry();
    const Verdaxion::SLodProfile& profile = tree.GetLodProfile();
    std::printf("%s\n", pPath);
    std::printf("  levels of detail %s: near %g, far %g, billboard start %g, billboard end %g\n",
                profile.m_bLodIsEnabled ? "on" : "off", profile.m_fNear, profile.m_fFar, profile.m_fBillboardStart,
                profile.m_fBillboardEnd);
    int64_t nLevel0Triangles = 0;
    for (int32_t nLod = 0; nLod < geometry.m_nNumLods; ++nLod)
    {
        const Verdaxion::SLodRecord& lod = geometry.m_pLods[nLod];
        int64_t nVertices = 0;
        int64_t nTriangles = 0;
        for (int32_t nCall = 0; nCall < lod.m_nNumDrawCalls; ++nCall)
        {
            nVertices += lod.GetDrawCalls()[nCall].m_nNumVertices;
            nTriangles += lod.GetDrawCalls()[nCall].m_nNumIndices / 3;
        }
        if (nLod == 0)
            nLevel0Triangles = nTriangles;
        std::printf("  LOD %d: %d draw call%s, %s vertices, %s triangles\n", nLod, lod.m_nNumDrawCalls,
                    lod.m_nNumDrawCalls == 1 ? "" : "s", Grouped(nVertices).c_str(), Grouped(nTriangles).c_str());
    }
    std::printf("  billboards: %d image%s, %g wide, %g to %g high, cutout of %d vertices\n", geometry.m_nNumBillboards,
                geometry.m_nNumBillboards == 1 ? "" : "s", geometry.m_afBillboardSize[0], geometry.m_afBillboardSize[2],
                geometry.m_afBillboardSize[1], geometry.m_nNumCutoutVertices);
    const int nWindOptions = CountWindOptions(tree.GetWind());
    std::printf("  wind: %s (%d of %d options)\n", nWindOptions > 0 ? "on" : "off", nWindOptions,
                Verdaxion::WIND_OPTION_COUNT);

    bool bOk = true;
    auto require = [&](bool bHolds, const std::string& strWhat) {
        if (!bHolds)
        {
            std::printf("  FAILED: %s\n", strWhat.c_str());
            bOk = false;
        }
    };
    require(geometry.m_nNumLods >= required.nMinLods,
            "at least " + std::to_string(required.nMinLods) + " levels of detail");
    require(nLevel0Triangles >= required.nMinTriangles,
            "at least " + Grouped(required.nMinTriangles) + " triangles at level 0");
    require(!required.bBillboards || geometry.m_nNumBillboards > 0, "billboards");
    require(!required.bWind || nWindOptions > 0, "wind");
    return bOk;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: vrt_summary [--min-lods N] [--min-triangles N] [--billboards] [--wind] FILE.vrt...\n");
    return 2;
}

// The number after an option, or -1 when missing or not a whole number >= 0.
int64_t NumberArgument(int argc, char** argv, int& i)
{
    if (i + 1 >= argc)
        return -1;
    char* pEnd = nullptr;
    const long long nValue = std::strtoll(argv[++i], &pEnd, 10);
    return (pEnd != argv[i] && *pEnd == '\0' && nValue >= 0) ? nValue : -1;
}
} // namespace

int main(int argc, char** argv)
{
    Requirements required;
    std::vector<const char*> vFiles;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--min-lods") == 0)
        {
            const int64_t nValue = NumberArgument(argc, argv, i);
            if (nValue < 0)
                return Usage();
            required.nMinLods = static_cast<int>(nValue);
        }
        else if (std::strcmp(argv[i], "--min-triangles") == 0)
        {
            required.nMinTriangles = NumberArgument(argc, argv, i);
            if (required.nMinTriangles < 0)
                return Usage();
        }
        else if (std::strcmp(argv[i], "--billboards") == 0)
            required.bBillboards = true;
        else if (std::strcmp(argv[i], "--wind") == 0)
            required.bWind = true;
        else if (argv[i][0] == '-')
            return Usage();
        else
            vFiles.push_back(argv[i]);
    }
    if (vFiles.empty())
        return Usage();
    bool bOk = true;
    for (const char* pFile : vFiles)
        bOk = Summarise(pFile, required) && bOk;
    return bOk ? 0 : 1;
}
