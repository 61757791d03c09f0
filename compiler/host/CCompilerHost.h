#pragma once

#include <cstdint>
#include <string>

class CSettingsAtlas;
class CSettingsCompile;
class CSettingsTextures;

// The services of the Compiler application that the settings objects and
// the tree pipeline call directly, beside the application interface
// ZelSysApp. The application services and the window implement them, tests
// replace them.
//
// At most one host is registered at a time: a host registers itself when it
// is built and none is registered, and unregisters when destroyed. Callers
// reach it through Current(), which falls back to a host that does nothing
// (before the application exists), so no caller tests for null. Everything here is meant for the GUI thread.
class CCompilerHost
{
public:
    CCompilerHost();
    virtual ~CCompilerHost();

    CCompilerHost(const CCompilerHost&) = delete;
    CCompilerHost& operator=(const CCompilerHost&) = delete;

    // The registered host, or the do-nothing host when none is registered.
    static CCompilerHost& Current();
    bool IsRegistered() const { return &Current() == this; }

    // The effect-LOD and wind-LOD dialogs for the selected trees.
    virtual void EditEffectLod() = 0;
    virtual void EditWindLod() = 0;
    // Unloads every loaded texture of that file (tree materials and atlas
    // textures) and marks every atlas for repacking and re-rendering.
    virtual void InvalidateTexture(const std::string& strFileName) = 0;
    // Whether the atlas may pack its billboards into extra space now (the
    // main window defers it while the user drags a control).
    virtual bool UseExtraSpaceNow(CSettingsAtlas* pAtlas) = 0;
    // A GL texture to delete later, with the atlas view's context current.
    virtual void QueueTextureDeletion(uint32_t uiTextureName) = 0;
    // The "LOD Warning" box: the tree's LOD count changed and its effect-LOD
    // and wind-LOD choices went back to the defaults. No box in batch mode.
    virtual void ShowLodWarning(const std::string& strTreeName) = 0;
    // The "Skip image creation" check box of the main window.
    virtual bool IsImageCreationSkipped() = 0;
    // The atlas pane shows the view's zoom percentage anew.
    virtual void UpdateZoomText() = 0;
    // The modal compile summary of the atlas's trees and textures.
    virtual void ShowAtlasSummary(CSettingsAtlas* pAtlas) = 0;
    // The compile settings of the open settings document, or none.
    virtual const CSettingsCompile* GetCompileSettings() = 0;
    // The texture settings of the open settings document, or none.
    virtual const CSettingsTextures* GetTextureSettings() = 0;
    // An information box with an OK button over the active window. No box in
    // batch mode.
    virtual void ShowInformation(const std::string& strTitle, const std::string& strText) = 0;
    // The folder of the model file being loaded (ending with its separator),
    // against which the application resolves relative paths until the load
    // sets it back to an empty text.
    virtual void SetModelFolder(const std::string& strFolder) = 0;

protected:
    struct Unregistered
    {
    };
    // The fallback host, never registered.
    explicit CCompilerHost(Unregistered);
};
