#pragma once

#include "generation/ForceGroup.h"
#include "node/ModelerTexts.h"

#include <string>
#include <vector>

class CForceObject;
class CGenerator;
class CNode;
class ZelProperty;

// A generator's force groups: one curve property per force object of the
// model, kept in step with the model's force list and passed on to the
// generator's nodes. The generator makes one and hands it out
// (CGenerator::GetForceGroups).
//
// Threads: the GUI thread; the compute reads the groups.
class GeneratorForceGroups
{
public:
    explicit GeneratorForceGroups(CGenerator& generator);
    GeneratorForceGroups(const GeneratorForceGroups&) = delete;
    GeneratorForceGroups& operator=(const GeneratorForceGroups&) = delete;

    // Keeps one group per force of the list, matched by position and
    // identifier; the list is emptied on return.
    void SyncForceGroups(std::vector<CForceObject*>& forces);
    void OnForceChanged(CForceObject* pForce);
    void BindForcesToNode(CNode* pNode);
    void ApplyAllowForces();
    void MarkForcesUsed();
    void SelectForceByName(const std::string& strName);
    const std::vector<ForceGroup>& GetGroups() const { return m_vForceGroups; }
    // A curve named by the force prefix ("Forces:Allow forces" is none).
    bool IsForceGroupProperty(const ZelProperty* pProperty) const;
    // A selected force acts on the generator through an enabled group.
    bool IsAffectedBySelectedForce() const;

private:
    CGenerator& m_generator;
    std::string m_strForcePrefix = ModelerTexts::kForceGroupPrefix;
    std::vector<ForceGroup> m_vForceGroups;
};
