// The library's element of the model file and of undo snapshots.

#include "ZelFileNames.h"
#include "ZelMasterXMLInterface.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "assets/AssetsUndoXml.h"
#include "assets/CAssets.h"
#include "assets/EmbeddedMeshData.h"
#include "node/AssetModel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>

namespace
{
// Stands in for a missing Name attribute in ReadXml, which skips the element; an element stored
// with exactly this name is skipped too.
const char* const kUnknownName = "&&Unknown&&";

// Keeps the 32 bits and changes only the sign reading, so 0xffffffff goes into the file as -1.
// ReadColor casts back, and the two must stay a pair.
int ColorInt(uint32_t uiColor)
{
    return static_cast<int>(uiColor);
}

// The default passes through the same two casts as a stored value, so 0xff191919 comes back
// unchanged when the element has no such entry.
uint32_t ReadColor(const ZelMasterXMLInterface& xml, const char* pName, uint32_t uiDefault)
{
    return static_cast<uint32_t>(xml.ReadInt(pName, static_cast<int>(uiDefault)));
}

// A stored path as a record holds it: empty stays empty, "\" reads as "/".
std::string ReadPath(const ZelMasterXMLInterface& xml, const char* pName)
{
    return std::string(xml.ReadStringView(pName, std::string_view()));
}

// Takes the path by value so that the slashes can be changed in place. Without an application
// object the result is the stored path with "/" separators, still relative if it was stored so.
std::string MakeAbsolute(std::string strStored)
{
    // Returns before the application sees the path, so "no file" stays an empty string and still
    // compares equal to a record that has no file.
    if (strStored.empty())
        return strStored;
    std::replace(strStored.begin(), strStored.end(), '\\', '/');
    ZelSysApp* pApp = ZelSysApp::Instance();
    return pApp != nullptr ? pApp->MakeAbsolutePath(strStored.c_str()) : strStored;
}

// Transmission of files before the present lighting: brighter and less saturated.
uint32_t ConvertOldTransmission(uint32_t uiColor)
{
    // Works on the three low bytes alike and carries the top byte over untouched. Low bytes of 70,
    // 140 and 210 become 100, 200 and 255 after scaling by 10/7 and capping; their mean is 185,
    // and the blend gives 128, 195 and 231.
    int anV[3];
    int nSum = 0;
    for (int i = 0; i < 3; ++i)
    {
        const int c = static_cast<int>((uiColor >> (8 * i)) & 0xffu);
        anV[i] = std::min(10 * c / 7, 255);
        nSum += anV[i];
    }
    const int m = nSum / 3;
    uint32_t uiResult = uiColor & 0xff000000u;
    // One part mean to two parts channel pulls the channels together. Mean and channels are at
    // most 255, so the result is too and cannot spill into the next byte.
    for (int i = 0; i < 3; ++i)
        uiResult |= static_cast<uint32_t>((m + 2 * anV[i]) / 3) << (8 * i);
    return uiResult;
}

// Notes the id the record really carries at the index an Add call returned, which is what
// RemoveUnseen later tests. An index past the end adds nothing.
template <class Record>
void InsertSeen(std::set<int>& seen, const std::vector<Record>& records, unsigned nIndex)
{
    if (nIndex < records.size())
        seen.insert(records[nIndex].ID);
}

// A record renamed on adding because another record carried its stored
// name gets that name back when the other record went in the removal pass.
template <class Record>
void RestoreStoredNames(std::vector<Record>& records, const std::map<int, std::string>& stored)
{
    // The names in use now, kept in step with each renaming below so that no record is given a
    // name another one holds.
    std::set<std::string> names;
    for (const Record& record : records)
        names.insert(record.Name);
    for (Record& record : records)
    {
        const auto it = stored.find(record.ID);
        // Leaves a record alone when the file gave no name for its id, when it already has that
        // name, or when another record still holds it.
        if (it == stored.end() || it->second == record.Name || names.count(it->second) != 0)
            continue;
        // Gives up the replaced name, so a later record in the vector whose stored name it is can
        // take it in this same pass.
        names.erase(record.Name);
        record.Name = it->second;
        names.insert(record.Name);
    }
}

// The callback must erase the record at the given index from this same vector. The size is read
// anew on each turn, and a callback that erased nothing would keep the loop on one index for good.
template <class Record, class Remove>
void RemoveUnseen(const std::vector<Record>& records, const std::set<int>& seen, Remove remove)
{
    for (unsigned i = 0; i < records.size();)
    {
        // The index stays put after a removal because the next record has moved into its place;
        // stepping on would skip that one.
        if (seen.count(records[i].ID) == 0)
            remove(i);
        else
            ++i;
    }
}
} // namespace

