#pragma once

#include "CVerdaxionBaseObject.h"
#include "ZelAxisAngle.h"
#include "ZelDisplayObject.h"
#include "ZelFileResult.h"
#include "wind/FanProperties.h"
#include "wind/FanResources.h"
#include "wind/FanView.h"

#include <string>
#include <unordered_map>
#include <vector>

class CGenerator;
class CSplineProperty;
class WindModel;
class ZelMasterXMLInterface;
class ZelMatrix4;
class ZelProperty;
struct WindCurveChoice;
struct WindSimulationState;
struct WindWizardAnswers;
struct ZelVector3;

// The tree model's single wind object. It owns every wind setting of the
// model as properties (97 wind properties in property-bar order, then the
// rotation, which is the wind direction), the preset styles that switch
// groups of them off, the rules that say which are offered and editable,
// and turns them into the wind parameter record of the model's wind
// simulation. Saved as the object "Fan".
//
// A style mask marks a property disabled under every "Presets:Style" that
// shares a bit with it (1 "No wind", 8 "Palm", 16 custom, 32 "Fastest",
// 64 "Fast", 128 "Better", 256 "Best").
class CFan : public ZelDisplayObject, public CVerdaxionBaseObject
{
public:
    static constexpr int kStyleNoWind = 1;
    static constexpr int kStylePalm = 8;
    static constexpr int kStyleCustom = 16;
    static constexpr int kStyleFastest = 32;
    static constexpr int kStyleFast = 64;
    static constexpr int kStyleBetter = 128;
    static constexpr int kStyleBest = 256;
    // The switches a style sets, in the order the custom style keeps them.
    static constexpr int kStyleSwitchCount = 13;

    // The model may be null (no box, no simulation, no shader state).
    explicit CFan(WindModel* pModel);
    ~CFan() override;

    // --- ZelPlugin --------------------------------------------------------------------------
    // Shared with ZelLight: documents tell the two apart by type name.
    ZelGuid GetClassId() const override;
    // "Fan".
    const char* GetTypeName() const override;
    // Placed directly in a 3D view's scene.
    bool Supports3DRendering() const override { return true; }
    // The XML is not read here (the document reads the properties): the wind
    // parameters are rebuilt and the object notes that it was just read.
    void ReadXml(ZelMasterXMLInterface& xml) override;

    // --- ZelPropertyContainer -----------------------------------------------------------------
    // Just-read style matching, the style, editability, the wind options and
    // the wind parameters after property changes.
    void UpdateFromProperties() override;
    void DoAction(ZelProperty* pProperty) override;
    // The six "Wind Commands:" and "Presets:Wind wizard...", else the
    // rotation reset.
    bool IsActionProperty(ZelProperty* pProperty) const override;
    // Also sets the property's editable flag (only while the model draws
    // with its shaders); answers for CVerdaxionBaseObject too.
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;
    void DeleteProperty(ZelProperty* pProperty) override;

    // --- ZelTransform -----------------------------------------------------------------------------
    // The rotation is the wind direction: the wind parameters follow it.
    void OnTransformChanged(bool bFromParent) override;

    // --- CVerdaxionBaseObject ---------------------------------------------------------------------
    // "Settings", "Global", "Branches", "Leaves", "Fronds", "Gusts", and
    // "Roll" only while the rolling properties are not locked.
    void GetPropertyGroups(std::vector<PropertyGroup>& groups) const override;

    // --- own operations -----------------------------------------------------------------------------
    // Scene scaling: the six distance curves and the noise speed times the
    // factor, the noise density divided by it (kept for 0).
    virtual void ScaleBy(float fFactor);

    // Fills a fresh record from the properties and the model's box and hands
    // it to the state, then the target direction and strength.
    void BuildWindParameters(WindSimulationState& state);
    // Recomputes the 28 option bytes of the state; true when any changed.
    // With bNotify a change marks the model's shaders and render batches
    // stale and asks for a view update.
    bool UpdateWindOptions(WindSimulationState& state, bool bNotify);

    // "Settings:Enabled"; false without it.
    bool IsWindEnabled() const;
    // Flips "Settings:Enabled" while the model draws with shaders, else
    // switches it off.
    void ToggleWind();
    void ToggleGusting();
    void DisableGusting();
    float GetGustStrength() const;
    void SetGustStrength(float fValue);
    float GetGustStrengthVariance() const;
    void SetGustStrengthVariance(float fVariance);
    float GetGustFrequency() const;
    void SetGustFrequency(float fFrequency);

    // The tree window's weather menu: 0 "Breezy", 1 "Calm, occasional
    // gusts", 2 "Calm, occasional breezes", 3 "Calm", 4 "Stormy"; other
    // values change nothing. Starts the wind when it is not running.
    void ApplyWindConditions(int nConditions);
    // The switches of "Presets:Style".
    void ApplyPresetStyle();
    void SaveCustomStyle();
    void RestoreCustomStyle();
    const int* GetCustomStyleValues() const { return m_anCustomStyle; }
    void ResetToDefaults();
    void UpdateBranchLevelEditability(int nLevel);
    void UpdateLeafGroupEditability(int nGroup);
    void UpdateFrondEditability();
    // Sets the rolling lock and makes every "Rolling:" property read-only.
    void LockRollingProperties();
    bool IsRollingLocked() const { return m_bRollingLock; }
    bool IsCustomStyleActive() const { return m_bCustomStyleActive; }
    bool IsJustRead() const { return m_bJustRead; }
    void SetJustRead(bool bJustRead) { m_bJustRead = bJustRead; }

