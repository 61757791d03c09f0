#include "settings/CSettingsAtlasTexture.h"

#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "settings/CSettingsTree.h"

namespace
{
const char* const kTypeName = "AtlasTexture";
const char* const kObjectName = "Atlas Texture";
const int kLargestMargin = 1073741823;

const CSettingsObject::SPropertyDef kProperties[CSettingsAtlasTexture::PROPERTY_COUNT] = {
    {"Tree:Go to tree", ZEL_TYPE_BOOLEAN},
    {"Size:Scale:X", ZEL_TYPE_REAL},
    {"Size:Scale:Y", ZEL_TYPE_REAL},
    {"Size:Scale:Uniform", ZEL_TYPE_REAL},
    {"Size:Scale:Reset", ZEL_TYPE_BOOLEAN},
    {"Size:Inner scale", ZEL_TYPE_REAL},
    {"Size:Outer margin (pixels)", ZEL_TYPE_INTEGER},
    {"Billboards:Size scalar", ZEL_TYPE_REAL},
    {"Billboards:Ambient contribution", ZEL_TYPE_REAL},
    {"Diffuse Scalars:Saturation", ZEL_TYPE_REAL},
    {"Diffuse Scalars:Contrast", ZEL_TYPE_REAL},
    {"Diffuse Scalars:Brightness", ZEL_TYPE_REAL},
    {"Diffuse Scalars:Alpha", ZEL_TYPE_REAL},
    {"Normal Map:Invert green", ZEL_TYPE_BOOLEAN},
    {"Texture Maps:Diffuse", ZEL_TYPE_FILENAME},
    {"Texture Maps:Normal", ZEL_TYPE_FILENAME},
    {"Texture Maps:Specular/Transmission", ZEL_TYPE_FILENAME},
};

struct SRealDefault
{
    int m_nNumber;
    float m_fMinimum;
    float m_fMaximum;
    double m_dDefault;
};

const SRealDefault kReals[] = {
    {CSettingsAtlasTexture::SCALE_X, 0.1f, 1.0f, 1.0},
    {CSettingsAtlasTexture::SCALE_Y, 0.1f, 1.0f, 1.0},
    {CSettingsAtlasTexture::SCALE_UNIFORM, 0.1f, 1.0f, 1.0},
    {CSettingsAtlasTexture::INNER_SCALE, 0.1f, 1.0f, 1.0},
    {CSettingsAtlasTexture::DIFFUSE_SATURATION, 0.0f, 2.0f, 1.0},
    {CSettingsAtlasTexture::DIFFUSE_CONTRAST, 0.0f, 2.0f, 1.0},
    {CSettingsAtlasTexture::DIFFUSE_BRIGHTNESS, -2.0f, 2.0f, 1.0},
    {CSettingsAtlasTexture::DIFFUSE_ALPHA, -2.0f, 2.0f, 1.0},
};
} // namespace

CSettingsAtlasTexture::CSettingsAtlasTexture()
{
    SetName(kObjectName);
    CreateNumberedProperties(kProperties, PROPERTY_COUNT, true);
    for (const SRealDefault& real : kReals)
    {
        if (ZelProperty* pProperty = GetPropertyByNumber(static_cast<size_t>(real.m_nNumber)))
        {
            pProperty->SetClamp(real.m_fMinimum, real.m_fMaximum);
            pProperty->SetFloat(real.m_dDefault);
        }
    }
    if (ZelProperty* pMargin = GetPropertyByNumber(OUTER_MARGIN))
        pMargin->SetClamp(0, kLargestMargin);
    for (int nNumber : {TEXTURE_MAP_DIFFUSE, TEXTURE_MAP_NORMAL, TEXTURE_MAP_SPECULAR})
    {
        if (ZelProperty* pProperty = GetPropertyByNumber(static_cast<size_t>(nNumber)))
            pProperty->SetEnabled(false);
    }
}

CSettingsAtlasTexture::~CSettingsAtlasTexture() = default;

const char* CSettingsAtlasTexture::GetTypeName() const
{
    return kTypeName;
}

void CSettingsAtlasTexture::SyncBillboardSettings()
{
    if (m_pTree == nullptr)
        return;
    auto copyReal = [this](int nOwn, const ZelProperty* pSource) {
        ZelProperty* pTarget = GetPropertyByNumber(static_cast<size_t>(nOwn));
        if (pTarget != nullptr && pSource != nullptr && pTarget->GetFloat() != pSource->GetFloat())
            pTarget->SetFloat(pSource->GetFloat());
    };
    copyReal(BILLBOARD_SIZE_SCALAR, m_pTree->GetPropertyByNumber(CSettingsTree::BILLBOARD_SIZE_SCALAR));
    copyReal(BILLBOARD_AMBIENT, m_pTree->GetPropertyByNumber(CSettingsTree::BILLBOARD_AMBIENT));
    ZelProperty* pMargin = GetPropertyByNumber(OUTER_MARGIN);
    const ZelProperty* pTreeMargin = m_pTree->GetPropertyByNumber(CSettingsTree::BILLBOARD_OUTER_MARGIN);
    if (pMargin != nullptr && pTreeMargin != nullptr)
    {
        const int32_t nMargin = pTreeMargin->GetInt();
        if (pMargin->GetInt() != nMargin)
            pMargin->SetInt(nMargin);
    }
}