// Returns the text to store for a file. Without bWithAssets that is a path relative to the model
// and strPath is only read; with it, the file is copied and strPath is changed to name the copy,
// which is why the writers take their records as non-const.
std::string CAssets::MakeStoredPath(std::string& strPath, bool bWithAssets)
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (!bWithAssets)
    {
        if (strPath.empty())
            return std::string();
        return pApp != nullptr ? pApp->MakeRelativePath(strPath.c_str()) : strPath;
    }
    // An empty path gives an empty name and ends here, before any file is touched. Without an
    // application object nothing can be copied, and the bare name is stored.
    const std::string strName = GetFilename(strPath, "/\\");
    if (strName.empty() || pApp == nullptr)
        return strName;
    // The bare name is resolved like any stored relative path, so the copy lands where
    // MakeAbsolute will look for it on reading.
    const std::string strDestination = pApp->MakeAbsolutePath(strName.c_str());
    std::error_code error;
    // Compares the files themselves and not the spelling, so a file already in place is not copied
    // onto itself. With the error argument a missing file gives false instead of an exception, and
    // the copy is then tried.
    const bool bInPlace = std::filesystem::equivalent(strPath, strDestination, error);
    if (!bInPlace)
    {
        // Another file of the same name is never overwritten.
        error.clear();
        const bool bTaken = std::filesystem::exists(strDestination, error);
        if (bTaken || !pApp->CopyFile(strPath.c_str(), strDestination.c_str()))
        {
            ZelPrintf(pApp, "<error>Could not copy [%s] to [%s]; the asset keeps its file.\n", strPath.c_str(),
                      strDestination.c_str());
            // A taken name or a failed copy does not stop the save: strPath stays as it was, and
            // the element refers to the file in its old place.
            return pApp->MakeRelativePath(strPath.c_str());
        }
    }
    // From here on the record uses the copy, so the next save finds the file in place and copies
    // nothing.
    strPath = strDestination;
    return strName;
}

