#pragma once

#include <cstdint>

// The tree window's own entries in the model file's "Window" element beside
// the view: the degradation states and extras a window restores when it
// opens the file, and the values a new window starts with.
namespace WindowRestoreKeys
{
inline const char* const kLowDetail = "RestoreLowDetailNavState";
inline const char* const kInteractive = "RestoreInteractiveDegradationState";
inline const char* const kDegradation = "RestoreDegradationState";
inline const char* const kExtras = "RestoreExtras";

constexpr bool kNewLowDetail = true;
constexpr bool kNewInteractive = false;
constexpr bool kNewDegradation = false;
constexpr uint32_t kNewExtras = 32;
} // namespace WindowRestoreKeys
