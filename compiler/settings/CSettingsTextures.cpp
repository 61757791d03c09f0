/*
 * Sets up the choices and defaults of the Textures settings and shrinks texture dimensions to the
 * chosen scalar and maximum size. Each choice property stores an index into one of the name lists
 * below, so the order of a list decides what a saved number means. The constructor creates the
 * properties, attaches the lists, resets the values and finally greys everything out.
 * ApplySizeLimits reads the stored indices back and turns them into factors and limits.
 */
#include "settings/CSettingsTextures.h"

#include "ZelProperty.h"
#include "ZelPropertyType.h"

#include <cmath>
#include <vector>

namespace
{
const char* const kTypeName = "Textures";
// Index of "TGA" in kFileTypes, where no "Default" entry comes first; in the lists that have one
// the same index names another type.
const int kDefaultFileTypeTga = 9;
const float kLargestSize = 4096.0f;
// These two are indices into kSizeScalars, "50%" and "25%", and must move with that list.
const int kSizeScalarHalf = 1;
const int kSizeScalarQuarter = 2;
// The last index of kMaximumSizes: 4096 halved six times is 64.
const int kSmallestMaximum = 6;

// Row i becomes property number i, so the row order has to match the property enum.
const CSettingsObject::SPropertyDef kProperties[CSettingsTextures::PROPERTY_COUNT] = {
    {"Default:File type", ZEL_TYPE_INTEGER},
    {"Default:Boost mipmap alpha", ZEL_TYPE_BOOLEAN},
    {"Copied Textures:File type", ZEL_TYPE_INTEGER},
    {"Copied Textures:Size scalar", ZEL_TYPE_INTEGER},
    {"Copied Textures:Maximum size", ZEL_TYPE_INTEGER},
    {"Atlas Textures:File type", ZEL_TYPE_INTEGER},
    {"Atlas Textures:Size scalar", ZEL_TYPE_INTEGER},
    {"Atlas Textures:Maximum size", ZEL_TYPE_INTEGER},
    {"Atlas Textures:Suffixes:Diffuse", ZEL_TYPE_STRING},
    {"Atlas Textures:Suffixes:Normal/Height", ZEL_TYPE_STRING},
    {"Atlas Textures:Suffixes:Spec/Trans", ZEL_TYPE_STRING},
    {"Normal Maps:File type", ZEL_TYPE_INTEGER},
    {"Normal Maps:Invert green", ZEL_TYPE_BOOLEAN},
};

// The values are stored as bare indices, so inserting or reordering entries changes the meaning of
// files already saved.
const std::vector<std::string> kFileTypes = {"BMP", "DDS (DXT)", "DDS (RGBA)", "GNF (PS4)", "GTF (PS3)", "GTX (WiiU)",
                                             "GXT (Vita)", "JPG", "PNG", "TGA", "TIF"};
const std::vector<std::string> kSizeScalars = {"100%", "50%", "25%"};
// Each entry is half the one before, which lets ApplySizeLimits compute the limit from the index
// by a shift instead of parsing the text.
const std::vector<std::string> kMaximumSizes = {"4096", "2048", "1024", "512", "256", "128", "64"};
const std::vector<std::string> kNormalMapFileTypes = {"Default",    "BMP",        "DDS (DXT)", "DDS (RGBA)", "DDS (3Dc)",
                                                      "DDS (DXT5n)", "GNF (PS4)", "GTF (PS3)", "GTX (WiiU)", "GXT (Vita)",
                                                      "JPG",        "PNG",        "TGA",       "TIF"};

// Puts "Default" at index 0, which moves every type up by one: TGA is 9 in kFileTypes but 10 here.
std::vector<std::string> WithDefaultFirst(const std::vector<std::string>& types)
{
    std::vector<std::string> names = {"Default"};
    names.insert(names.end(), types.begin(), types.end());
    return names;
}
} // namespace

CSettingsTextures::CSettingsTextures()
{
    SetName(kTypeName);
    CreateNumberedProperties(kProperties, PROPERTY_COUNT, true);
    // No values are passed, so choice i stores i, and each property is clamped to the indices of
    // its own list, for example 0 to 10 here.
    AttachOptions(DEFAULT_FILE_TYPE, kFileTypes);
    for (int nGroup : {COPIED_FILE_TYPE, ATLAS_FILE_TYPE})
        AttachOptions(static_cast<size_t>(nGroup), WithDefaultFirst(kFileTypes));
    for (int nGroup : {COPIED_SIZE_SCALAR, ATLAS_SIZE_SCALAR})
        AttachOptions(static_cast<size_t>(nGroup), kSizeScalars);
    for (int nGroup : {COPIED_MAXIMUM_SIZE, ATLAS_MAXIMUM_SIZE})
        AttachOptions(static_cast<size_t>(nGroup), kMaximumSizes);
    AttachOptions(NORMAL_MAP_FILE_TYPE, kNormalMapFileTypes);
    ResetToDefaults();
    // Greys the properties in the property bar only; ReadProperty does not look at the enabled
    // state, so a settings file can still change them.
    SetAllEditable(false);
}