namespace
{
// A colour set's element. Model files hold only the built-in "None" set,
// with the lighting factors the Compiler expects of it (bExact false); an
// undo record holds every set as it is.
void WriteColorSetElement(ZelMasterXMLInterface& xml, const SColorSetAsset& colorSet, bool bExact)
{
    xml.AddChild("ColorSet");
    xml.WriteAttributeInt("ID", colorSet.ID);
    xml.WriteAttributeString("Name", colorSet.Name);
    xml.WriteInt("ActualAmbient", ColorInt(colorSet.ActualAmbient));
    // "ActualAmbient" keeps the set's own colour, while "Ambient" holds the one in effect, which
    // is the diffuse colour when the two are linked. Unlinking after a load therefore still finds
    // the own colour.
    xml.WriteInt("Ambient", ColorInt(colorSet.LinkedAmbient ? colorSet.Diffuse : colorSet.ActualAmbient));
    xml.WriteInt("Diffuse", ColorInt(colorSet.Diffuse));
    xml.WriteInt("Specular", ColorInt(colorSet.Specular));
    xml.WriteInt("Transmission", ColorInt(colorSet.Transmission));
    xml.WriteFloat("Shininess", colorSet.Shininess);
    xml.WriteBool("LinkedAmbient", colorSet.LinkedAmbient);
    xml.WriteFloat("TransmissionViewDependence", colorSet.TransmissionViewDependence);
    xml.WriteFloat("TransmissionShadowLightness", colorSet.TransmissionShadowLightness);
    xml.WriteInt("Culling", colorSet.Culling);
    xml.WriteBool("UseSpecular", colorSet.UseSpecular);
    xml.WriteBool("UseTransmission", colorSet.UseTransmission);
    // Tells ReadColorSetElement that the transmission is in the present form. Without this mark
    // the colour would be converted again, and grow brighter, on each load.
    xml.WriteBool("Transmission_v6.0", true);
    xml.WriteFloat("LightScalar", bExact ? colorSet.LightScalar : 1.0f);
    xml.WriteFloat("Contrast", bExact ? colorSet.Contrast : 0.0f);
    xml.WriteFloat("DiffuseAlphaScalar", bExact ? colorSet.DiffuseAlphaScalar : 1.0f);
    xml.ToParent();
}

// A material's element; copies and atlas: the materials the model's
// compiler settings copy and put in the atlas. With bWithAssets the layer
// files are copied next to the model.
void WriteMaterialElement(ZelMasterXMLInterface& xml, SMaterialAsset& material, const std::set<int>& copies,
                          const std::set<int>& atlas, bool bWithAssets, bool bWithColorSet)
{
    xml.AddChild("Material");
    xml.WriteAttributeInt("ID", material.ID);
    xml.WriteAttributeString("Name", material.Name);
    // Model files do not hold the library's own colour sets, so an id written there would point at
    // nothing; 0 is also what the reader assumes when the entry is missing.
    xml.WriteInt("ColorID", bWithColorSet ? material.ColorID : 0);
    xml.WriteString("UserData", material.UserData);
    xml.WriteFloat("NormalMapScale", material.NormalMapScale);
    xml.WriteFloat("RoughnessSmooth", material.EmbeddedRoughness.Smooth);
    xml.WriteInt("ApexEmitterID", material.ApexEmitterID);
    xml.WriteBool("InvertGreenChannel", material.InvertGreenChannel);
    xml.WriteBool("BlendBranchIntersections", material.BlendBranchIntersections);
    xml.WriteFloat("BlendWeight", material.BlendWeight);
    xml.WriteFloat("UnwrapScale", material.UnwrapScale);
    xml.WriteBool("UseColorAdjustment", material.UseColorAdjustment);
    xml.WriteInt("ColorAdjustment", ColorInt(material.ColorAdjustment));
    xml.WriteFloat("ColorAdjustmentAmount", material.ColorAdjustmentAmount);
    xml.WriteInt("ColorAdjustmentDetail", ColorInt(material.ColorAdjustmentDetail));
    xml.WriteFloat("ColorAdjustmentAmountDetail", material.ColorAdjustmentAmountDetail);
    xml.AddChild("Textures");
    // These two attributes come from the model's compiler settings and are not read back by
    // ReadMaterialElement; the material's own ForceCopy and ForceAtlas are.
    xml.WriteAttributeBool("Copy", copies.count(material.ID) != 0);
    xml.WriteAttributeBool("Atlas", atlas.count(material.ID) != 0);
    xml.WriteAttributeBool("ForceCopy", material.ForceCopy);
    xml.WriteAttributeBool("ForceAtlas", material.ForceAtlas);
    for (int i = 0; i < CAssets::NUM_TEXTURE_LAYERS; ++i)
    {
        // The path becomes the text of a child named after the layer. The cursor then enters that
        // child, since the two attributes belong to it and not to "Textures".
        xml.WriteString(CAssets::GetLayerName(i), CAssets::MakeStoredPath(material.LayerFile[i], bWithAssets));
        xml.ToChild(CAssets::GetLayerName(i));
        xml.WriteAttributeBool("Enabled", material.LayerEnabled[i]);
        xml.WriteAttributeInt("SubstanceOutput", material.SubstanceOutput[i]);
        xml.ToParent();
    }
    // Leaves "Textures", and the next call leaves "Material"; with one call fewer, the following
    // asset would be nested inside this material.
    xml.ToParent();
    xml.ToParent();
}

// A mesh's element with its levels; an embedded mesh is never copied.
void WriteMeshElement(ZelMasterXMLInterface& xml, SMeshAsset& mesh, bool bWithAssets)
{
    const bool bCopy = bWithAssets && !mesh.Embedded;
    xml.AddChild("Mesh");
    xml.WriteAttributeInt("ID", mesh.ID);
    xml.WriteAttributeString("Name", mesh.Name);
    xml.WriteString("Filename", CAssets::MakeStoredPath(mesh.Lods[0].FileName, bCopy));
    xml.WriteBool("FixWinding", mesh.FixWinding);
    xml.WriteBool("FlipNormals", mesh.FlipNormals);
    xml.WriteBool("Embedded", mesh.Embedded);
    xml.WriteFloat("CollisionScale", mesh.CollisionScale);
    xml.WriteFloat("Weight", mesh.Weight);
    xml.WriteFloat("WindX", mesh.WindX);
    xml.WriteFloat("WindY", mesh.WindY);
    xml.WriteFloat("WindZ", mesh.WindZ);
    xml.WriteInt("Flip", mesh.Flip);
    xml.WriteInt("Orient", mesh.Orient);
    xml.WriteInt("SpineStyle", mesh.SpineStyle);
    xml.WriteInt("PivotStyle", mesh.PivotStyle);
    xml.WriteBool("RippleDirectionIsNormal", mesh.RippleDirectionIsNormal);
    xml.WriteFloat("RippleDirX", mesh.RippleDirX);
    xml.WriteFloat("RippleDirY", mesh.RippleDirY);
    xml.WriteFloat("RippleDirZ", mesh.RippleDirZ);
    xml.WriteBool("Unitized", mesh.Unitized);
    xml.WriteBool("Collection", mesh.Collection);
    // Level 0 keeps its file name and embedded data directly in the "Mesh" element. Only the
    // levels from 1 up get a child of their own, and ReadMeshElement relies on this layout.
    WriteEmbeddedMeshLod(xml, mesh, 0);
    for (int n = 1; n < SMeshAsset::kLodCount; ++n)
    {
        xml.AddChild(("Lod_" + std::to_string(n)).c_str());
        xml.WriteString("Filename", CAssets::MakeStoredPath(mesh.Lods[n].FileName, bCopy));
        WriteEmbeddedMeshLod(xml, mesh, n);
        xml.ToParent();
    }
    xml.ToParent();
}

// The element is called "Roughness", and ReadXml looks for that name when it adds displacements;
// both places must change together.
void WriteDisplacementElement(ZelMasterXMLInterface& xml, SRoughnessAsset& displacement, bool bWithAssets)
{
    xml.AddChild("Roughness");
    xml.WriteAttributeInt("ID", displacement.ID);
    xml.WriteAttributeString("Name", displacement.Name);
    xml.WriteString("Filename", CAssets::MakeStoredPath(displacement.FileName, bWithAssets));
    xml.WriteInt("Channel", displacement.Channel);
    xml.WriteFloat("Smooth", displacement.Smooth);
    xml.ToParent();
}

// The material and the mesh are stored by id, not by position, so the references do not depend on
// the order of the elements.
void WriteEmitterElement(ZelMasterXMLInterface& xml, SApexEmitterAsset& emitter, bool bWithAssets)
{
    xml.AddChild("ApexEmitter");
    xml.WriteAttributeInt("ID", emitter.ID);
    xml.WriteAttributeString("Name", emitter.Name);
    xml.WriteString("Filename", CAssets::MakeStoredPath(emitter.FileName, bWithAssets));
    xml.WriteFloat("SpawnRate", emitter.SpawnRate);
    xml.WriteFloat("SpawnProbability", emitter.SpawnProbability);
    xml.WriteFloat("MaxSpeed", emitter.MaxSpeed);
    xml.WriteInt("MaterialID", emitter.MaterialID);
    xml.WriteInt("MeshID", emitter.MeshID);
    xml.WriteBool("ReplaceMesh", emitter.ReplaceMesh);
    xml.ToParent();
}

// The relative and the absolute elevation range are both written whatever UseRelative says, so
// switching the mode after a load still finds the other range.
void WriteMaskElement(ZelMasterXMLInterface& xml, SMaskAsset& mask, bool bWithAssets)
{
    xml.AddChild("Mask");
    xml.WriteAttributeInt("ID", mask.ID);
    xml.WriteAttributeString("Name", mask.Name);
    xml.WriteBool("Exclusive", mask.Exclusive);
    xml.WriteFloat("Fuzziness", mask.Fuzziness);
    xml.WriteInt("Type", mask.Type);
    xml.WriteFloat("MinElevation", mask.MinElevation);
    xml.WriteFloat("MaxElevation", mask.MaxElevation);
    xml.WriteFloat("MinSlope", mask.MinSlope);
    xml.WriteFloat("MaxSlope", mask.MaxSlope);
    xml.WriteFloat("MinU", mask.MinU);
    xml.WriteFloat("MaxU", mask.MaxU);
    xml.WriteFloat("MinV", mask.MinV);
    xml.WriteFloat("MaxV", mask.MaxV);
    xml.WriteString("Filename", CAssets::MakeStoredPath(mask.FileName, bWithAssets));
    xml.WriteInt("Channel", mask.Channel);
    xml.WriteFloat("AbsMinElevation", mask.AbsMinElevation);
    xml.WriteFloat("AbsMaxElevation", mask.AbsMaxElevation);
    xml.WriteBool("UseRelative", mask.UseRelative);
    xml.WriteInt("Layer", mask.Layer);
    xml.ToParent();
}
} // namespace

