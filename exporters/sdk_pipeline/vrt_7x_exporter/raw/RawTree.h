#pragma once

#include "raw/RawBillboards.h"
#include "raw/RawCollisionObject.h"
#include "raw/RawLod.h"
#include "raw/RawMaterial.h"
#include "raw/RawWind.h"

#include <cfloat>
#include <string>
#include <vector>

// A loaded raw tree: the XML raw tree file with the LOD geometry files
// beside it. Every field holds its default when a load begins.
struct SRawTree
{
    bool                             m_bLoaded = false;
    bool                             m_bUsedAsGrass = false;
    float                            m_afBoundsMin[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float                            m_afBoundsMax[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    // A material's index is its position in the list.
    std::vector<SRawMaterial>        m_vMaterials;
    // False keeps only the first level of detail.
    bool                             m_bLodEnabled = false;
    float                            m_fNear = 0.0f;
    float                            m_fFar = 100.0f;
    float                            m_fBillboardStart = 100.0f;
    float                            m_fBillboardEnd = 200.0f;
    // Index = level of detail, 0 the most detailed.
    std::vector<SRawLod>             m_aLods;
    SRawBillboards                   m_sBillboards;
    SRawWind                         m_sWind;
    std::vector<SRawCollisionObject> m_vCollisionObjects;
    std::string                      m_astrUserData[RAW_USER_DATA_COUNT];

    // Loads the raw tree file and then its LOD geometry files. False, with
    // the record at its defaults, when the file cannot be read, is not a raw
    // tree file, or holds counts or LOD geometry it cannot hold (reported on
    // the console). The result is also kept in m_bLoaded. pReason, when
    // given, takes why a load failed, for the caller's message.
    bool LoadRawTreeXml(const std::string& strPath, std::string* pReason = nullptr);
    // Every field back to its default.
    void Clear();

    // Loads strPath's LOD geometry files (base + "_LOD" + n + ".bin" for n
    // = 0, 1, ... up to the first missing one) into levels 0 ... n - 1. False
    // when one of them exists but cannot be read or is damaged (reported).
    bool LoadRawLodFiles(const std::string& strPath);
    // Replaces the geometry of level nLevel with the file's blocks. False
    // for a level outside m_aLods (nothing reported) and for a file that
    // cannot be read or is damaged (reported).
    bool LoadRawLodGeometry(const std::string& strPath, int nLevel);
};
