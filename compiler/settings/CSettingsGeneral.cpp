/*
 * Builds the numbered properties of the General settings, sets their defaults and ties one step's
 * availability to another. The constructor creates the properties in table order, limits the two
 * scalars and then resets everything. After that, properties are reached by number with a null
 * test, because a property the container refuses leaves a null slot.
 */
#include "settings/CSettingsGeneral.h"

#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "ZelSysApp.h"

#include <cfloat>

namespace
{
const char* const kTypeName = "General";

// Row i becomes property number i, so the rows must stay in the order of EProperty.
const CSettingsObject::SPropertyDef kProperties[CSettingsGeneral::PROPERTY_COUNT] = {
    {"General:Output directory", ZEL_TYPE_FOLDER},
    {"General:Size scalar", ZEL_TYPE_REAL},
    {"General:LOD distance scalar", ZEL_TYPE_REAL},
    {"Memory:Unload hidden data", ZEL_TYPE_BOOLEAN},
    {"Steps:Clear output", ZEL_TYPE_BOOLEAN},
    {"Steps:Copy textures", ZEL_TYPE_BOOLEAN},
    {"Steps:Make atlases", ZEL_TYPE_BOOLEAN},
    {"Steps:Render billboards", ZEL_TYPE_BOOLEAN},
    {"Steps:Export trees", ZEL_TYPE_BOOLEAN},
};

// The steps are chosen per run and never saved.
bool IsSaved(int nNumber)
{
    // The cut goes by number: 0 to 4 are persistent, which includes Clear output, and 5 to 8 are
    // not. A property inserted into the enum before CLEAR_OUTPUT is therefore saved as well.
    return nNumber <= CSettingsGeneral::CLEAR_OUTPUT;
}
} // namespace

CSettingsGeneral::CSettingsGeneral()
{
    SetName(kTypeName);
    for (int i = 0; i < PROPERTY_COUNT; ++i)
        CreateNumberedProperty(kProperties[i].m_pName, kProperties[i].m_uiType, IsSaved(i));
    for (int nScalar : {SIZE_SCALAR, LOD_DISTANCE_SCALAR})
    {
        // The lower bound of 0 keeps out negative scalars, including those read from a file, since
        // reading uses the same setters.
        if (ZelProperty* pProperty = GetPropertyByNumber(static_cast<size_t>(nScalar)))
            pProperty->SetClamp(0.0f, FLT_MAX);
    }
    ResetToDefaults();
}

CSettingsGeneral::~CSettingsGeneral() = default;

const char* CSettingsGeneral::GetTypeName() const
{
    return kTypeName;
}

void CSettingsGeneral::ResetToDefaults()
{
    auto property = [this](int nNumber) { return GetPropertyByNumber(static_cast<size_t>(nNumber)); };
    if (ZelProperty* pProperty = property(OUTPUT_DIRECTORY))
        pProperty->SetString(std::string());
    for (int nScalar : {SIZE_SCALAR, LOD_DISTANCE_SCALAR})
    {
        if (ZelProperty* pProperty = property(nScalar))
            pProperty->SetFloat(1.0);
    }
    if (ZelProperty* pProperty = property(UNLOAD_HIDDEN_DATA))
        pProperty->SetBool(false);
    for (int nStep : {CLEAR_OUTPUT, COPY_TEXTURES, MAKE_ATLASES, RENDER_BILLBOARDS, EXPORT_TREES})
    {
        if (ZelProperty* pProperty = property(nStep))
            pProperty->SetBool(true);
    }
}

void CSettingsGeneral::UpdateFromProperties()
{
    ZelProperty* pMakeAtlases = GetPropertyByNumber(MAKE_ATLASES);
    ZelProperty* pRenderBillboards = GetPropertyByNumber(RENDER_BILLBOARDS);
    // Changes only whether the billboard step can be edited; its stored value is not written here.
    if (pMakeAtlases != nullptr && pRenderBillboards != nullptr)
        pRenderBillboards->SetEnabled(pMakeAtlases->GetBool());
    CSettingsObject::UpdateFromProperties();
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RefreshPropertyBar(false, false);
}
