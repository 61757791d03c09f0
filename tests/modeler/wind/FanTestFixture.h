#pragma once

#include "../model/ModelTestFixture.h"
#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelProperty.h"
#include "wind/CFan.h"
#include "wind/FanProperties.h"

#include <gtest/gtest.h>

#include <string>

// A model with its wind object; properties are reached by path.
class FanTest : public ModelTest
{
protected:
    CFan& Fan() { return *m_model.GetFan(); }
    ZelProperty* Prop(const std::string& strPath)
    {
        ZelProperty* pProperty = Fan().FindProperty(strPath.c_str());
        EXPECT_NE(pProperty, nullptr) << strPath;
        return pProperty;
    }
    CSplineProperty* Curve(const std::string& strPath) { return dynamic_cast<CSplineProperty*>(Prop(strPath)); }
    bool Bool(const std::string& strPath) { return Prop(strPath)->GetBool(); }
    int Int(const std::string& strPath) { return Prop(strPath)->GetInt(); }
    float Float(const std::string& strPath) { return static_cast<float>(Prop(strPath)->GetFloat()); }
    // Sets the style and lets the object react, as the next read would.
    void SetStyle(int nStyle)
    {
        Prop("Presets:Style")->SetInt(nStyle);
        Fan().UpdateProperties();
    }
    // The model draws without its shaders: wind shows but cannot be edited.
    void LoseShaderPreview() { m_model.GetBatches().SetShadersDirty(true); }
    void RegainShaderPreview() { m_model.GetBatches().SetShadersDirty(false); }
};
