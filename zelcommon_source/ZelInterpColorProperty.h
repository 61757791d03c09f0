#pragma once

#include "ZelProperty.h"

#include <memory>
#include <string>
#include <vector>

class ZelPropertyContainer;
struct ZelInterpColorPropertyDef;

// A colour property that brings along three companion properties in its
// container, so that editors and files can treat it as a colour range:
// "<name>:High color" (opaque white), "<name>:Low color" (opaque black) and
// "<name>:Interpolation" (Real, 1.0). It keeps its own Color value as well.
// Made by ZelPropertyContainer::CreateProperty for the creation code 10.
//
// The companions belong to the container, which deletes them together with
// this property.
class ZelInterpColorProperty : public ZelProperty
{
public:
    static const char* const kHighSuffix;          // ":High color"
    static const char* const kLowSuffix;           // ":Low color"
    static const char* const kInterpolationSuffix; // ":Interpolation"

    // Declared type Color, value opaque white, compound; the companions are
    // created in the container (high, low, interpolation) and start unchanged.
    ZelInterpColorProperty(const char* pName, ZelPropertyContainer* pContainer, bool bPersistent);
    // The companions are left to the container.
    ~ZelInterpColorProperty() override;

    // Renames this property and its companions, all or none: false (nothing
    // renamed) when any of the four names is taken by another property.
    bool SetName(const char* pName) override;
    // The interpolation amount, not a colour.
    double GetFloat() const override;
    // True when this property or any companion was edited.
    bool IsChanged() const override;
    void GetCompanionProperties(std::vector<ZelProperty*>& companions) const override;

    ZelProperty* GetHighColorProperty() const;
    ZelProperty* GetLowColorProperty() const;
    ZelProperty* GetInterpolationProperty() const;

private:
    std::unique_ptr<ZelInterpColorPropertyDef> m_pDef;
};
