#pragma once

#include "node/CNode.h"
#include "node/NodeSkin.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The node of the root "Tree" generator: every tree has exactly one, at the
// top of the generation graph, and its properties are the settings that hold
// for the whole tree (levels of detail, billboards, degradation, leaf and
// proxy collision, physics, lightmap, user data, file options, quad output,
// the ground disc and the randomize seed).
//
// The property template, its display order and the seed names are
// process-wide and built once; every per-node record array and every
// index-based reaction depends on the template indices (the k* constants).
class CStartNode : public CNode
{
public:
    // Template indices used by code outside the template itself.
    enum TemplateIndex
    {
        kShapeRadius = 0,
        kShapeSink = 1,
        kShapeRoll = 2,
        kLodCount = 3,
        kLodEnabled = 10,
        kLeafCollisionAutomatic = 16,
        kLeafCollisionEnabled = 18,
        kBillboardAtlasSize = 82,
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
    CNode* CreateInstance() const override;
    std::vector<std::unique_ptr<CNode>> CreateArray(size_t nCount) const override;
    size_t GetInstanceSize() const override;
    const std::vector<std::string>& GetSeedNames() const override;
    const std::vector<PropertyTemplateRecord>& GetPropertyTemplate() const override;
    const std::vector<int32_t>& GetPropertyOrder() const override;
    // The node's seed record i (only "Random Seeds:Physics"); null outside.
    RandomStream* GetSeed(int nIndex) override;
    void BuildPropertyTemplate() override;

    // A child at radial fraction fStart and angle fraction fAngle of the
    // ground disc: on the disc at height -Sink, its frame turned about the up
    // axis to face outwards. Always true.
    bool ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                           ZelMatrix3& matStartFrame, float& fScratch, PlacementContext* pContext, uint32_t uiSeedId,
                           CNodeGenerator* pGenerator, bool bFlag) override;

    // The ground disc: a ring of line segments and one radius line around the
    // origin at height -Sink. Empty while the radius is 0.
    void ComputeSkeleton() override;
    // The radius plus a millimetre: the length child placement measures.
    float GetLength() const override;
    // The root generator offers no collection properties.
    bool ShowsGeneratorProperties() const override { return false; }
    // "Random Seeds:Physics" is never listed.
    bool IsSeedShown(int nSeed, const GeneratorProperties& properties) const override;
    // Hides the generator properties the tree window or nothing uses.
    bool IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties,
                         bool bHandDrawn) const override;
    // Dependent enabling of the tree-wide properties.
    void OnGeneratorPropertyChanged(const GeneratorProperties& properties) override;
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

    // Builds the template, the display order and the seed names on the first
    // call; later calls change nothing. Answers the template.
    static const std::vector<PropertyTemplateRecord>& BuildTemplate();
    static const std::vector<PropertyTemplateRecord>& GetTemplate() { return BuildTemplate(); }
    // Display position -> template index.
    static const std::vector<int32_t>& GetDisplayOrder();
    static const std::vector<std::string>& GetSeedNameList();

    // Radius of the ground disc ("Shape:Radius" times the size scalar), set
    // by the skeleton compute; 0 until then.
    float m_fRadius = 0.0f;

private:
    ZelProperty* FindGeneratorProperty(const char* pPath) const;
    void StoreGeneratorBool(const char* pPath, bool bToggle, bool bOn);

    std::vector<RandomStream> m_vSeeds;
    std::unique_ptr<NodeSkin> m_pDisc;
};
