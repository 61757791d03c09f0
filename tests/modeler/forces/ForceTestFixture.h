#pragma once

#include "../model/ModelTestFixture.h"
#include "../TestSkins.h"

#include "ZelMatrix3.h"
#include "ZelProperty.h"
#include "forces/CForceObject.h"

#include <string>

// A model with its host and helpers that make forces as the object manager
// does and set their properties by path.
class ForceTest : public ModelTest
{
protected:
    CForceObject* NewForce(const char* pName = "Force")
    {
        auto* pForce = new CForceObject(&m_model.GetForceModel());
        m_model.GetForceRegistry().AddForce(pForce, pName);
        return pForce;
    }

    static ZelProperty* Prop(CForceObject* pForce, const char* pPath)
    {
        ZelProperty* pProperty = pForce->FindProperty(pPath);
        EXPECT_NE(pProperty, nullptr) << pPath;
        return pProperty;
    }

    static ZelMatrix3 Identity()
    {
        ZelMatrix3 m;
        m.SetIdentity();
        return m;
    }

    // A frame whose growth direction (row 2) is g; rows 0 and 1 are not read
    // by the kinds that take only the growth direction.
    static ZelMatrix3 GrowingAlong(const ZelVector3& g)
    {
        ZelMatrix3 m = Identity();
        g.Store(m.m_af + 6);
        return m;
    }

    // Evaluates the force as a growing node does, through the node-side
    // interface, with node strength w at P growing along g, from a node based
    // at the origin with identity start frame whose initial direction is +Z.
    // The direction before the start orientation is +Y, so a kind that read
    // it in place of the initial direction would show.
    static ZelVector3 Apply(const CForceObject* pForce, float w, const ZelVector3& p, const ZelVector3& g)
    {
        const CNodeForce& force = *pForce;
        ZelVector3 out(99.0f, 99.0f, 99.0f);
        force.ApplyForce(w, ZelVector3(), Identity(), p, GrowingAlong(g), ZelVector3(0.0f, 0.0f, 1.0f),
                         ZelVector3(0.0f, 1.0f, 0.0f), out);
        return out;
    }
};

#define EXPECT_VEC_NEAR(actual, ex, ey, ez)                                                                              \
    do                                                                                                                   \
    {                                                                                                                    \
        const ZelVector3 vActual_ = (actual);                                                                            \
        EXPECT_NEAR(vActual_.x, (ex), 1e-5f);                                                                            \
        EXPECT_NEAR(vActual_.y, (ey), 1e-5f);                                                                            \
        EXPECT_NEAR(vActual_.z, (ez), 1e-5f);                                                                            \
    } while (0)
