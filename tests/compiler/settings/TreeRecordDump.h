/*
 * Turns a tree record into one string by walking it in a fixed order: general settings, wind,
 * collision objects, color sets, materials, then the LODs down to single vertices and indices.
 * DumpTreeRecord appends each line to a local string, and the small functions above it format
 * numbers, vectors and vertices, with every float passing through DumpNumber. Lists keep the
 * record's own order, so a reordered list changes the text even when its entries are equal. The
 * record is only read, and no state remains between calls.
 */
#pragma once

// The loaded tree record as text, one fact per line, for comparison with a
// stored dump: every member, every LOD with its bones and its nine geometry
// maps, every vertex's 38 components and every index. Numbers are written
// in their shortest exact form, locale-free; layer files under the model's
// folder are written relative to "<model>/".

#include "tree/SCompilerTreeRecord.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

// Without a precision, std::to_chars writes the fewest digits that read back as the same float, so
// 0.1f gives "0.1" and two different finite values never share a text.
inline std::string DumpNumber(float fValue)
{
    char acText[32];
    const auto result = std::to_chars(acText, acText + sizeof(acText), fValue);
    // std::to_chars writes no terminating zero, so the string is built from the range up to
    // result.ptr.
    return std::string(acText, result.ptr);
}

// Puts one blank between values and none at the ends; a count of 0 gives an empty string.
inline std::string DumpFloats(const float* pValues, size_t nCount)
{
    std::string strText;
    for (size_t i = 0; i < nCount; ++i)
        strText += (i == 0 ? "" : " ") + DumpNumber(pValues[i]);
    return strText;
}

inline std::string DumpVector(const ZelVector3& v)
{
    return DumpNumber(v.x) + " " + DumpNumber(v.y) + " " + DumpNumber(v.z);
}

inline std::string DumpVertex(const SCompilerVertex& vertex)
{
    // Components 0-31 and 33-37 are floats, 32 the bone index.
    float afComponents[SCompilerVertex::kComponentCount];
    // The copy takes the whole vertex, so its size must equal kComponentCount floats; a member
    // added without raising that count would overrun the array.
    std::memcpy(afComponents, &vertex, sizeof(vertex));
    // Slot 32 holds an integer's bits, which would print as a meaningless float, so it is skipped
    // and read from the member instead: 32 floats, the index, then 5 floats make 38.
    return DumpFloats(afComponents, 32) + " | " + std::to_string(vertex.m_nBoneIndex) + " | " +
           DumpFloats(afComponents + 33, 5);
}