namespace
{
// The library's element; bWithColorSets: also the library's own colour sets
// and each material's set, which model files do not hold.
void WriteAssetElements(CAssets& assets, ZelMasterXMLInterface& xml, bool bWithAssets, bool bWithColorSets)
{
    WriteColorSetElement(xml, CAssets::GetNoneColorSet(), false);
    if (bWithColorSets)
    {
        for (const SColorSetAsset& colorSet : assets.GetColorSets())
            WriteColorSetElement(xml, colorSet, true);
    }
    // Gathered once for all materials. Without an owner both sets stay empty, and each material is
    // written with Copy and Atlas false.
    std::set<int> copies;
    std::set<int> atlas;
    if (AssetModel* pOwner = assets.GetOwner())
        pOwner->CollectMaterialUsage(copies, atlas);
    // The non-const record is needed here, because storing a path with bWithAssets may point the
    // record at its copied file.
    for (size_t i = 0; i < assets.GetMaterials().size(); ++i)
        WriteMaterialElement(xml, *assets.GetMaterialAt(i), copies, atlas, bWithAssets, bWithColorSets);
    for (size_t i = 0; i < assets.GetMeshes().size(); ++i)
        WriteMeshElement(xml, *assets.GetMeshAt(i), bWithAssets);
    for (size_t i = 0; i < assets.GetDisplacements().size(); ++i)
        WriteDisplacementElement(xml, *assets.GetDisplacementAt(i), bWithAssets);
    for (size_t i = 0; i < assets.GetEmitters().size(); ++i)
        WriteEmitterElement(xml, *assets.GetEmitterAt(i), bWithAssets);
    for (size_t i = 0; i < assets.GetMasks().size(); ++i)
        WriteMaskElement(xml, *assets.GetMaskAt(i), bWithAssets);
}
} // namespace

