#pragma once

#include "ZelBase.h"
#include "ZelGuid.h"
#include "ZelVariant.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

class ZelTexture;

// A ZelBase with what every selectable, showable object has: a GUID issued
// by the application at construction, a selected bit (initially clear), a
// visible bit (initially set) and two helpers that post error and warning
// blocks to the console prefixed with the object's name.
class ZelSandboxIcon : public ZelBase
{
public:
    ZelSandboxIcon();
    ~ZelSandboxIcon() override;

    // Display objects answer 4, input objects 2, display systems 5.
    virtual int GetObjectKind() const = 0;
    // Scene objects load their icons and meshes here once GL is ready.
    virtual void LoadDisplayResources() {}
    virtual void FreeDisplayResources() {}
    // The object's icon; null here.
    virtual ZelTexture* GetIconTexture() const { return nullptr; }
    // "" here; ZelPlugin answers its type name.
    virtual std::string GetTypeNameString() const { return std::string(); }
    // RGBA the object reports for itself; a shared (1, 1, 1, 1) here.
    virtual const float* GetColor() const;
    // The empty rectangle (FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX).
    virtual void GetEmptyBounds2D(float afBounds[4]) const;
    virtual void SetSelected(bool bSelected);
    virtual bool IsVisible() const;
    virtual void SetVisible(bool bVisible);
    // Named text commands with typed arguments; false and no effect here.
    virtual bool ExecuteCommand(const std::string& strCommand, const std::vector<ZelVariant>& args);
    // The commands the object accepts; a shared empty list here.
    virtual const std::vector<std::string>& GetCommandList() const;

    bool IsSelected() const { return (m_uiState & kStateSelected) != 0; }
    void ToggleSelected() { SetSelected(!IsSelected()); }

    // One console block: "<error>" (or "<warning>"), the name, then with a
    // non-empty format " - " and the formatted text, a newline when the text
    // does not end in one, and "<flush>". The block is passed on unchanged, so
    // a '%' in a name or message is not interpreted twice.
    void PrintError(const char* pFormat = nullptr, ...) const __attribute__((format(printf, 2, 3)));
    void PrintWarning(const char* pFormat = nullptr, ...) const __attribute__((format(printf, 2, 3)));

    // The identity of scene objects in model files and undo records; undo
    // restores it.
    ZelGuid m_guid;

protected:
    static const uint8_t kStateSelected = 0x01;
    static const uint8_t kStateVisible = 0x02;

    uint8_t m_uiState = kStateVisible;

private:
    void PrintBlock(const char* pTag, const char* pFormat, va_list args) const;
};