inline std::string DumpTreeRecord(const SCompilerTreeRecord& record, const std::string& strModelFolder)
{
    std::string s;
    // Captures the result by reference and ends each entry with a newline, the last one included.
    auto line = [&s](const std::string& strLine) { s += strLine + "\n"; };
    line("lod enabled " + std::to_string(record.m_bLodEnabled) + " near " + DumpNumber(record.m_fLodNear) + " far " +
         DumpNumber(record.m_fLodFar) + " billboards " + DumpNumber(record.m_fBillboardStart) + " " +
         DumpNumber(record.m_fBillboardEnd));
    // Brackets around free text keep empty strings and outer blanks visible.
    for (const std::string& strUserData : record.m_astrUserData)
        line("user data [" + strUserData + "]");
    line("missing material " + std::to_string(record.m_bMissingMaterial) + " compacted " +
         std::to_string(record.m_bCompacted));

    const SCompilerWind& wind = record.m_sWind;
    std::string strOptions;
    for (bool bOption : wind.m_abOptions)
        strOptions += bOption ? '1' : '0';
    line("wind options " + strOptions);
    // Everything after the options is floats.
    static_assert((sizeof(SCompilerWind) - sizeof(wind.m_abOptions)) % sizeof(float) == 0, "floats only");
    // The struct's size is a multiple of a float's, so the assertion also requires the options to
    // fill whole floats, which leaves no padding after them. The count then covers the floats from
    // m_fStrengthResponse on, which must stay the first member behind the options.
    const size_t nWindFloats = (sizeof(SCompilerWind) - sizeof(wind.m_abOptions)) / sizeof(float);
    const float* pWindFloats = reinterpret_cast<const float*>(&wind.m_fStrengthResponse);
    line("wind values " + DumpFloats(pWindFloats, nWindFloats));

    for (const SCompilerCollisionObject& object : record.m_vCollisionObjects)
        line(std::string(object.m_bCapsule ? "capsule " : "sphere ") + DumpVector(object.m_vPosition) + " / " +
             DumpVector(object.m_vPosition2) + " radius " + DumpNumber(object.m_fRadius) + " [" +
             object.m_strUserData + "]");

    for (const SCompilerColorSet& set : record.m_vColorSets)
    {
        const float afValues[] = {set.m_fShininess,
                                  set.m_fLightScalar,
                                  set.m_fDiffuseAlphaScalar,
                                  set.m_fContrast,
                                  set.m_fTransmissionViewDependence,
                                  set.m_fTransmissionShadowLightness};
        // Four colors of 8 digits, three blanks and the terminator need 36 characters. The zero
        // padding keeps the width fixed: 0x12 becomes 00000012.
        char acColors[64];
        std::snprintf(acColors, sizeof(acColors), "%08x %08x %08x %08x", set.m_uiAmbient, set.m_uiDiffuse,
                      set.m_uiSpecular, set.m_uiTransmission);
        line(std::string("color set ") + acColors + " " + DumpFloats(afValues, 6) + " culling " +
             std::to_string(set.m_nCulling) + " specular " + std::to_string(set.m_bUseSpecular) + " transmission " +
             std::to_string(set.m_bUseTransmission));
    }

    for (const SCompilerMaterial& material : record.m_vMaterials)
    {
        line("material " + std::to_string(material.m_nId) + " [" + material.m_strName + "] color set " +
             std::to_string(material.m_nColorSetIndex) + " user [" + material.m_strUserData + "] flags " +
             std::to_string(material.m_uiFlags) + " blend " + DumpNumber(material.m_fBlendWeight) + " " +
             DumpNumber(material.m_fBlendContrast));
        for (int nLayer = 0; nLayer < SCompilerMaterial::LAYER_COUNT; ++nLayer)
        {
            std::string strFile = material.m_astrLayerFiles[nLayer];
            // A plain prefix test, so the folder should end with its separator: with
            // "/trees/oak/", the file "/trees/oak/bark.tga" becomes "<model>/bark.tga". An empty
            // folder would match every file and is therefore ruled out first; files elsewhere keep
            // their full path.
            if (!strModelFolder.empty() && strFile.compare(0, strModelFolder.size(), strModelFolder) == 0)
                strFile = "<model>/" + strFile.substr(strModelFolder.size());
            line(std::string("  ") + SCompilerMaterial::LayerName(nLayer) + " [" + strFile + "]");
        }
        for (const SEffectLod& effectLod : material.m_vEffectLods)
        {
            std::string strEffects;
            // The values are joined without separators, so 2, 1, 0 reads 210.
            for (int32_t nEffect : effectLod.m_anEffects)
                strEffects += std::to_string(nEffect);
            line("  effects " + strEffects + " wind " + std::to_string(effectLod.m_nWindLod));
        }
    }
    for (const auto& entry : record.m_mapMaterialIndexById)
        line("material id " + std::to_string(entry.first) + " -> " + std::to_string(entry.second));

    for (size_t nLod = 0; nLod < record.m_vLods.size(); ++nLod)
    {
        const SCompilerLod& lod = record.m_vLods[nLod];
        line("lod " + std::to_string(nLod) + " geometry " + std::to_string(lod.m_bHasGeometry) + " min " +
             DumpVector(lod.m_vBoundsMin) + " max " + DumpVector(lod.m_vBoundsMax) + " radius " +
             DumpNumber(lod.m_fRadius));
        for (const SCompilerBone& bone : lod.m_vBones)
            line("  bone " + std::to_string(bone.m_nId) + " parent " + std::to_string(bone.m_nParentId) +
                 " material " + std::to_string(bone.m_nMaterialIndex) + " " + DumpVector(bone.m_vStart) + " -> " +
                 DumpVector(bone.m_vEnd) + " radius " + DumpNumber(bone.m_fRadius) + " mass " +
                 DumpNumber(bone.m_fMass) + " " + DumpNumber(bone.m_fMassWithChildren) + " breakable " +
                 std::to_string(bone.m_bBreakable));
        // A map without entries writes no line; the map number in each heading shows which one the
        // geometry came from.
        for (int nMap = 0; nMap < SCompilerLod::GEOMETRY_MAP_COUNT; ++nMap)
        {
            for (const auto& entry : lod.m_amapGeometry[nMap])
            {
                const SCompilerGeometry& geometry = entry.second;
                line("  map " + std::to_string(nMap) + " " + SCompilerLod::GeometryKindName(nMap) + " material " +
                     std::to_string(entry.first) + ": " + std::to_string(geometry.m_vVertices.size()) +
                     " vertices, " + std::to_string(geometry.m_vIndices.size()) + " indices");
                for (const SCompilerVertex& vertex : geometry.m_vVertices)
                    line("    v " + DumpVertex(vertex));
                std::string strIndices;
                // Each index brings its own leading blank, giving "i 0 1 2"; geometry without
                // indices gets no such line, though its heading still reports 0.
                for (uint32_t uiIndex : geometry.m_vIndices)
                    strIndices += " " + std::to_string(uiIndex);
                if (!strIndices.empty())
                    line("    i" + strIndices);
            }
        }
    }
    return s;
}
