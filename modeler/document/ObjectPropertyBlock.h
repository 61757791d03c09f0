#pragma once

#include <cstdint>
#include <functional>
#include <string>

class HostPaths;
class ZelMasterXMLInterface;
class ZelProperty;
class ZelPropertyContainer;

// The "Properties" element of an object element: one "SplineProperty" or
// "Property" child per saved property, written from and read back into the
// object's property container. File paths pass through the application's
// relative and absolute path conversion (unchanged without an application).
class ObjectPropertyBlock
{
public:
    // Answers true for a property that must not be written.
    using SkipRule = std::function<bool(ZelProperty*)>;

    // Adds "Properties" at the cursor (the object element) with every saved
    // property that is no action property and not skipped, in container
    // order; the cursor ends where it started. Template mode writes a
    // positive displacement source as -2.
    // File and folder paths are written relative to the document's folder
    // and read back against it (paths).
    static void Write(ZelPropertyContainer& object, ZelMasterXMLInterface& xml, HostPaths& paths, bool bTemplateMode,
                      const SkipRule& fnSkip);

    // Reads the "Properties" element below the cursor (the object element)
    // in two passes, so that properties the object makes when brought up to
    // date after the first pass are read in the second. bIntoTarget keeps
    // the object's own seeds and generation settings. The cursor ends where
    // it started.
    static void Read(ZelPropertyContainer& object, ZelMasterXMLInterface& xml, HostPaths& paths, bool bIntoTarget);
    // Answers whether the asset library holds a material id.
    using MaterialCheck = std::function<bool(int)>;
    // As above; an Integer property whose name contains ":Material" and
    // whose id the check does not know reads as 0 ("None").
    static void Read(ZelPropertyContainer& object, ZelMasterXMLInterface& xml, HostPaths& paths, bool bIntoTarget,
                     const MaterialCheck& fnHasMaterial);

    // A packed colour from hexadecimal text: each character shifts the value
    // up by four bits (wrapping at 32 bits) and adds its digit; a character
    // that is no hexadecimal digit adds nothing.
    static uint32_t ParseColorText(const std::string& strText);
    // The packed colour as lower-case hexadecimal without leading zeros.
    static std::string FormatColorText(uint32_t uiColor);
};
