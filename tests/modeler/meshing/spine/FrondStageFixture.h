#pragma once

#include "../../RecordingConsole.h"
#include "ZelBox.h"
#include "meshing/spine/FrondStrip.h"
#include "node/NodeSkin.h"

#include <string>
#include <vector>

// A flat frond strip one unit wide on a three-point spine up the z axis
// (z = 0, 1, 2, identity frames), three vertices across each row, every
// curve flat at 1: what the later frond stages start from.
class FrondStageFixture
{
public:
    FrondStageFixture()
    {
        for (size_t i = 0; i < m_spine.size(); ++i)
        {
            m_spine[i].m_vPosition = ZelVector3(0.0f, 0.0f, static_cast<float>(i));
            m_spine[i].m_mFrame.SetIdentity();
            m_spine[i].m_fDistance = static_cast<float>(i);
            m_spine[i].m_fPercent = 0.5f * static_cast<float>(i);
        }
        m_settings.m_nSegmentsStyle = 1;
        m_settings.m_fSegmentsMultiplier = 1.0f;
        m_settings.m_pConsole = &m_console;
        m_settings.m_fronds.m_nShapeSegments = 2;
        m_settings.m_fronds.m_fWidth = 1.0f;
        m_layout.m_nFrondStart = 0;
        m_layout.m_nFrondEnd = 2;
        m_layout.m_fFrondLength = 2.0f;
        m_layout.m_fFrondLength2 = 2.0f;
        m_layout.m_nFrondCount = 1;
        m_bounds.SetEmpty();
    }

    bool BuildStrip()
    {
        float fExtent = 0.0f;
        return FrondStrip::Build(m_settings, m_input, m_spine, m_layout, m_skin, m_bounds, fExtent);
    }
    ZelVector3 Position(uint32_t i) const { return ZelVector3::Load(m_skin.GetVertices()[i].m_afPosition); }
    ZelVector3 Normal(uint32_t i) const { return ZelVector3::Load(m_skin.GetVertices()[i].m_afNormal); }

    RecordingConsole m_console;
    SpineMeshSettings m_settings;
    FrondInput m_input;
    std::vector<SpineVertex> m_spine = std::vector<SpineVertex>(3);
    FrondLayout m_layout;
    NodeSkin m_skin;
    ZelBox m_bounds;
};