    // --- wind data files and the wind clipboard (CFanWindFiles.cpp) ---------------------------
    // The root element of wind data files and of the clipboard document.
    static constexpr const char* kWindFileRoot = "VerdaxionWind_v6";
    // Asks for a file and writes the wind object to it, plain XML.
    void ExportWindData();
    // Asks for a file and reads its wind settings into this object, keeping
    // the wind switch, strength and direction; one undo step.
    void ImportWindData();
    // The file parts of the two: the wind object as a wind data file, and a
    // wind data file's settings into this object (a file that is no XML or
    // holds no wind object changes nothing).
    ZelFileResult WriteWindFile(const std::string& strPath);
    ZelFileResult ReadWindFile(const std::string& strPath);
    // The wind object into the process-wide wind clipboard.
    void CopyWindParameters();
    // The clipboard's wind settings into this object, keeping its direction;
    // one undo step (opened also when the clipboard is empty).
    void PasteWindParameters();
    static bool HasWindClipboard();
    // The wind object's element at the cursor, written by the active tree
    // document; false (nothing written) without one.
    bool WriteWindElement(ZelMasterXMLInterface& xml);
    // Reads the "Fan" element at the cursor, or below it (directly or under
    // a "VerdaxionWind_v6" child), through the active tree document, keeps
    // the direction, rebuilds the wind parameters and marks the object just
    // read; the cursor is left where it was. False, nothing read, without
    // an active tree document of this object or without a "Fan" element.
    bool ReadWindElement(ZelMasterXMLInterface& xml);
    // Keep and put back "Settings:Enabled", "Settings:Strength" and the
    // rotation (the wind direction); the restore rebuilds the parameters.
    void RememberDirectionAndStrength();
    void RestoreDirectionAndStrength();

    // --- wind presets and the wind wizard ------------------------------------------------------
    // The seven model presets (CFanPresets.cpp): the generator wind weights
    // when asked for, a compute, the wind scaled to the computed tree, the
    // kind's values, the style of the favour slider, the leaf presets, the
    // conditions and the style's switches, then a compute again. They read
    // only the answers and the model: equal inputs give equal wind.
    void ApplyShadeTreePreset(const WindWizardAnswers& answers);
    void ApplyTallPinePreset(const WindWizardAnswers& answers);
    void ApplyOrnamentalPreset(const WindWizardAnswers& answers);
    void ApplyPalmPreset(const WindWizardAnswers& answers);
    void ApplyBushPreset(const WindWizardAnswers& answers);
    void ApplyGrassPreset(const WindWizardAnswers& answers);
    void ApplyFernPreset(const WindWizardAnswers& answers);
    // The preset of the answers' plant kind; false, nothing changed, for a
    // kind outside the seven (or without a model).
    bool ApplyPlantKindPreset(const WindWizardAnswers& answers);
    // The kind's own values of global, branch and frond motion for a tree of
    // the height (0: unknown) and longest trunk given: the part of a preset
    // between its first compute and its style.
    void ApplyPlantKindValues(const WindWizardAnswers& answers, float fHeight, float fLongestTrunk);
    // The named curve shapes (CFanCurveShapes.cpp) on a curve property of
    // this object: its profile curve is made when absent, then refilled.
    void SetCurveShapeA(CSplineProperty* pCurve);
    void SetCurveShapeB(CSplineProperty* pCurve);
    void SetCurveShapeC(CSplineProperty* pCurve);
    void SetCurveShapeD(CSplineProperty* pCurve);
    void SetCurveShapeE(CSplineProperty* pCurve);
    void SetCurveShapeF(CSplineProperty* pCurve);
    void SetCurveShapeG(CSplineProperty* pCurve);
    // Which branch generators take part in branch wind and the shape of
    // their wind weights ("Set them for me", CFanWindWeights.cpp).
    void SetGeneratorWindWeights(const WindWizardAnswers& answers);
    // The leaf generators into their wind groups by the answers' roles, the
    // average leaf size measured, and leaf groups 1 and 2 set
    // (CFanLeafPresets.cpp).
    void ApplyLeafPresets(const WindWizardAnswers& answers, int nFavor);
    void ApplyGrassLeafPreset(float fSize, int nQuality);
    void ApplyLeafCardPreset(float fSize, int nLeafDescription, int nFavor);
    void ApplyIndividualLeafPreset(float fSize, int nLeafDescription, int nFavor);
    void ApplyLeafGroup2Preset(bool bPalm, bool bFlowersOnly, bool bFern, float fSize, int nQuality);
    // Asks the installed WindWizardPrompt with one row per leaf generator
    // (guessed from its name); on OK one undo step "Wind wizard" (every
    // generator, then this object), the preset of the chosen kind and the
    // wind switched on (CFanWizard.cpp). Nothing without a prompt or model.
    void RunWindWizard();