CSettingsTextures::~CSettingsTextures() = default;

const char* CSettingsTextures::GetTypeName() const
{
    return kTypeName;
}

void CSettingsTextures::ResetToDefaults()
{
    auto setInt = [this](int nNumber, int nValue) {
        if (ZelProperty* pProperty = GetPropertyByNumber(static_cast<size_t>(nNumber)))
            pProperty->SetInt(nValue);
    };
    auto setBool = [this](int nNumber, bool bValue) {
        if (ZelProperty* pProperty = GetPropertyByNumber(static_cast<size_t>(nNumber)))
            pProperty->SetBool(bValue);
    };
    auto setString = [this](int nNumber, const char* pValue) {
        if (ZelProperty* pProperty = GetPropertyByNumber(static_cast<size_t>(nNumber)))
            pProperty->SetString(pValue);
    };
    setInt(DEFAULT_FILE_TYPE, kDefaultFileTypeTga);
    setBool(DEFAULT_BOOST_MIPMAP_ALPHA, true);
    // Index 0 is the first choice of each list: "Default" for the three file types, 100% for the
    // scalars and 4096 for the maximum sizes.
    for (int nNumber : {COPIED_FILE_TYPE, COPIED_SIZE_SCALAR, COPIED_MAXIMUM_SIZE, ATLAS_FILE_TYPE, ATLAS_SIZE_SCALAR,
                        ATLAS_MAXIMUM_SIZE, NORMAL_MAP_FILE_TYPE})
        setInt(nNumber, 0);
    setString(ATLAS_SUFFIX_DIFFUSE, "");
    setString(ATLAS_SUFFIX_NORMAL, "_Normal");
    setString(ATLAS_SUFFIX_SPECULAR, "_Specular");
    setBool(NORMAL_MAP_INVERT_GREEN, true);
}

std::string CSettingsTextures::GetFileExtension(int nRole, bool bAtlasPage) const
{
    (void)nRole;
    (void)bAtlasPage;
    return "tga";
}

bool CSettingsTextures::IsNormalMapDxt5n() const
{
    return GetFileExtension(kRoleNormalMap, true) == "ddsn";
}

// Changes both sides in place and returns whether either step did so. The scalar goes first, then
// the maximum: 8192 x 4096 at 50% becomes 4096 x 2048, and maximum index 2 (1024) halves that
// twice to 1024 x 512.
bool CSettingsTextures::ApplySizeLimits(float& fWidth, float& fHeight, bool bCopied) const
{
    const ZelProperty* pScalar = GetPropertyByNumber(bCopied ? COPIED_SIZE_SCALAR : ATLAS_SIZE_SCALAR);
    const ZelProperty* pMaximum = GetPropertyByNumber(bCopied ? COPIED_MAXIMUM_SIZE : ATLAS_MAXIMUM_SIZE);
    bool bChanged = false;
    const int nScalar = pScalar != nullptr ? pScalar->GetInt() : 0;
    // Index 0, or a missing property, leaves the size at 100%.
    if (nScalar == kSizeScalarHalf || nScalar == kSizeScalarQuarter)
    {
        const float fFactor = nScalar == kSizeScalarHalf ? 0.5f : 0.25f;
        fWidth *= fFactor;
        fHeight *= fFactor;
        bChanged = true;
    }
    // The choices stop at 6 (64 pixels); the option clamp keeps the shift in range.
    int nMaximum = pMaximum != nullptr ? pMaximum->GetInt() : 0;
    nMaximum = nMaximum < 0 ? 0 : (nMaximum > kSmallestMaximum ? kSmallestMaximum : nMaximum);
    // Index 0 gives 4096, index 3 gives 4096 / 8 = 512.
    const float fLimit = kLargestSize / static_cast<float>(1 << nMaximum);
    // An infinite side would never come under the limit.
    while (std::isfinite(fWidth) && std::isfinite(fHeight) && (fWidth > fHeight ? fWidth : fHeight) > fLimit)
    {
        // Halving both sides together keeps the aspect ratio, but the result can land well below
        // the limit: a longer side of 3000 with a limit of 1024 goes to 1500 and then 750.
        fWidth *= 0.5f;
        fHeight *= 0.5f;
        bChanged = true;
    }
    return bChanged;
}
