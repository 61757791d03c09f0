// The listing rules of spine properties, as name lists: which lists a
// property belongs to is looked up once per query, then the rules run in
// their order and the first one that decides answers.

#include "nodes/spine/SpineListingRules.h"

#include "ZelProperty.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <unordered_map>

namespace
{
// The lists a property name belongs to.
enum ListBit : uint32_t
{
    // Each list has a bit of its own, so a name in several lists carries them all in one mask.
    // "Materials:Cap" is in two node-side lists, bits 14 and 17, and gets 0x24000.
    kEditableWithBranch = 1u << 0,
    kEditableWithFrond = 1u << 1,
    kEditableWithOneSidedFrond = 1u << 2,
    kEditableWithPerturbance = 1u << 3,
    kEditableWithWelding = 1u << 4,
    // Bits with Generator or Node in their name are tested only when the query comes from that
    // side; the other side ignores them.
    kGeneratorEditableWithWelding = 1u << 5,
    kHiddenWhenHandDrawn = 1u << 6,
    kNodeShownOnlyHandDrawn = 1u << 7,
    kGeneratorNever = 1u << 8,
    kNodeNever = 1u << 9,
    kBaseTexCoords = 1u << 10,
    kDetailTexCoords = 1u << 11,
    kBranchGeometry = 1u << 12,
    kGeneratorBranchGeometry = 1u << 13,
    kNodeBranchGeometry = 1u << 14,
    kCapGeometry = 1u << 15,
    kGeneratorCapGeometry = 1u << 16,
    kNodeCapGeometry = 1u << 17,
    kFrondGeometry = 1u << 18
};

using NameList = std::initializer_list<const char*>;

// Membership here only switches editing. With perturbance off these rows are still listed, but
// disabled. Matching is by whole name, so "Spine:Disturbance seed" is not affected.
const NameList kPerturbanceEdits = {"Spine:Disturbance", "Spine:Jink amount", "Spine:Jink frequency"};

// These are disabled, not hidden, while welding is off. "Segments:Weld" is the exception: IsListed
// also drops it then.
const NameList kWeldingEdits = {"Branch:Welding:Normal blending",
                                "Branch:Welding:Intersection Blending:Texture pull",
                                "Segments:Weld",
                                "Branch:Welding:Upper spread",
                                "Branch:Welding:Lower spread",
                                "Branch:Welding:Distance",
                                "Branch:Welding:Intersection Blending:Offset",
                                "Branch:Welding:Intersection Blending:Style"};

// A hand-drawn spine is drawn, not grown: none of its growth decisions apply.
const NameList kGrowthDecisions = {"Bifurcation:Seed",
                                   "Bifurcation:Chance",
                                   "Bifurcation:Bifurcated",
                                   "Bifurcation:Spot",
                                   "Bifurcation:Angle",
                                   "Bifurcation:Distance",
                                   "Bifurcation:Web:Angle",
                                   "Bifurcation:Web:Thickness",
                                   "Bifurcation:Radius scale",
                                   "Bifurcation:Web:Spread",
                                   "Bifurcation:Left angle",
                                   "Bifurcation:Left radius scale",
                                   "Bifurcation:Right angle",
                                   "Bifurcation:Right radius scale",
                                   "Bifurcation:Break:Left break spot",
                                   "Bifurcation:Break:Right break spot",
                                   "Bifurcation:Break:Cap variance",
                                   "Bifurcation:Adjust frequency",
                                   "Bifurcation:Break:Style",
                                   "Bifurcation:Adjust frond start",
                                   "Spine:Length style",
                                   "Spine:Alignment",
                                   "Spine:Unify orientation",
                                   "Spine:Break chance",
                                   "Spine:Break spot"};

// Hidden only on a node that is not hand drawn; the generator side lists them either way.
const NameList kResampleSettings = {"Hand Drawn:Resample:Curve fit scalar",
                                    "Hand Drawn:Resample:Control point style"};

// "Spine:Break seed", "Bifurcation:Seed" and "Branch:Welding:Blend texture" are in the node list
// below as well, so neither side lists them.
const NameList kGeneratorNeverListed = {"Spine:Disturbance seed",       "Spine:Break seed",
                                        "Bifurcation:Seed",             "Spine:Broken",
                                        "Bifurcation:Bifurcated",       "Branch:Flares:Seed",
                                        "Branch:Welding:Blend texture", "Level of Detail:Keep override",
                                        "Bifurcation:Left angle",       "Bifurcation:Left radius scale",
                                        "Bifurcation:Right angle",      "Bifurcation:Right radius scale"};

// The bifurcation names complement the generator's list: the generator shows one angle and one
// radius scale, while a node shows the separate left and right values in their place.
const NameList kNodeNeverListed = {"Hand Drawn:New:Curve fit",     "Hand Drawn:New:Control point style",
                                   "Spine:Break seed",             "Spine:Break chance",
                                   "Bifurcation:Chance",           "Branch:Welding:Blend texture",
                                   "Bifurcation:Seed",             "Bifurcation:Angle",
                                   "Bifurcation:Radius scale"};

// Names in this list and the next are answered by the layer rule in IsListed and never reach the
// geometry checks after it.
const NameList kBaseTexCoordNames = {"Texture Coordinates:Base:Style",    "Texture Coordinates:Base:U lock",
                                     "Texture Coordinates:Base:U tile",   "Texture Coordinates:Base:V tile",
                                     "Texture Coordinates:Base:U offset", "Texture Coordinates:Base:V offset",
                                     "Texture Coordinates:Base:Twist",    "Texture Coordinates:Base:U correction",
                                     "Texture Coordinates:Base:Flip twist"};

const NameList kDetailTexCoordNames = {"Texture Coordinates:Detail:Style",
                                       "Texture Coordinates:Detail:U lock",
                                       "Texture Coordinates:Detail:U tile",
                                       "Texture Coordinates:Detail:V tile",
                                       "Texture Coordinates:Detail:U offset",
                                       "Texture Coordinates:Detail:V offset",
                                       "Texture Coordinates:Detail:Twist",
                                       "Texture Coordinates:Detail:Flip twist",
                                       "Texture Coordinates:Detail:Clamp:Style",
                                       "Texture Coordinates:Detail:Clamp:Left",
                                       "Texture Coordinates:Detail:Clamp:Right",
                                       "Texture Coordinates:Detail:Clamp:Bottom",
                                       "Texture Coordinates:Detail:Clamp:Top"};

// Repeats every name in kCapNames, because the cap check runs only when branches are on; with
// branches off it is this list that hides the cap settings. A new cap name therefore belongs in
// both lists.
const NameList kBranchNames = {"Branch:Radius",
                               "Branch:Clamp radius",
                               "Branch:Light seam reduction",
                               "Texture Coordinates:Layer",
                               "Displacement:Branch:Source",
                               "Displacement:Branch:Mapping",
                               "Displacement:Branch:Amount",
                               "Displacement:Branch:Offset",
                               "Displacement:Branch:U tile",
                               "Displacement:Branch:V tile",
                               "Displacement:Branch:U offset",
                               "Displacement:Branch:V offset",
                               "Displacement:Cap:Source",
                               "Displacement:Cap:Amount",
                               "Displacement:Cap:U offset",
                               "Displacement:Cap:V offset",
                               "Displacement:Cap:UV tile",
                               "Displacement:Cap:Angle",
                               "Branch:Flares:Number",
                               "Branch:Flares:Balance",
                               "Branch:Flares:Length",
                               "Branch:Flares:Width",
                               "Branch:Flares:Height",
                               "Branch:Cap:Angle",
                               "Branch:Cap:Scale",
                               "Branch:Cap:Border",
                               "Branch:Cap:Offset",
                               "Segments:Radial",
                               "Segments:Cap",
                               "Branch:Cap:Slope",
                               "Level of Detail:Radial segments",
                               "Level of Detail:Cap rings",
                               "Level of Detail:Branch volume threshold",
                               "Level of Detail:Cap threshold",
                               "Branch:Welding:Enabled",
                               "Branch:Welding:Normal blending",
                               "Branch:Welding:Intersection Blending:Texture pull",
                               "Branch:Welding:Intersection Blending:Style",
                               "Branch:Welding:Upper spread",
                               "Branch:Welding:Lower spread",
                               "Segments:Weld",
                               "Displacement:Branch:Jaggedness",
                               "Displacement:Branch:Jaggedness tile",
                               "Branch:Roll",
                               "Branch:Welding:Intersection Blending:Offset",
                               "Branch:Radius style"};

// Hides these when branches are on but the cap is off.
const NameList kCapNames = {"Displacement:Cap:Source", "Displacement:Cap:Amount", "Displacement:Cap:U offset",
                            "Displacement:Cap:V offset", "Displacement:Cap:UV tile", "Displacement:Cap:Angle",
                            "Branch:Cap:Angle",          "Branch:Cap:Scale",         "Branch:Cap:Border",
                            "Branch:Cap:Offset",         "Segments:Cap",             "Branch:Cap:Slope",
                            "Level of Detail:Cap rings", "Level of Detail:Cap threshold"};

// "Bifurcation:Adjust frond start" is also a growth decision, so it needs fronds and a spine that
// is not hand drawn. "Frond:Normals:Invert" is listed whenever there are fronds, but is editable
// only while they are one-sided.
const NameList kFrondNames = {"Frond:Shape:Contour",
                              "Frond:Shape:Width",
                              "Frond:Flip",
                              "Frond:Shape:Height",
                              "Segments:Frond shape",
                              "Frond:Shape:Contour style",
                              "Materials:Frond",
                              "Frond:Start",
                              "Frond:End",
                              "Frond:Normals:Alignment",
                              "Frond:Normals:Spread",
                              "Frond:Count",
                              "Frond:Spacing",
                              "Frond:Mapping",
                              "Displacement:Frond:Source",
                              "Displacement:Frond:Amount",
                              "Displacement:Frond:Offset",
                              "Displacement:Frond:U tile",
                              "Displacement:Frond:V tile",
                              "Displacement:Frond:U offset",
                              "Displacement:Frond:V offset",
                              "Level of Detail:Frond shape segments",
                              "Level of Detail:Frond count",
                              "Level of Detail:Frond area threshold",
                              "Bifurcation:Adjust frond start",
                              "Frond:Roll",
                              "Frond:Shape:Lock aspect ratio",
                              "Segments:Frond optimization",
                              "Frond:Mesh:Normal bias",
                              "Frond:Mesh:Offset direction",
                              "Frond:Mesh:Z scale",
                              "Frond:Normals:Two sided",
                              "Frond:Normals:Invert"};

using ListMap = std::unordered_map<std::string_view, uint32_t>;

// The keys are views, not copies. That works because the names are string literals, which live as
// long as the program; a name built at run time would leave a dangling key.
ListMap BuildListMap()
{
    ListMap map;
    // The bit is or-ed in: a name seen for the first time starts from 0, and a later list adds to
    // its mask instead of replacing it. The order of the calls below does not matter.
    auto add = [&map](const NameList& names, uint32_t uiBit) {
        for (const char* pName : names)
            map[pName] |= uiBit;
    };
    // The cap switch needs branches and the leaf-style switch needs fronds. Both rows stay listed
    // without them, only disabled.
    add({"Geometry Types:Cap"}, kEditableWithBranch);
    add({"Geometry Types:Leaf style fronds"}, kEditableWithFrond);
    add({"Frond:Normals:Invert"}, kEditableWithOneSidedFrond);
    add(kPerturbanceEdits, kEditableWithPerturbance);
    add(kWeldingEdits, kEditableWithWelding);
    // "Branch:Welding:Ratio" gets both of its bits from one-name lists, here and further down, and
    // both count on the generator side only.
    add({"Branch:Welding:Ratio"}, kGeneratorEditableWithWelding);
    add(kGrowthDecisions, kHiddenWhenHandDrawn);
    add(kResampleSettings, kNodeShownOnlyHandDrawn);
    add(kGeneratorNeverListed, kGeneratorNever);
    add(kNodeNeverListed, kNodeNever);
    add(kBaseTexCoordNames, kBaseTexCoords);
    add(kDetailTexCoordNames, kDetailTexCoords);
    add(kBranchNames, kBranchGeometry);
    add({"Branch:Welding:Ratio"}, kGeneratorBranchGeometry);
    // Tested on the node side only, so a query from the generator does not lose these names
    // through this list when branches are off.
    add({"Branch:Welding:Distance", "Branch:Flares:Seed", "Materials:Cap"}, kNodeBranchGeometry);
    add(kCapNames, kCapGeometry);
    add({"Bifurcation:Break:Cap variance"}, kGeneratorCapGeometry);
    add({"Materials:Cap"}, kNodeCapGeometry);
    add(kFrondNames, kFrondGeometry);
    return map;
}

// A name in no list gives 0, which turns off every list-based rule for it. The name must not be
// null, as the lookup builds a string view from it; IsListed returns before this for a null name.
uint32_t ListsOf(const char* pName)
{
    // Built once, on the first query, and shared by all later ones; the language makes that first
    // initialisation safe across threads.
    static const ListMap map = BuildListMap();
    const auto it = map.find(pName);
    return it != map.end() ? it->second : 0u;
}

// Matches anywhere in the name, unlike StartsWith, which looks at the front only.
bool Contains(const char* pName, const char* pPart)
{
    return std::strstr(pName, pPart) != nullptr;
}

// The whole name counts as its own prefix, so "Materials:Cap" matches both itself and any longer
// name that begins with it.
bool StartsWith(const char* pName, const char* pPrefix)
{
    return std::strncmp(pName, pPrefix, std::strlen(pPrefix)) == 0;
}

// Exact and case-sensitive.
bool Is(const char* pName, const char* pOther)
{
    return std::strcmp(pName, pOther) == 0;
}

// The editable flags of the properties whose editing hangs on a switch.
void SetEditableFlag(ZelProperty& property, uint32_t uiLists, bool bGenerator, const SpineListingInputs& in)
{
    // A property with none of these bits keeps the flag it came with. The tests are independent,
    // so if a name were put in two of these lists, the later test would decide.
    if ((uiLists & kEditableWithBranch) != 0)
        property.SetEnabled(in.bBranch);
    if ((uiLists & kEditableWithFrond) != 0)
        property.SetEnabled(in.bFrond);
    // Needs fronds and one-sided normals together: with fronds on and two-sided set, the row is
    // disabled.
    if ((uiLists & kEditableWithOneSidedFrond) != 0)
        property.SetEnabled(in.bFrond && !in.bTwoSided);
    if ((uiLists & kEditableWithPerturbance) != 0)
        property.SetEnabled(in.bPerturbance);
    // The ratio follows the welding switch on the generator side; a node query leaves its flag
    // alone.
    if ((uiLists & kEditableWithWelding) != 0 || (bGenerator && (uiLists & kGeneratorEditableWithWelding) != 0))
        property.SetEnabled(in.bWelding);
}
} // namespace