    // The handle of a wind property (FanProperty index), null for an index
    // outside the table or a property the container refused.
    ZelProperty* GetWindProperty(int nIndex) const;
    CSplineProperty* GetWindCurve(int nIndex) const;
    // The FanProperty index of one of the wind properties, else -1.
    int IndexOf(const ZelProperty* pProperty) const;
    // The style mask of a property; 0 for none.
    int GetStyleMask(const ZelProperty* pProperty) const;
    WindModel* GetTreeModel() const { return m_pModel; }

    // --- drawing (CFanDrawing.cpp) ------------------------------------------------------------
    // The view engine's reader of the projection values the fan draws with.
    static void SetViewReader(FanViewReader pReader);
    // Once the GL context exists: the body and blade lists and the fan
    // texture, then the wind parameters are rebuilt.
    void LoadDisplayResources() override;
    // Reads the view from the context and draws in it (DrawInView).
    void Draw(int nDetail, bool bCulled, RenderContext* pContext) override;
    // Nothing with the overlay skip flag or during a screenshot; the first
    // frame rebuilds the wind parameters; the blades turn with the combined
    // wind strength while the wind is on and the view does not hold its
    // animation; the corner indicator shows in mode 2, and in mode 1 while
    // the fan is selected.
    void DrawInView(const FanView& view);
    // The corner indicator in the view.
    void DrawFanIndicator(const FanView& view);
    // The 256 x 256 wind noise texture, made on the first request.
    unsigned int GetNoiseTexture();
    // Makes the wind noise texture of that size; nothing for a size outside
    // 5..4096.
    void CreateNoiseTexture(int nSize);
    float GetBladeAngle() const { return m_fBladeAngle; }
    int GetIndicatorBottom() const { return m_nIndicatorBottom; }
    bool AreParametersDirty() const { return m_bParametersDirty; }
    const FanResources& GetDisplayResources() const { return m_sDisplayResources; }

private:
    void CreateWindProperties();
    // Plain reads that answer 0 (false) for a missing property.
    bool BoolOf(int nIndex) const;
    int IntOf(int nIndex) const;
    float FloatOf(int nIndex) const;
    void SetBoolOf(int nIndex, bool bValue);
    void SetIntOf(int nIndex, int nValue);
    void SetFloatOf(int nIndex, float fValue);
    // Curve members written directly, announced only when they differ.
    void SetCurveValue(int nIndex, float fValue);
    void SetCurveVariance(int nIndex, float fVariance);
    void SetCurveSwitch(int nIndex, bool bOn);
    void SetEditable(int nIndex, bool bEditable);
    void WriteStyleSwitches(const int anValues[kStyleSwitchCount]);
    // The leaf-group or branch-level rules of IsPropertyEnabled.
    bool IsLeafPropertyEnabled(int nIndex) const;
    void MatchClosestPreset();
    // Nothing while the object is being built, when nothing shows it yet.
    void RefreshPropertyBar() const;
    void ClearRollingEditable() const;

    // Presets: a curve's value (announced only when it differs) and its
    // profile by the choice; the profile is made when absent.
    void SetCurvePreset(int nIndex, float fValue, const WindCurveChoice& shape);
    void ShapeCurve(CSplineProperty* pCurve, const WindCurveChoice& shape);
    // Leaf group 1's values in the order every group 1 preset sets them.
    struct LeafGroupValues;
    void ApplyLeafGroup1(const LeafGroupValues& values);
    // The root node's children dirty, a compute, the wind scaled to the tree.
    void ComputeTreeForPreset();
    // The generators whose template has leaves, in the model's order.
    std::vector<CGenerator*> GetLeafGenerators() const;

    WindModel* m_pModel; // not owned
    bool m_bJustRead = false;
    ZelProperty* m_apProperties[kFanPropertyCount] = {};
    std::unordered_map<const ZelProperty*, int> m_mapIndex;
    bool m_bRollingLock = false;
    bool m_bCustomStyleActive = false;
    int m_anCustomStyle[kStyleSwitchCount] = {1, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2};
    bool m_bConstructed = false;
    bool m_bBuildingParameters = false;
    // RememberDirectionAndStrength.
    bool m_bRememberedEnabled = false;
    float m_fRememberedStrength = 0.0f;
    ZelAxisAngle m_sRememberedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Drawing.
    FanResources m_sDisplayResources;
    float m_fBladeAngle = 0.0f;
    double m_dLastTime = 0.0;
    bool m_bParametersDirty = true;
    int m_nIndicatorBottom = 0;
};

// The direction the wind of a world matrix blows in: its local x axis,
// normalised unless it has no length (a degenerate matrix gives zero).
ZelVector3 WindDirectionOf(const ZelMatrix4& matrix);
