#pragma once

#include "node/CNodeKind.h"
#include "node/NodeSkin.h"
#include "nodes/DegradationSettings.h"
#include "nodes/start/StartDrawing.h"
#include "nodes/start/StartHandDrawnEditing.h"
#include "nodes/start/StartNodePropertyRules.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NodeDrawBuffers;
class TreeSettingsModel;

// The node of the root "Tree" generator: every tree has exactly one, at the
// top of the generation graph, and its properties are the settings that hold
// for the whole tree (levels of detail, billboards, degradation, leaf and
// proxy collision, physics, lightmap, user data, file options, quad output,
// the ground disc and the randomize seed).
//
// The property template, its display order and the seed names are
// process-wide and built once; every per-node record array and every
// index-based reaction depends on the template indices (the k* constants).
class CStartNode : public CNodeKind<CStartNode>
{
public:
    // Template indices used by code outside the template itself.
    enum TemplateIndex
    {
        kShapeRadius = 0,
        kShapeSink = 1,
        kShapeRoll = 2,
        kLodCount = 3,
        kLodNear = 4,
        kLodFar = 5,
        kBillboardStart = 6,
        kBillboardEnd = 7,
        kLodEnabled = 10,
        kLeafCullTolerance = 11,
        kLeafCullButton = 12,
        kLeafSpreadButton = 13,
        kLeafRestoreCulledButton = 14,
        kLeafSpreadFactor = 15,
        kLeafCollisionAutomatic = 16,
        kLeafRestoreSpreadButton = 17,
        kLeafCollisionEnabled = 18,
        kEmbedGeometry = 46,
        kUserData1 = 54,
        kProxyCollisionAutomatic = 71,
        kProxyCullButton = 72,
        kProxyRestoreButton = 73,
        kProxyCollisionScale = 74,
        kBillboardAtlasSize = 82,
        kLeafCullViewBased = 83,
        kLeafCollisionTest = 84,
        kLightmapTargetResolution = 86,
        kLightmapDisplayMultiplier = 87,
        kLightmapWorldUnitsScale = 88,
        kRandomizeWithSeed = 89,
        kTemplateSize = 90
    };

    CStartNode();
    ~CStartNode() override;

    // --- ZelPlugin ---------------------------------------------------------------------------
    ZelGuid GetClassId() const override;
    // "Tree".
    const char* GetTypeName() const override;

    // --- the node kind -------------------------------------------------------------------------
    // "Tree".
    const char* GetKindName() const override;
    // The class identifier of the root generator.
    ZelGuid GetKindId() const override;
    const std::vector<std::string>& GetSeedNames() const override;
    const std::vector<PropertyTemplateRecord>& GetPropertyTemplate() const override;
    const std::vector<int32_t>& GetPropertyOrder() const override;
    // The node's seed record i (only "Random Seeds:Physics"); null outside.
    RandomStream* GetSeed(int nIndex) override;
    void BuildPropertyTemplate() override;
    // The property dispatch: the record takes the value, then the change
    // reaches the tree model (levels of detail, leaf collision, proxy culling,
    // degradation, quad output, randomize). An index outside the template is
    // ignored.
    void SetRecordValue(int nIndex, const ZelVariant& value, ZelBezierSpline* pCurve) override;
    void SetRecordFloat(int nIndex, float fValue, ZelBezierSpline* pCurve) override;
    // The generator's current "Shape:Radius": generation modes divide the
    // root's length by it.
    float GetLengthFactor(CNodeGenerator* pGenerator, const GeneratorProperties& properties) const override;
    // The generator's size scalar, sink and level-of-detail distances times the
    // factor (the radius stays), then the node base.
    void ScaleScene(float fFactor, const char* pUndoText) override;
    // Hands the bone pass to every child node.
    void FinishGeometry(int nLod, Bone* pRoot) override;
    // A ray against the ground plane at height -Sink; the hit's frame is the
    // world x, y and up axes.
    bool HitTestSurface(const ZelVector3& vOrigin, const ZelVector3& vDirection, float fLevelValue, NodeSkinVertex& hit,
                        NodeSkinVertexExtra& hitExtra, uint32_t uiSeedId, float fSize, PlacementContext* pContext,
                        int& nOut) override;
    // Where a drawn trunk starts on the disc (StartHandDrawnEditing.cpp).
    NodeHandDrawnEditing& GetHandDrawnEditing() override { return m_handDrawnEditing; }
    // The up axis and "Shape:Sink".
    void GetUpVector(float afUp[4]) const override;
    // The query nodes hand on to their parents ends here: zeros, count 0.
    void GetWindDataAt(float afResult[4], float fPercent, uint32_t uiIndex, int& nCount) const override;
    // The root is always drawable and never removed.
    bool IsDrawable(bool bWithAncestors) const override;
    bool IsSubtreeHidden() const override;
    // StartNodeKindTraits.cpp.
    const NodeKindTraits& GetKindTraits() const override;
    // StartGeneratorRules.
    const NodeGeneratorRules& GetGeneratorRules() const override;
    // StartNodePropertyRules.
    const NodePropertyRules& GetPropertyRules() const override { return m_propertyRules; }
    // The six leaf-collision and proxy buttons.
    void DoGeneratorAction(ZelProperty* pProperty, const GeneratorProperties& properties) override;
    // The render passes (StartDrawing.cpp).
    NodeDrawing& GetDrawing() override { return m_drawing; }
    // The node base's block, then the radius and the compiler's values.
    void WriteXml(ZelMasterXMLInterface& xml) override;
    // The node base's block and the radius (0 when missing or unusable).
    void ReadXml(ZelMasterXMLInterface& xml) override;