// The form for model files: the library's own colour sets are left out, and each material is
// written with colour set 0.
void CAssets::WriteXml(ZelMasterXMLInterface& xml, bool bWithAssets)
{
    WriteAssetElements(*this, xml, bWithAssets, false);
}

// The form for undo: no file is copied and no record changes, and the colour sets go in with their
// exact factors, so that ReadXml can restore each material's set.
void WriteAssetsUndoXml(CAssets& assets, ZelMasterXMLInterface& xml)
{
    WriteAssetElements(assets, xml, false, true);
}

// Reads the elements in three stages: add or update a record per element, remove the records no
// element named, then give back stored names. The names must wait for the removals, which are what
// frees them.
void CAssets::ReadXml(ZelMasterXMLInterface& xml)
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    // While an undo is applied the present records stay, so the element readers can compare
    // against them and reload only files and geometry that differ. Otherwise, and also without a
    // host, reading starts from an empty library.
    if (pApp == nullptr || !pApp->IsApplyingUndo())
        Clear();

    std::set<int> seenColorSets, seenMaterials, seenMeshes, seenDisplacements, seenEmitters, seenMasks;
    // One map from id to stored name per kind, in the order materials, meshes, displacements,
    // colour sets, emitters, masks. The RestoreStoredNames calls below use the same numbers.
    std::map<int, std::string> storedNames[6];
    if (xml.ToFirstChild())
    {
        do
        {
            const std::string strKind = xml.GetCurrentName();
            const std::string strName = xml.ReadAttributeString("Name", kUnknownName);
            const int nId = xml.ReadAttributeInt("ID", -1);
            // In a do-while loop this jumps to the condition, so the cursor still moves to the
            // next sibling.
            if (strName == kUnknownName)
                continue;
            // Materials, meshes and displacements may have id 0; the other three kinds start at 1.
            // A missing id reads as -1 and fails both tests.
            if (strKind == "Material" && nId >= 0)
            {
                const unsigned n = AddMaterial(strName, nId);
                storedNames[0][nId] = strName;
                InsertSeen(seenMaterials, m_vMaterials, n);
                // The record is looked up by index only after the add, because adding may move the
                // vector's storage and leave older references dangling.
                ReadMaterialElement(xml, m_vMaterials[n]);
            }
            else if (strKind == "Mesh" && nId >= 0)
            {
                const unsigned n = AddMesh(strName, nId);
                storedNames[1][nId] = strName;
                InsertSeen(seenMeshes, m_vMeshes, n);
                ReadMeshElement(xml, m_vMeshes[n]);
            }
            else if (strKind == "Roughness" && nId >= 0)
            {
                const unsigned n = AddDisplacement(strName, nId);
                storedNames[2][nId] = strName;
                InsertSeen(seenDisplacements, m_vDisplacements, n);
                ReadDisplacementElement(xml, m_vDisplacements[n]);
            }
            else if (strKind == "ColorSet" && nId >= 1)
            {
                // An element with id 0 never gets here, as 0 is the id a material carries when it
                // uses none of the library's sets.
                const unsigned n = AddColorSet(strName, nId);
                storedNames[3][nId] = strName;
                InsertSeen(seenColorSets, m_vColorSets, n);
                ReadColorSetElement(xml, m_vColorSets[n]);
            }
            else if (strKind == "ApexEmitter" && nId >= 1)
            {
                const unsigned n = AddEmitter(strName, nId);
                storedNames[4][nId] = strName;
                InsertSeen(seenEmitters, m_vEmitters, n);
                ReadEmitterElement(xml, m_vEmitters[n]);
            }
            else if (strKind == "Mask" && nId >= 1)
            {
                const unsigned n = AddMask(strName, nId);
                storedNames[5][nId] = strName;
                InsertSeen(seenMasks, m_vMasks, n);
                ReadMaskElement(xml, m_vMasks[n]);
            }
        } while (xml.ToNextSibling());
        // Undoes the step into the first child, so the caller finds the cursor where it left it.
        // An element without children was never entered and needs no step back.
        xml.ToParent();
    }

    // Drops the records that were in the library before an undo but have no element in the
    // snapshot.
    RemoveUnseen(m_vColorSets, seenColorSets, [this](unsigned i) { RemoveColorSet(i); });
    RemoveUnseen(m_vMaterials, seenMaterials, [this](unsigned i) { RemoveMaterial(i); });
    RemoveUnseen(m_vMeshes, seenMeshes, [this](unsigned i) { RemoveMesh(i); });
    RemoveUnseen(m_vDisplacements, seenDisplacements, [this](unsigned i) { RemoveDisplacement(i); });
    RemoveUnseen(m_vEmitters, seenEmitters, [this](unsigned i) { RemoveEmitter(i); });
    RemoveUnseen(m_vMasks, seenMasks, [this](unsigned i) { RemoveMask(i); });
    RestoreStoredNames(m_vMaterials, storedNames[0]);
    RestoreStoredNames(m_vMeshes, storedNames[1]);
    RestoreStoredNames(m_vDisplacements, storedNames[2]);
    RestoreStoredNames(m_vColorSets, storedNames[3]);
    RestoreStoredNames(m_vEmitters, storedNames[4]);
    RestoreStoredNames(m_vMasks, storedNames[5]);

    // Done once, after the last removal has shifted the records and before the owner refreshes its
    // lists from them.
    RebuildIdMaps();
    m_bTexturesChanged = true;
    if (m_pOwner != nullptr)
    {
        m_pOwner->RefreshMaterialLists(true, true);
        m_pOwner->RefreshMeshLists(true, true);
        m_pOwner->RefreshDisplacementLists(true, true);
        m_pOwner->RefreshMaskLists(true, true);
    }
}

