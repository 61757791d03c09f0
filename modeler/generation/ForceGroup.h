#pragma once

#include "ZelGuid.h"

#include <string>

class CForceObject;
class CGenerator;
class CSplineProperty;

// A generator's link to one force object of the model: the curve property
// (prefix + the force's name) that says how strongly the force acts on the
// generator's nodes and whether it acts at all (its Enabled checkbox), and
// the force's identity as it was when the group was made. Group i belongs
// to force i of the model after every synchronisation.
struct ForceGroup
{
    CGenerator* m_pGenerator = nullptr;     // the owner
    CSplineProperty* m_pProperty = nullptr; // owned by the generator's container; null when the name was taken
    CForceObject* m_pForceObject = nullptr; // not owned
    ZelGuid m_aForceGuid{};
    std::string m_strForceName;             // the name the property name was last built from
    std::string m_strPrefix;

    // Binds the force: its pointer, identifier and current name.
    void SetForceObject(CForceObject* pForce);
    // Creates the curve on the generator: value 0.25 with variance, parent
    // curve constant 1, profile rising from 0 to 1, the Enabled checkbox
    // shown and ticked when the generator is selected (a group made while a
    // document is read or an undo applied keeps what it reads). A name the
    // generator already uses leaves the group without a curve.
    void AddProperties(CGenerator* pGenerator, const std::string& strPrefix, const std::string& strForceName);
    // When the force's name differs from the stored one: stores it, renames
    // the curve (the generator refuses a name in use) and answers true.
    bool HasNameChanged();
    void RemoveProperties();
    // The curve was edited since the generator last handled its properties.
    bool IsChanged() const;
    // The Enabled checkbox is ticked (a group without a curve counts as off).
    bool IsEnabled() const;
};