    // Guide lines of the disc into a buffer set (its line and point
    // buffers). With a selected set only a selected node draws, into the
    // selected set when it carries node edits; then, with bFirstPass, the
    // node base's zone pass over the sets' solid buffers.
    void DrawHelperLines(bool bFirstPass, int nLod, NodeDrawBuffers* pBuffers, NodeDrawBuffers* pSelected);
    // The same guide lines for a selected node (or any with bForce) unless
    // bSkip is set or guides are hidden; then, with bFirstPass, the node
    // base's selection pass with the set's line and point buffers.
    void DrawSelectedHelperLines(bool bFirstPass, int nLod, NodeDrawBuffers* pBuffers, bool bForce, bool bSkip);
    // What the tree-wide settings drive: the tree model's settings, null
    // while the node has no model (a template).
    TreeSettingsModel* FindTreeSettings() const;
    // The degradation records to the tree model; bRecompute recomputes.
    void TransferDegradationSettings(bool bRecompute);
    // The records' degradation values.
    DegradationSettings ReadDegradationSettings() const;
    // The generator's "Leaf Collision:Enabled" to false.
    void DisableLeafCollision();

    // A child at radial fraction fStart and angle fraction fAngle of the
    // ground disc: on the disc at height -Sink, its frame turned about the up
    // axis to face outwards. Always true.
    bool ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                           ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext* pContext,
                           uint32_t uiSeedId, CNodeGenerator* pGenerator, bool bOnSurface) override;

    // The ground disc: a ring of line segments and one radius line around the
    // origin at height -Sink. Empty while the radius is 0.
    void ComputeSkeleton() override;
    // The radius plus a millimetre: the length child placement measures.
    float GetLength() const override;
    const NodeSkin& GetGroundDisc() const { return *m_pDisc; }

    // Tree-window switches: each finds the property on the generator, stores
    // the value and updates the generator at once; nothing without it.
    void ToggleDegradation();
    void SetDegradation(bool bOn);
    void ToggleInteractiveDegradation();
    void SetInteractiveDegradation(bool bOn);
    void ToggleLowDetailNavigation();
    void SetLowDetailNavigation(bool bOn);
    void ToggleLod();
    void SetLodPreviewStyle(int nStyle);
    // True when levels of detail and billboards are both on; writes the
    // horizontal switch and the atlas size option index.
    bool GetBillboardSettings(bool& bHorizontal, int& nAtlasSizeIndex) const;
    // The lightmap size in texels; for display times the display multiplier.
    int GetLightmapResolution(bool bForDisplay) const;

    // --- leaf culling settings ---
    // "Leaf Collision:View based": leaves are culled as the camera sees them.
    bool IsLeafCullingViewBased() const { return RecordBool(kLeafCullViewBased); }
    // "Leaf Collision:Collision test" at "Favor accuracy": leaves are
    // measured by their geometry instead of their size.
    bool MeasuresLeavesByGeometry() const { return RecordOption(kLeafCollisionTest) == 1; }

    // Builds the template, the display order and the seed names on the first
    // call; later calls change nothing. Answers the template.
    static const std::vector<PropertyTemplateRecord>& BuildTemplate();
    static const std::vector<PropertyTemplateRecord>& GetTemplate() { return BuildTemplate(); }
    // Display position -> template index.
    static const std::vector<int32_t>& GetDisplayOrder();
    static const std::vector<std::string>& GetSeedNameList();
    // The Tree generator's icon relative to the application directory,
    // bound by StartDrawing (StartNodeIcon.cpp).
    static const char* const s_pIconPath;

    // Radius of the ground disc ("Shape:Radius" times the size scalar), set
    // by the skeleton compute; 0 until then.
    float m_fRadius = 0.0f;

private:
    // What a change of record nIndex does beyond the store.
    void OnRecordChanged(int nIndex, const ZelVariant& value);
    // Disabled, deleted, hidden, generator hidden or radius 0: no guides.
    bool IsGuideSkipped() const;
    bool IsSelectedOrGeneratorSelected() const;
    // White at 0.21 (edited) or 0.11 while selected, else 0.
    float GuideAlpha() const;
    float RecordFloat(int nIndex) const;
    bool RecordBool(int nIndex) const;
    int RecordOption(int nIndex) const;
    ZelProperty* FindGeneratorProperty(const char* pPath) const;
    void StoreGeneratorBool(const char* pPath, bool bToggle, bool bOn);

    std::vector<RandomStream> m_vSeeds;
    std::unique_ptr<NodeSkin> m_pDisc;
    // The drawing reads the disc and the guide state.
    friend class StartDrawing;
    StartDrawing m_drawing{*this};
    // Picking on the disc reads the radius and the shape records.
    friend class StartHandDrawnEditing;
    StartHandDrawnEditing m_handDrawnEditing{*this};
    StartNodePropertyRules m_propertyRules{*this};
};