void CAssets::ReadColorSetElement(ZelMasterXMLInterface& xml, SColorSetAsset& c)
{
    c.ActualAmbient = ReadColor(xml, "ActualAmbient", 0);
    // A stored 0 counts the same as a missing entry, and the effective ambient colour is taken
    // instead.
    if (c.ActualAmbient == 0)
        c.ActualAmbient = ReadColor(xml, "Ambient", 0);
    c.Diffuse = ReadColor(xml, "Diffuse", 0xffffffffu);
    c.Specular = ReadColor(xml, "Specular", 0xff191919u);
    c.Transmission = ReadColor(xml, "Transmission", 0xff545454u);
    c.Shininess = xml.ReadFloat("Shininess", 13.7f);
    c.LinkedAmbient = xml.ReadBool("LinkedAmbient", true);
    c.TransmissionViewDependence = xml.ReadFloat("TransmissionViewDependence", 0.75f);
    c.TransmissionShadowLightness = xml.ReadFloat("TransmissionShadowLightness", 0.5f);
    c.Culling = xml.ReadInt("Culling", 0);
    c.UseSpecular = xml.ReadBool("UseSpecular", true);
    c.UseTransmission = xml.ReadBool("UseTransmission", true);
    // Applies to the default as well: an element with neither the colour nor the mark gets
    // 0xff545454 turned into 0xff787878, as 84 * 10 / 7 is 120 in each channel.
    if (!xml.ReadBool("Transmission_v6.0", false))
        c.Transmission = ConvertOldTransmission(c.Transmission);
    c.LightScalar = xml.ReadFloat("LightScalar", 1.0f);
    c.Contrast = xml.ReadFloat("Contrast", 0.25f);
    c.DiffuseAlphaScalar = xml.ReadFloat("DiffuseAlphaScalar", 1.5f);
    // WriteColorSetElement does not write this entry. Where a file has it above 0, it overrides
    // the contrast just read: 0.8 gives a contrast of 0.2. The default of -1 leaves the contrast
    // alone.
    const float fSkyInfluence = xml.ReadFloat("SkyInfluence", -1.0f);
    if (fSkyInfluence > 0.0f)
        c.Contrast = 1.0f - fSkyInfluence;
}

