#pragma once

// What drawing leaves in an asset library: the material and colour-set pair
// the last binding recorded, the pair a pick committed (or a drop's pick
// pass found), and the switches of picking draws and capture shots.
class AssetDrawState
{
public:
    // Every binding records its two ids as the current pair.
    void RecordBound(int nColorSetId, int nMaterialId)
    {
        m_nBoundColorSetId = nColorSetId;
        m_nBoundMaterialId = nMaterialId;
    }
    // The pair the last binding recorded: material 0 and colour set -1 at first.
    int GetBoundMaterialId() const { return m_nBoundMaterialId; }
    int GetBoundColorSetId() const { return m_nBoundColorSetId; }
    // The recorded pair becomes the picked one: nodes and forces call it
    // after drawing when the pick test finds them under the pointer.
    void CommitBoundMaterial()
    {
        m_nPickedMaterialId = m_nBoundMaterialId;
        m_nPickedMaterialSlot = m_nBoundColorSetId;
    }

    // The pick pass at a drop point records what it hit; drops read it back.
    void SetPickedMaterial(int nMaterialId, int nSlot)
    {
        m_nPickedMaterialId = nMaterialId;
        m_nPickedMaterialSlot = nSlot;
    }
    int GetPickedMaterialId() const { return m_nPickedMaterialId; }
    int GetPickedMaterialSlot() const { return m_nPickedMaterialSlot; }

    // Set by the view for the duration of a picking draw.
    void SetRecordingPick(bool bOn) { m_bRecordingPick = bOn; }
    bool IsRecordingPick() const { return m_bRecordingPick; }
    // Set by the shot renderer: the specular shot draws lit surfaces black
    // under a fixed specular, the back-light shot transmission only (the
    // depth range follows it).
    void SetCaptureFlags(bool bSpecular, bool bBackLight)
    {
        m_bCaptureSpecular = bSpecular;
        m_bCaptureBackLight = bBackLight;
    }
    bool IsCapturingSpecular() const { return m_bCaptureSpecular; }
    bool IsCapturingBackLight() const { return m_bCaptureBackLight; }

private:
    int m_nBoundMaterialId = 0;
    int m_nBoundColorSetId = -1;
    int m_nPickedMaterialId = 0;
    int m_nPickedMaterialSlot = -1;
    bool m_bRecordingPick = false;
    bool m_bCaptureSpecular = false;
    bool m_bCaptureBackLight = false;
};
