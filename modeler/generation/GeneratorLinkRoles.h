#pragma once

class ZelMasterXMLInterface;

// A generator's roles in the graph's hand-drawn links and its link history:
// whether it is a hand-drawn target, whether it is locked as a hand-drawn
// source, and whether it was ever linked. Kept in model files and undo
// records; pasted generators and templates keep the roles they were made
// with. The generator holds one (CGenerator::GetLinkRoles).
//
// Threads: the GUI thread.
class GeneratorLinkRoles
{
public:
    bool IsHandDrawnTarget() const { return m_bHandDrawnTarget; }
    void SetHandDrawnTarget(bool bTarget) { m_bHandDrawnTarget = bTarget; }
    bool IsHandDrawnSource() const { return m_bHandDrawnSource; }
    // The lock of a hand-drawn source (the generation editor's lock command).
    void SetHandDrawnSource(bool bSource) { m_bHandDrawnSource = bSource; }
    bool HasEverBeenLinked() const { return m_bEverBeenLinked; }
    void SetEverBeenLinked(bool bLinked) { m_bEverBeenLinked = bLinked; }

    // Target, source and linked, in this order, in the generator's record.
    void WriteXml(ZelMasterXMLInterface& xml) const;
    void ReadXml(ZelMasterXMLInterface& xml);

private:
    bool m_bHandDrawnTarget = false;
    bool m_bHandDrawnSource = true;
    bool m_bEverBeenLinked = false;
};