void CAssets::ReadMaterialElement(ZelMasterXMLInterface& xml, SMaterialAsset& m)
{
    m.UserData = xml.ReadString("UserData", std::string());
    m.NormalMapScale = xml.ReadFloat("NormalMapScale", 1.0f);
    m.ColorID = xml.ReadInt("ColorID", 0);
    m.ApexEmitterID = xml.ReadInt("ApexEmitterID", 0);
    m.InvertGreenChannel = xml.ReadBool("InvertGreenChannel", false);
    m.BlendBranchIntersections = xml.ReadBool("BlendBranchIntersections", false);
    m.BlendWeight = xml.ReadFloat("BlendWeight", 2.0f);
    m.UnwrapScale = xml.ReadFloat("UnwrapScale", 1.0f);
    const float fSmooth = xml.ReadFloat("RoughnessSmooth", 0.0f);
    // The pixels depend on the smoothing, so they are dropped and marked for rebuilding only when
    // it changes; an undo that leaves it alone keeps them.
    if (fSmooth != m.EmbeddedRoughness.Smooth)
    {
        m.EmbeddedRoughness.Smooth = fSmooth;
        m.RoughnessRebuild = true;
        m.EmbeddedRoughness.ReleasePixels();
    }
    m.UseColorAdjustment = xml.ReadBool("UseColorAdjustment", false);
    m.ColorAdjustment = ReadColor(xml, "ColorAdjustment", 0xff808080u);
    m.ColorAdjustmentAmount = xml.ReadFloat("ColorAdjustmentAmount", 0.0f);
    m.ColorAdjustmentDetail = ReadColor(xml, "ColorAdjustmentDetail", 0xff808080u);
    m.ColorAdjustmentAmountDetail = xml.ReadFloat("ColorAdjustmentAmountDetail", 0.0f);
    // Without this child the layers and the two force flags keep what the record already holds.
    if (!xml.ToChild("Textures"))
        return;
    m.ForceCopy = xml.ReadAttributeBool("ForceCopy", false);
    m.ForceAtlas = xml.ReadAttributeBool("ForceAtlas", false);
    for (int i = 0; i < NUM_TEXTURE_LAYERS; ++i)
    {
        // A layer without an element is left as it is. The cursor has not moved in that case, so
        // the ToParent below must be skipped too.
        if (!xml.ToChild(GetLayerName(i)))
            continue;
        m.LayerEnabled[i] = xml.ReadAttributeBool("Enabled", true);
        m.SubstanceOutput[i] = xml.ReadAttributeInt("SubstanceOutput", -1);
        if (m.SubstanceOutput[i] == -1)
            m.SubstanceOutputUnbound[i] = true;
        const std::string strPath = MakeAbsolute(xml.GetCurrentText());
        // Only a changed path gives the layer its fallback texture and asks for a reload; the file
        // itself is not loaded here. An unchanged layer keeps its texture through an undo.
        if (strPath != m.LayerFile[i])
        {
            m.LayerFile[i] = strPath;
            m.LayerPlaceholder[i] = m_fallbackTextures.GetLayerFallbackTexture(i);
            m.LayerReload[i] = true;
        }
        xml.ToParent();
    }
    xml.ToParent();
}

void CAssets::ReadMeshElement(ZelMasterXMLInterface& xml, SMeshAsset& mesh)
{
    // The values up to the ripple direction are stored straight away, since a change in them does
    // not call for loading the geometry again.
    mesh.Weight = xml.ReadFloat("Weight", 1.0f);
    mesh.CollisionScale = xml.ReadFloat("CollisionScale", 1.0f);
    mesh.WindX = xml.ReadFloat("WindX", 0.0f);
    mesh.WindY = xml.ReadFloat("WindY", 1.0f);
    mesh.WindZ = xml.ReadFloat("WindZ", 0.0f);
    mesh.RippleDirectionIsNormal = xml.ReadBool("RippleDirectionIsNormal", true);
    mesh.RippleDirX = xml.ReadFloat("RippleDirX", 0.0f);
    mesh.RippleDirY = xml.ReadFloat("RippleDirY", 0.0f);
    mesh.RippleDirZ = xml.ReadFloat("RippleDirZ", 1.0f);

    // Holds the settings that decide the geometry, so they can be compared with the record before
    // any of them is overwritten.
    SMeshAsset read;
    read.FixWinding = xml.ReadBool("FixWinding", true);
    read.FlipNormals = xml.ReadBool("FlipNormals", false);
    read.Embedded = xml.ReadBool("Embedded", false);
    read.Flip = xml.ReadInt("Flip", 0);
    read.Orient = xml.ReadInt("Orient", 6);
    read.SpineStyle = xml.ReadInt("SpineStyle", 0);
    read.PivotStyle = xml.ReadInt("PivotStyle", 0);
    read.Unitized = xml.ReadBool("Unitized", false);
    read.Collection = xml.ReadBool("Collection", false);
    const std::string strFile = MakeAbsolute(ReadPath(xml, "Filename"));
    const bool bSame = read.FixWinding == mesh.FixWinding && read.FlipNormals == mesh.FlipNormals &&
                       read.Embedded == mesh.Embedded && read.Flip == mesh.Flip && read.Orient == mesh.Orient &&
                       read.SpineStyle == mesh.SpineStyle && read.PivotStyle == mesh.PivotStyle &&
                       read.Unitized == mesh.Unitized && read.Collection == mesh.Collection &&
                       strFile == mesh.Lods[0].FileName;
    // One difference is enough to rebuild level 0. The settings are stored before the load because
    // LoadMeshLod is handed the mesh and not the values read.
    if (!bSame)
    {
        mesh.FixWinding = read.FixWinding;
        mesh.FlipNormals = read.FlipNormals;
        mesh.Embedded = read.Embedded;
        mesh.Flip = read.Flip;
        mesh.Orient = read.Orient;
        mesh.SpineStyle = read.SpineStyle;
        mesh.PivotStyle = read.PivotStyle;
        mesh.Unitized = read.Unitized;
        mesh.Collection = read.Collection;
        SMeshLod& lod = mesh.Lods[0];
        lod.FileName = strFile;
        lod.Vertices.clear();
        lod.Indices.clear();
        lod.QuadIndices.clear();
        // Embedded geometry comes from the element itself and must be in the emptied level before
        // LoadMeshLod runs.
        if (mesh.Embedded)
            ReadEmbeddedMeshLod(xml, mesh, 0);
        LoadMeshLod(mesh, 0);
    }
    // These levels are read and loaded again whenever their element exists, even if level 0 was
    // unchanged. A level without an element stays as it was.
    for (int n = 1; n < SMeshAsset::kLodCount; ++n)
    {
        if (!xml.ToChild(("Lod_" + std::to_string(n)).c_str()))
            continue;
        SMeshLod& lod = mesh.Lods[n];
        lod.FileName = MakeAbsolute(ReadPath(xml, "Filename"));
        lod.Vertices.clear();
        lod.Indices.clear();
        lod.QuadIndices.clear();
        if (mesh.Embedded)
            ReadEmbeddedMeshLod(xml, mesh, n);
        LoadMeshLod(mesh, n);
        xml.ToParent();
    }
}

