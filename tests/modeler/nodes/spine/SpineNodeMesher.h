/*
 * Gathers settings, parent surface and input from a node in the order they depend on each other,
 * and sets a mesher on the node's own level records, so a stage run by hand changes the node.
 */
#pragma once

#include "meshing/spine/SpineMeshInput.h"
#include "meshing/spine/SpineMeshOutput.h"
#include "meshing/spine/SpineMeshSettings.h"
#include "meshing/spine/SpineMesher.h"
#include "nodes/spine/ParentWeldSurface.h"
#include "nodes/spine/SpineMeshInputReader.h"
#include "nodes/spine/SpineMeshSettingsReader.h"
#include "nodes/spine/SpineNode.h"

#include <optional>

// A mesher over a node's level records with the settings and input the
// node's compute gathers, for tests that run one stage again by hand.
struct SpineNodeMesher
{
    explicit SpineNodeMesher(CSpineNode& node)
        : SpineNodeMesher(node, ReadSpineMeshSettings(node))
    {
    }
    SpineNodeMesher(CSpineNode& node, const SpineMeshSettings& settings)
        : m_settings(settings)
        , m_surface(Surface(node))
        , m_input(ReadSpineMeshInput(node, m_settings, m_surface ? &*m_surface : nullptr))
        , m_mesher(m_settings, m_input, node.m_mesh.m_vLods, m_output)
    {
    }
    // The input is built with a pointer into m_surface, which a copy would still aim at the old
    // object.
    SpineNodeMesher(const SpineNodeMesher&) = delete;
    SpineNodeMesher& operator=(const SpineNodeMesher&) = delete;

    static std::optional<ParentWeldSurface> Surface(CSpineNode& node)
    {
        std::optional<ParentWeldSurface> surface;
        // Without a parent the surface stays empty and the input gets null.
        if (CNode* pParent = node.GetParentNode())
            surface.emplace(*pParent, node.m_uiSeedId, node.m_shape.m_pWeld.get());
        return surface;
    }

    // Members are initialised in this order, and each later one uses those above it.
    const SpineMeshSettings m_settings;
    std::optional<ParentWeldSurface> m_surface;
    const SpineMeshInput m_input;
    SpineMeshOutput m_output;
    SpineMesher m_mesher;
};
