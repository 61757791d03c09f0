#pragma once

#include "atlas/CAtlasGlContext.h"

#include <memory>
#include <string>

class CCompileState;
class CSettingsAtlas;
class CSettingsDocument;
class CSettingsTree;

// The GL side of a compile: the render context every off-screen render of
// the compile uses, and the image producers that render in it. The compile
// driver stays free of GL; the GL library implements it.
class CCompileRenderer : public CAtlasGlContext
{
public:
    // False when no GL context could be had; GetError says why.
    virtual bool IsValid() const = 0;
    virtual std::string GetError() const = 0;
    // Loads the fragment programs on the context; false when the driver
    // offers no fragment programs.
    virtual bool LoadFragmentPrograms() = 0;
    // CreateAtlasLayers in the context.
    virtual void CreateAtlasLayers(CSettingsAtlas& atlas, CSettingsDocument& document,
                                   const std::string& strAtlasFolder) = 0;
    // CopyTreeTextures in the context.
    virtual void CopyTextures(CSettingsTree& tree, CSettingsDocument& document, const std::string& strAtlasFolder) = 0;
};

// A renderer on a new hidden context (GL library); its steps report progress
// to the state and stop on its cancel flag.
std::unique_ptr<CCompileRenderer> CreateCompileRenderer(CCompileState& state);
