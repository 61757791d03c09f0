#pragma once

#include "settings/CSettingsObject.h"

// One texture atlas of a settings document. So far it carries the three
// flags through which its trees and textures ask for a new layout: the
// texture page and the billboard page must be packed again, and the
// billboard images must be rendered again. A new atlas has all three set.
class CSettingsAtlas : public CSettingsObject
{
public:
    CSettingsAtlas();
    ~CSettingsAtlas() override;

    // "Atlas".
    const char* GetTypeName() const override;

    bool AreTexturesDirty() const { return m_bTexturesDirty; }
    void SetTexturesDirty(bool bDirty) { m_bTexturesDirty = bDirty; }
    bool AreBillboardsDirty() const { return m_bBillboardsDirty; }
    void SetBillboardsDirty(bool bDirty) { m_bBillboardsDirty = bDirty; }
    bool DoBillboardsNeedRender() const { return m_bBillboardsNeedRender; }
    void SetBillboardsNeedRender(bool bNeedRender) { m_bBillboardsNeedRender = bNeedRender; }

private:
    bool m_bTexturesDirty = true;
    bool m_bBillboardsDirty = true;
    bool m_bBillboardsNeedRender = true;
};
