// The asset library's construction, destruction and framework identity, the
// built-in "None" colour set, the layer names and the image file filter.

#include "assets/CAssets.h"

#include "Formats/ModelFileBlocks.h"
#include "ZelSysApp.h"

#include <cassert>

CAssets::CAssets(AssetModel* pOwner) : m_pOwner(pOwner)
{
    const unsigned nBark = AddColorSet("Bark", -1);
    m_vColorSets[nBark].Culling = 1;
    m_vColorSets[nBark].UseTransmission = false;
    AddColorSet("Leaves", -1);
    AddColorSet("Fronds", -1);
    AddMask("Terrain", -1);
}

CAssets::~CAssets()
{
    // The records own their pixel grids; Clear drops those of the cleared
    // kinds, the masks go with their list.
    Clear();
}

ZelGuid CAssets::GetClassId() const
{
    return ZelGuid{{0x34cc16bdu, 0x4939a54fu, 0x5726f5a3u, 0xf18fe50du}};
}

const char* CAssets::GetTypeName() const
{
    return ModelFileBlock::kAssets;
}

const SColorSetAsset& CAssets::GetNoneColorSet()
{
    // One constant for the process: no library writes it, so concurrent
    // constructions and reads never race.
    static const SColorSetAsset none = [] {
        SColorSetAsset c;
        c.Name = "None";
        c.ID = 0;
        c.Diffuse = 0xffffffffu;
        c.LightScalar = 1.3f;
        c.DiffuseAlphaScalar = 1.5f;
        c.ActualAmbient = 0xffffffffu;
        c.LinkedAmbient = false;
        c.Contrast = 0.5f;
        c.UseSpecular = true;
        c.Specular = 0xff000000u;
        c.Shininess = 13.6f;
        c.UseTransmission = true;
        c.Transmission = 0xff545454u;
        c.TransmissionViewDependence = 0.75f;
        c.TransmissionShadowLightness = 0.5f;
        c.Culling = 0;
        return c;
    }();
    return none;
}

const char* CAssets::GetLayerName(int eLayer)
{
    static const char* const kNames[NUM_TEXTURE_LAYERS] = {"Diffuse", "Normal", "Specular", "Detail",
                                                           "DetailNormal"};
    const bool bInRange = static_cast<unsigned>(eLayer) < static_cast<unsigned>(NUM_TEXTURE_LAYERS);
    assert(bInRange && "eLayer < NUM_TEXTURE_LAYERS");
    if (!bInRange)
    {
        ZelPrintf(ZelSysApp::Instance(), "<error>[INTERNAL ERROR - CAssets::GetLayerName]eLayer < NUM_TEXTURE_LAYERS (%d)\n",
                  eLayer);
        return "";
    }
    return kNames[eLayer];
}

const char* CAssets::GetImageFileFilter()
{
    return "Images (*.bmp *.dds *.gif *.jpg *.jpeg *.png *.tga *.tif *.tiff);;Bitmap (*.bmp);;Direct Draw Surface "
           "(*.dds);;Compuserve GIF (*.gif);;JPEG (*.jpg *.jpeg);;PNG (*.png);;Targa (*.tga);;TIFF (*.tif "
           "*.tiff);;All (*.*);;";
}
