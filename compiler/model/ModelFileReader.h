#pragma once

#include "model/SModelLoadState.h"
#include "tree/SCompilerTreeRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ZelMasterXMLInterface;

// Reads one .vpm model file into a tree record: wind, colour sets,
// materials, collision objects and the embedded geometry of every node and
// force. One reader reads one file once; the tree that owns the record calls
// it when its model file changes, and nothing else loads a model.
//
// Messages go to the console (ZelSysApp): a file that does not load, is no
// model file or holds no geometry is an error; LOD levels beyond the limit,
// damaged skins and geometry without a material are warnings. While the file
// is read, the host (CCompilerHost::SetModelFolder) resolves relative paths
// against the model's folder; the caller sets it back when its load is done.
class ModelFileReader
{
public:
    // The most LOD levels a model file may hold. The Modeler writes at most
    // four; geometry of a level beyond it is left out with a warning, so a
    // file cannot make the record grow without bound.
    static const int32_t kMaxLodCount = 64;
    // The largest coordinate (position, size, offset) a model may hold: far
    // beyond any tree, and small enough that squares, sums and the compile's
    // scales stay finite in single precision.
    static constexpr float kMaxCoordinate = 1.0e9f;

    // strFileName names the file in the messages as it is given.
    ModelFileReader(SCompilerTreeRecord& record, const std::string& strFileName);

    ModelFileReader(const ModelFileReader&) = delete;
    ModelFileReader& operator=(const ModelFileReader&) = delete;

    // Reads the file into the record, which starts empty; false when the
    // file holds no geometry, a number that is not finite or a coordinate
    // beyond kMaxCoordinate, or cannot be read (reported, naming the file,
    // the element and the value), and the LODs, colour sets and materials
    // are then empty again. On success every
    // material has one effect LOD per LOD (the defaults).
    bool Read();

private:
    // The cursor stands on the model's root; it is there again afterwards.
    void ReadWind(ZelMasterXMLInterface& xml);
    void ReadMaterials(ZelMasterXMLInterface& xml);
    void ReadCollisionObjects(ZelMasterXMLInterface& xml);
    // The cursor stands on a Node or Force element and stays; true when the
    // node added geometry.
    bool ReadNode(ZelMasterXMLInterface& xml, bool bForce);
    void ReadTreeNode(ZelMasterXMLInterface& xml);
    bool ReadMeshNode(ZelMasterXMLInterface& xml, const char* pSkinName);
    bool ReadSpineOrLeafNode(ZelMasterXMLInterface& xml);
    bool ReadGeometryPart(ZelMasterXMLInterface& xml, size_t nLod, int nLeafMap, bool bFacing);
    // The cursor stands on the node's Extra element and stays.
    bool ReadLeafCards(ZelMasterXMLInterface& xml);
    // The cursor stands on a skin element and stays; appends it to the block
    // of its material in that map of that LOD.
    bool ReadSkin(ZelMasterXMLInterface& xml, size_t nLod, int nMap, int32_t* pMaterialIndexOut, bool bFacing,
                  bool bBlended);
    // ReadSkin on the named child of the cursor, when there is one.
    bool ReadChildSkin(ZelMasterXMLInterface& xml, const char* pName, size_t nLod, int nMap,
                       int32_t* pMaterialIndexOut, bool bFacing, bool bBlended);
    // The cursor stands on a Bones element and stays.
    void ReadBones(ZelMasterXMLInterface& xml, size_t nLod, int32_t nMaterialIndex);
    // The LOD of a "LOD" element's Level, the record grown to hold it; false
    // for a negative level or one beyond the limit (noted for the report).
    bool AcceptLodLevel(int32_t nLevel);
    // The material index of a model file material ID; -1 (and the record's
    // missing-material mark) when no material has it, except in a model
    // defining no material, where it is an untextured material made for it.
    int32_t MaterialIndexOf(int32_t nMaterialId);
    // Notes a number of the element pElement (below the cursor) that is not
    // finite, or with bCoordinate beyond kMaxCoordinate; the first one
    // fails the load. pText: the number as written, when known.
    void CheckNumber(const ZelMasterXMLInterface& xml, const char* pElement, float fValue, bool bCoordinate,
                     const char* pText = nullptr);
    void CheckNumbers(const ZelMasterXMLInterface& xml, const char* pElement, const float* pValues, size_t nCount,
                      bool bCoordinate);
    // An element with the attributes X, Y and Z (0 each when missing), each
    // checked as a coordinate; the value stays without the element.
    void ReadPosition(ZelMasterXMLInterface& xml, const char* pName, ZelVector3& vPosition);
    // A float element below the cursor, checked.
    float ReadCheckedFloat(const ZelMasterXMLInterface& xml, const char* pName, float fDefault, bool bCoordinate);
    // The ambient occlusion value of a vertex after the node's remap.
    float RemapAmbientOcclusion(float fValue) const;

    SCompilerTreeRecord& m_record;
    SModelLoadState m_load;
};