// Returns early when channel, file and smoothing all match the record, which spares loading the
// image again on an undo that did not touch it.
void CAssets::ReadDisplacementElement(ZelMasterXMLInterface& xml, SRoughnessAsset& d)
{
    const int nChannel = xml.ReadInt("Channel", 0);
    const std::string strFile = MakeAbsolute(ReadPath(xml, "Filename"));
    const float fSmooth = xml.ReadFloat("Smooth", 0.0f);
    if (nChannel == d.Channel && strFile == d.FileName && fSmooth == d.Smooth)
        return;
    d.Channel = nChannel;
    d.FileName = strFile;
    d.Smooth = fSmooth;
    LoadDisplacementImage(d);
}

// Nothing is loaded for an emitter, so its values are stored without comparing; -1 marks a
// material or mesh the file does not name.
void CAssets::ReadEmitterElement(ZelMasterXMLInterface& xml, SApexEmitterAsset& e)
{
    e.FileName = MakeAbsolute(ReadPath(xml, "Filename"));
    e.SpawnRate = xml.ReadFloat("SpawnRate", 1.0f);
    e.SpawnProbability = xml.ReadFloat("SpawnProbability", 0.5f);
    e.MaxSpeed = xml.ReadFloat("MaxSpeed", 1.0f);
    e.MaterialID = xml.ReadInt("MaterialID", -1);
    e.MeshID = xml.ReadInt("MeshID", -1);
    e.ReplaceMesh = xml.ReadBool("ReplaceMesh", false);
}

// The ranges and flags are stored without a reload. Only the channel and the file decide the
// image, so LoadMaskImage runs only when one of them differs.
void CAssets::ReadMaskElement(ZelMasterXMLInterface& xml, SMaskAsset& mask)
{
    mask.Exclusive = xml.ReadBool("Exclusive", false);
    mask.Fuzziness = xml.ReadFloat("Fuzziness", 0.0f);
    mask.Type = xml.ReadInt("Type", 0);
    mask.MinElevation = xml.ReadFloat("MinElevation", 0.0f);
    mask.MaxElevation = xml.ReadFloat("MaxElevation", 1.0f);
    mask.MinSlope = xml.ReadFloat("MinSlope", 0.0f);
    mask.MaxSlope = xml.ReadFloat("MaxSlope", 1.0f);
    mask.MinU = xml.ReadFloat("MinU", 0.0f);
    mask.MaxU = xml.ReadFloat("MaxU", 1.0f);
    mask.MinV = xml.ReadFloat("MinV", 0.0f);
    mask.MaxV = xml.ReadFloat("MaxV", 1.0f);
    mask.AbsMinElevation = xml.ReadFloat("AbsMinElevation", 0.0f);
    mask.AbsMaxElevation = xml.ReadFloat("AbsMaxElevation", 1.0f);
    mask.UseRelative = xml.ReadBool("UseRelative", true);
    mask.Layer = xml.ReadInt("Layer", 0);
    const int nChannel = xml.ReadInt("Channel", 0);
    const std::string strFile = MakeAbsolute(ReadPath(xml, "Filename"));
    if (nChannel == mask.Channel && strFile == mask.FileName)
        return;
    mask.Channel = nChannel;
    mask.FileName = strFile;
    LoadMaskImage(mask);
}
