#pragma once

#include "raw/SRawMaterial.h"
#include "raw/SRawTreeSource.h"
#include "settings/SAtlasRect.h"
#include "tree/SCompilerGeometry.h"
#include "tree/SMaterialLodKey.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CSettingsAtlasTexture;
class ZelMasterXMLInterface;
struct SCompilerColorSet;

// Builds the raw tree document of one loaded tree: splits its materials into
// output materials (one per material, LOD and wind-group/seam variant, equal
// ones shared, IDs in order of first use), names their textures after the
// files the compile writes, merges each LOD's geometry per kind and output
// material with the size scale applied and the diffuse coordinates mapped
// into the atlas, and describes the billboards. Everything it builds lives as
// long as the writer; it reads the source and changes nothing.
class CRawTreeWriter
{
public:
    explicit CRawTreeWriter(const SRawTreeSource& source);

    // Starts a new document in xml with the root "VerdaxionRaw" and writes
    // the whole tree into it.
    void Write(ZelMasterXMLInterface& xml);

private:
    // One merged geometry of a LOD.
    struct SMergedGeometry
    {
        std::vector<SCompilerVertex> m_vVertices;
        std::vector<uint32_t> m_vIndices;
    };
    // Kind name ("Branch" ...) -> output material ID -> merged geometry;
    // both ascending, names by bytes.
    using MergedLod = std::map<std::string, std::map<int32_t, SMergedGeometry>>;

    const SCompilerColorSet& ColorSetOf(size_t nMaterial) const;
    bool IsMaterial(int32_t nMaterial) const;
    // The variant key of a map entry.
    SMaterialLodKey KeyOf(int32_t nMaterial, size_t nLod, int nMap) const;
    // Finds each material's placed texture and its rectangle.
    void FindPlacements();

    void WriteBounds(ZelMasterXMLInterface& xml) const;
    void WriteUserData(ZelMasterXMLInterface& xml) const;
    void WriteCollisionObjects(ZelMasterXMLInterface& xml) const;
    void WriteMaterials(ZelMasterXMLInterface& xml);
    VerdaxionCompiler::SRawMaterial MakeRawMaterial(size_t nMaterial, bool bGroup2, bool bSeam) const;
    void WriteMaterial(ZelMasterXMLInterface& xml, int32_t nId, const std::string& strName,
                       const VerdaxionCompiler::SRawMaterial& material) const;
    void WriteBillboardMaterial(ZelMasterXMLInterface& xml);
    void WriteLods(ZelMasterXMLInterface& xml);
    void MergeLod(size_t nLod, MergedLod& merged) const;
    void WriteGeometry(ZelMasterXMLInterface& xml, const std::string& strKind, int32_t nId,
                       const SMergedGeometry& geometry);
    void WriteBones(ZelMasterXMLInterface& xml, size_t nLod) const;
    void WriteBillboards(ZelMasterXMLInterface& xml) const;
    void WriteCorners(ZelMasterXMLInterface& xml, const CSettingsAtlasTexture& image) const;
    void WriteCutout(ZelMasterXMLInterface& xml) const;

    // A position element with X, Y, Z times S.
    void WritePosition(ZelMasterXMLInterface& xml, const char* pName, float fX, float fY, float fZ) const;

    const SRawTreeSource& m_source;
    const SCompilerTreeRecord& m_record;
    float m_fS;
    float m_fD;
    // Per material: its placed atlas texture (null when copied) and the
    // rectangle its diffuse coordinates are mapped into.
    std::vector<const CSettingsAtlasTexture*> m_vPlacements;
    std::vector<SAtlasRect> m_vRectangles;
    std::map<SMaterialLodKey, int32_t, SMaterialLodKeyLess> m_mapVariantIds;
    std::map<VerdaxionCompiler::SRawMaterial, int32_t, VerdaxionCompiler::SRawMaterialLess> m_mapDistinctIds;
    int32_t m_nBillboardMaterialId = -1;
    // Text buffers of the vertex components, kept between geometries.
    std::vector<std::string> m_vComponentTexts;
};
