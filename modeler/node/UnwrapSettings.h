#pragma once

#include "node/ModelerTexts.h"

#include <string>

// Settings of the texture-coordinate unwrapping for lightmaps. One record
// serves the whole process: every open model shares it, and loading a model
// changes it for all of them.
//
// The six gathering modes tell the lightmap gathering how the pieces of one
// kind of geometry enter the layout: 0 not at all, 1 one shared entry, 2 one
// entry per object and index.
struct UnwrapSettings
{
    std::string m_strSuffix = ModelerTexts::kUnwrapSuffix;
    int m_nTextureSize = 2048;
    float m_fFavor = 0.6f;
    float m_fMargin = 0.05f;
    bool m_bUseDetail = true;
    bool m_bUseBranchBlending = true;
    bool m_bUseAO = true;
    int m_nBranchMode = 2;
    int m_nFrondMode = 1;
    int m_nCapMode = 2;
    int m_nFacingLeafMode = 1;
    int m_nNonFacingLeafMode = 1;
    int m_nMeshMode = 1;
    int m_nAlgorithm = 0;
};

// The process's record. GUI thread only.
UnwrapSettings& GetUnwrapSettings();