// Besides answering, this sets the property's editable flag, so a query is not free of side
// effects. The rules are ordered: a return is final, and a name it answers never meets the rules
// further down.
bool SpineListingRules::IsListed(ZelProperty& property, Side eSide, const SpineListingInputs& in)
{
    const char* pName = property.GetName();
    // A property without a name cannot be matched to a rule; it is listed and its flag is left
    // alone.
    if (pName == nullptr)
        return true;
    const bool bGenerator = eSide == kGenerator;

    // Set elsewhere (physics, seasons, growth) or tied to the generator's
    // material groups.
    if (Contains(pName, "Physics:") || Contains(pName, "Season:") || Contains(pName, "Growth:") ||
        Contains(pName, "APEX"))
        return false;
    // Nodes never list this row, and the generator does only when there are several material rows
    // to keep in step.
    if (Is(pName, "Materials:Sync index"))
        return bGenerator && in.bSeveralMaterialRows;
    if (Is(pName, "Wind:Offset"))
        return false;

    // Names answered above this point skip the lookup and keep their editable flag.
    const uint32_t uiLists = ListsOf(pName);
    // Runs before the hiding rules, so the flag follows the switches even for a row that ends up
    // hidden.
    SetEditableFlag(property, uiLists, bGenerator, in);

    // Welding.
    if (Is(pName, "Segments:Weld") && !in.bWelding)
        return false;
    // Style 0 keeps the distance and drops the ratio, style 1 does the reverse, and another value
    // drops neither. These tests only hide: a name that passes still has to meet the rules below,
    // such as the one for branches.
    if (Is(pName, "Branch:Welding:Distance") && in.nWeldStyle == 1)
        return false;
    if (Is(pName, "Branch:Welding:Ratio") && in.nWeldStyle == 0)
        return false;

    // Length.
    if (Is(pName, "Spine:Length %") || Is(pName, "Spine:Limit length"))
        return in.nLengthStyle == 1;
    // Under length style 1 the absolute length appears only as the limit: with the limit on,
    // "Spine:Length %", "Spine:Limit length" and "Spine:Length" are all listed; with it off, the
    // last is not.
    if (Is(pName, "Spine:Length"))
        return in.nLengthStyle == 0 || in.bLimitLength;

    // Wind: leaf-style fronds move as leaves do.
    const bool bLeafFronds = in.bFrond && in.bLeafStyle;
    if (Is(pName, "Wind:Fronds:Ripple U") || Is(pName, "Wind:Fronds:Ripple V") || Is(pName, "Wind:Frond style ripple"))
        return false;
    // Needs fronds that are not leaf style; without fronds the row is hidden whatever the style
    // says.
    if (Is(pName, "Wind:Fronds:Ripple scale"))
        return in.bFrond && !in.bLeafStyle;
    // The leaf style alone is not enough to hide these. With fronds off bLeafFronds is false, so
    // both rows remain.
    if (Is(pName, "Wind:Apply") || Is(pName, "Wind:Rotation"))
        return !bLeafFronds;
    // The exact opposite of "Wind:Apply": one of the two is listed, never both.
    if (Is(pName, "Wind:Group"))
        return bLeafFronds;

    // Hand drawn.
    if (Is(pName, "Hand Drawn:Toggle hand drawn") && (bGenerator || !in.bHandDrawn))
        property.SetEnabled(true);
    // Applies to both sides, unlike the next rule, which is for nodes only.
    if (in.bHandDrawn && (uiLists & kHiddenWhenHandDrawn) != 0)
        return false;
    if (!bGenerator && !in.bHandDrawn && (uiLists & kNodeShownOnlyHandDrawn) != 0)
        return false;

    // The side picks the mask, so a name barred for the generator can still be listed for a node,
    // and the other way round.
    if ((uiLists & (bGenerator ? kGeneratorNever : kNodeNever)) != 0)
        return false;

    // Texture coordinates: the layers the layer switch shows, on branches.
    if ((uiLists & kBaseTexCoords) != 0)
        return in.nLayer != 1 && in.bBranch;
    // Layer 0 lists the base rows, layer 1 the detail rows, and another value lists both sets;
    // without branches neither appears.
    if ((uiLists & kDetailTexCoords) != 0)
        return in.nLayer != 0 && in.bBranch;

    // Branch, cap and frond geometry.
    const uint32_t uiBranchLists = kBranchGeometry | (bGenerator ? kGeneratorBranchGeometry : kNodeBranchGeometry);
    // The shared bit is joined with the bit of the asking side, so one test covers both lists.
    const uint32_t uiCapLists = kCapGeometry | (bGenerator ? kGeneratorCapGeometry : kNodeCapGeometry);
    // The prefix tests catch material rows whose full names are in no list. Cap materials go as
    // well, since a cap has no place without a branch.
    if (!in.bBranch &&
        ((uiLists & uiBranchLists) != 0 || StartsWith(pName, "Materials:Branch") || StartsWith(pName, "Materials:Cap")))
        return false;
    // Reached with branches on, this removes the cap rows and leaves the rest of the branch
    // settings listed.
    if (in.bBranch && !in.bCap && ((uiLists & uiCapLists) != 0 || StartsWith(pName, "Materials:Cap")))
        return false;
    if (!in.bFrond && ((uiLists & kFrondGeometry) != 0 || StartsWith(pName, "Materials:Frond")))
        return false;
    // Length segments serve branches and fronds alike, so either one is enough to keep the row.
    if (!in.bBranch && !in.bFrond && Is(pName, "Level of Detail:Length segments"))
        return false;
    // Listing is the default: a property that no rule names is shown on both sides.
    return true;
}
