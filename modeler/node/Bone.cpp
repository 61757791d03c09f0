/*
 * Keeps the skeleton's bones: links them into a tree, derives mass, depth and descendant counts by
 * recursion, and stores a flat list of them as XML. The recursive passes follow the child
 * pointers, while the XML carries only ids, so reading a list restores ParentID but no child
 * links. The derived values are written as they stand, so the passes must run before writing. Each
 * writer and reader leaves the XML cursor where it found it.
 */
#include "node/Bone.h"

#include "ZelMasterXMLInterface.h"
#include "HostConsole.h"

#include <climits>

// Refuses null and the bone itself, because the recursive passes dereference each entry and need a
// tree without loops. A bone attached twice is counted twice.
void Bone::AddChild(Bone* pChild)
{
    if (pChild != nullptr && pChild != this)
        m_vChildren.push_back(pChild);
}

float Bone::ComputeMassWithChildren()
{
    // The sum starts from the bone's own mass, so a leaf stores just that. Mass 2 with leaf
    // children of 1 and 0.5 gives 3.5.
    float fMass = m_fMass;
    for (Bone* pChild : m_vChildren)
        fMass += pChild->ComputeMassWithChildren();
    m_fMassWithChildren = fMass;
    return m_fMassWithChildren;
}

void Bone::ComputeDepth(int nDepth)
{
    m_nDepth = nDepth;
    for (Bone* pChild : m_vChildren)
        pChild->ComputeDepth(nDepth + 1);
}

// Stores the count without this bone but returns it with this bone, which lets the parent simply
// add up the results. In a chain of three, the last stores 0 and returns 1, the middle stores 1
// and returns 2, the first stores 2 and returns 3.
int Bone::CountDescendants()
{
    int nCount = 0;
    for (Bone* pChild : m_vChildren)
        nCount += pChild->CountDescendants();
    m_nNumChildren = nCount;
    return m_nNumChildren + 1;
}

namespace
{
void WritePoint(ZelMasterXMLInterface& xml, const char* pName, const ZelVector3& v)
{
    xml.AddChild(pName);
    xml.WriteFloat("X", v.x);
    xml.WriteFloat("Y", v.y);
    xml.WriteFloat("Z", v.z);
    xml.ToParent();
}

ZelVector3 ReadPoint(ZelMasterXMLInterface& xml, const char* pName)
{
    ZelVector3 v;
    // The cursor moves only when the child exists, so ToParent belongs inside the branch. A
    // missing point comes back as a default ZelVector3.
    if (xml.ToChild(pName))
    {
        v.x = xml.ReadFloat("X", 0.0f);
        v.y = xml.ReadFloat("Y", 0.0f);
        v.z = xml.ReadFloat("Z", 0.0f);
        xml.ToParent();
    }
    return v;
}
} // namespace

void Bone::WriteXml(ZelMasterXMLInterface& xml) const
{
    xml.AddChild("Bone");
    xml.WriteAttributeInt("ID", m_nID);
    xml.WriteInt("ParentID", m_nParentID);
    xml.WriteFloat("Radius", m_fRadius);
    xml.WriteFloat("Mass", m_fMass);
    xml.WriteFloat("MassWithChildren", m_fMassWithChildren);
    xml.WriteInt("Depth", m_nDepth);
    xml.WriteInt("NumChildren", m_nNumChildren);
    xml.WriteBool("Breakable", m_bBreakable);
    WritePoint(xml, "Start", m_vStart);
    WritePoint(xml, "End", m_vEnd);
    xml.ToParent();
}

bool Bone::ReadXml(ZelMasterXMLInterface& xml)
{
    if (xml.GetCurrentName() != "Bone")
        return false;
    m_nID = xml.ReadAttributeInt("ID", 0);
    m_nParentID = xml.ReadInt("ParentID", 0);
    m_fRadius = xml.ReadFloat("Radius", 0.0f);
    m_fMass = xml.ReadFloat("Mass", 0.0f);
    m_fMassWithChildren = xml.ReadFloat("MassWithChildren", 0.0f);
    m_nDepth = xml.ReadInt("Depth", 0);
    m_nNumChildren = xml.ReadInt("NumChildren", 0);
    m_bBreakable = xml.ReadBool("Breakable", false);
    m_vStart = ReadPoint(xml, "Start");
    m_vEnd = ReadPoint(xml, "End");
    return true;
}

void Bone::WriteBonesXml(ZelMasterXMLInterface& xml, const std::vector<Bone>& vBones)
{
    xml.AddChild("Bones");
    // Clamped once so that the announced count and the number of elements written agree.
    const int nCount = vBones.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(vBones.size());
    xml.WriteAttributeInt("Count", nCount);
    for (int i = 0; i < nCount; ++i)
        vBones[static_cast<std::size_t>(i)].WriteXml(xml);
    xml.ToParent();
}

bool Bone::ReadBonesXml(HostConsole& console, ZelMasterXMLInterface& xml, std::vector<Bone>& vBones)
{
    if (!xml.ToChild("Bones"))
    {
        ZelPrintf(&console, "<error> The bone list is missing.\n");
        return false;
    }
    // The count is only checked against the elements, never used to size
    // anything.
    const int nCount = xml.ReadAttributeInt("Count", -1);
    long long nRead = 0;
    if (xml.ToFirstChild())
    {
        do
        {
            // A fresh bone per element starts with an empty child list, which ReadXml does not
            // touch. Elements of another name are skipped and not counted.
            Bone bone;
            if (bone.ReadXml(xml))
            {
                vBones.push_back(bone);
                ++nRead;
            }
        } while (xml.ToNextSibling());
        xml.ToParent();
    }
    // Leaves "Bones" before the count is judged, so the error returns below also restore the
    // cursor.
    xml.ToParent();

    if (nCount < 0)
    {
        ZelPrintf(&console, "<error> The bone list has no valid count; %lld bones were read.\n", nRead);
        return false;
    }
    if (nRead != nCount)
    {
        ZelPrintf(&console, "<error> The bone list announces %d bones but holds %lld.\n", nCount, nRead);
        return false;
    }
    return true;
}
