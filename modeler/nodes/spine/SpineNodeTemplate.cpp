// The spine's property template: one row per property, in display order,
// with its template index, and the build that turns the rows into the
// class's record vector, order vector and seed names.

#include "nodes/spine/SpineNode.h"
#include "node/TemplateRowValues.h"

#include "HostServices.h"
#include "ZelPropertyType.h"
#include "ZelVariant.h"
#include "node/NodePropertyTemplate.h"
#include "node/PropertyTemplateCheck.h"
#include "node/TemplateRow.h"

#include <cfloat>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Stands for "no limit" in a row's range; -kMax is the lowest finite float, so a range from -kMax
// to kMax admits every finite value.
constexpr float kMax = FLT_MAX;
constexpr uint32_t kBool = ZEL_TYPE_BOOLEAN;
constexpr uint32_t kInt = ZEL_TYPE_INTEGER;
constexpr uint32_t kReal = ZEL_TYPE_REAL;

// What a row sets beyond its values.
enum RowFlag : uint32_t
{
    // In UpdateFromProperties this mark leads to MarkDirty. It is tested before the geometry mark,
    // so a row needs just one of the two.
    kSkeleton = 1u << 0,          // m_bAffectsSkeleton
    // Leads to MarkGeometryDirty, which suits a property that shapes the surface and leaves the
    // skeleton as it is.
    kGeometry = 1u << 1,          // m_bAffectsGeometry
    // Stored inverted: PackFlags sets the advanced bit when this flag is missing, so a row that
    // says nothing about it is an advanced property.
    kBasic = 1u << 2,             // listed in basic mode (no m_bAdvanced)
    // The bar is refreshed once after all edits have been handled, and only if the node is
    // selected.
    kRefreshPanel = 1u << 3,
    // Refreshes the bar at once and comes first in the chain of UpdateFromProperties, so a
    // skeleton or geometry mark on the same row would have no effect there. The texture coordinate
    // layer is the one row that uses it.
    kRebuildPanel = 1u << 4,
    // Has SyncEditedProperties run once after the loop, however many changed rows carry the mark.
    kDependents = 1u << 5,
    // Marks all draw batches of the model dirty. The ambient occlusion rows carry this mark alone,
    // so changing them rebuilds neither skeleton nor geometry.
    kDrawBatches = 1u << 6,
    kMaterial = 1u << 7,          // m_bMaterialReference
    // MaterialGroup() adds this flag and kMaterial by itself. Physics:Cap override carries
    // kMaterial alone, as a single material without a group.
    kMaterialGroup = 1u << 8,
    // This flag and kInheritedGeometry are set on Materials:Frond only, the slot that has a mesh
    // beside its material.
    kGeometryColumn = 1u << 9,
    kInheritedGeometry = 1u << 10,
    kDisplacement = 1u << 11,     // m_bDisplacementReference
    // A changed row with this mark has the node's control points removed and rebuilt. That is
    // skipped while a model file loads, since the file brings its own points.
    kRefitHandDrawn = 1u << 12,
    kPlainEdit = 1u << 13,        // m_bPlainBooleanEdit
    // Inverted like kBasic: the saved bit is set unless a row asks otherwise.
    kNotSaved = 1u << 14
};

enum SeedColumn : int
{
    // Rows without a random seed of their own use this value; it is outside the seed list because
    // the list is indexed from 0.
    kNoSeed = -1,
    kSpine = CSpineNode::kSeedSpine,
    kBranch = CSpineNode::kSeedBranch,
    kFrond = CSpineNode::kSeedFrond,
    kLod = CSpineNode::kSeedLod
};

// The curves of a curve property: presets of the parent and profile curves
// (0: no such curve), the marks of the profile curve, the variance and the
// cascade.
struct Curves
{
    // Presets are numbered from 1 here, so 0 is free to mean that the curve is absent; PackFlags
    // derives the two curve marks from that.
    int nParent = 0;
    int nProfile = 0;
    bool bDistribution = false;
    bool bLod = false;
    // Variance and value are on unless a row turns them off, which is why there are NoVariance()
    // and NoValue() but no calls for the opposite.
    bool bVariance = true;
    bool bValue = true;
    bool bVarianceToNode = false;
    bool bClampProfile = false;
    float fVariance = 0.0f;
    float fCascade = 0.0f;

    // Each of these calls changes a copy and returns it, so they chain inside a constant
    // expression: Parent(1).Profile(3).Vary(0) yields parent preset 1, profile preset 3 and
    // variance 0. Different settings can come in any order; for the same setting the last call
    // wins.
    constexpr Curves Profile(int nPreset) const
    {
        Curves curves = *this;
        curves.nProfile = nPreset;
        return curves;
    }
    // Marks the profile curve as a distribution. It does not create the curve, so the rows that
    // use it also name a profile preset.
    constexpr Curves Distribution() const
    {
        Curves curves = *this;
        curves.bDistribution = true;
        return curves;
    }
    // Marks the profile curve as one over the levels of detail. Frond size scalar has no profile
    // curve and so goes without this mark.
    constexpr Curves Lod() const
    {
        Curves curves = *this;
        curves.bLod = true;
        return curves;
    }
    // Sets the amount only. Vary(0) is not the same as NoVariance(): the row still has a variance,
    // which starts at 0 and can be raised by the user, and after NoVariance() an amount given here
    // is dropped by MakeRow.
    constexpr Curves Vary(float fVariance) const
    {
        Curves curves = *this;
        curves.fVariance = fVariance;
        return curves;
    }
    // Clears the variance mark and also keeps MakeRow from giving the variance a kind, so the
    // record has no variance at all.
    constexpr Curves NoVariance() const
    {
        Curves curves = *this;
        curves.bVariance = false;
        return curves;
    }
    // For properties that consist of their curve. The rows that begin with Profile() use it, as in
    // Level of Detail:Bones, and have neither a parent curve nor a variance.
    constexpr Curves NoValue() const
    {
        Curves curves = *this;
        curves.bValue = false;
        return curves;
    }
    // Used by the bifurcation angle and radius scale. It adds a mark and leaves the variance
    // amount alone.
    constexpr Curves VarianceToNode() const
    {
        Curves curves = *this;
        curves.bVarianceToNode = true;
        return curves;
    }
    // Only the two spine length rows pass a value here, 1; the others keep 0.
    constexpr Curves Cascade(float fCascade) const
    {
        Curves curves = *this;
        curves.fCascade = fCascade;
        return curves;
    }
    // The mark is packed whether or not the row has a profile curve, so growth rows with just a
    // parent curve may carry it.
    constexpr Curves ClampProfile() const
    {
        Curves curves = *this;
        curves.bClampProfile = true;
        return curves;
    }
};

// Starts a curve description from the defaults, so variance and value are on and the variance
// amount is 0 until Vary() is called.
constexpr Curves Parent(int nPreset)
{
    Curves curves;
    curves.nParent = nPreset;
    return curves;
}

// Starts a description without a parent curve. Inside Curves the member of the same name is used
// instead, which adds a profile to an existing description.
constexpr Curves Profile(int nPreset)
{
    return Curves().Profile(nPreset);
}

// The record's flags as packed bytes (node/TemplateFlagBytes.h): the row's
// flags, and a curve row's curve marks; a row without curves keeps random
// variance and a value.
constexpr uint32_t PackFlags(uint32_t uiFlags, bool bCurve, const Curves& curves)
{
    // Example: Geometry Types:Frond has no curves and the flags kGeometry, kBasic and
    // kRefreshPanel. Bits 4 and 5 come from the missing curves, 7 and 15 from the flags and 24
    // because the row is saved, which makes 0x010080B0. Bit 28 stays clear because of kBasic.
    uint32_t ui = 0;
    // The numbers are positions in the packed word and have nothing to do with the values of
    // RowFlag, so a new RowFlag has no effect until it gets a line of its own below.
    const auto bit = [&ui](int nBit, bool bOn) {
        if (bOn)
            ui |= 1u << nBit;
    };
    // The curve marks need bCurve as well, so the default Curves that toggles and choices pass
    // along leaves them clear.
    bit(0, bCurve && curves.nProfile != 0);
    bit(1, bCurve && curves.nParent != 0);
    bit(2, bCurve && curves.bDistribution);
    bit(3, bCurve && curves.bLod);
    // These two tests are the other way round: a row without curves sets both bits, and a curve
    // row can clear them.
    bit(4, !bCurve || curves.bVariance);
    bit(5, !bCurve || curves.bValue);
    bit(6, (uiFlags & kSkeleton) != 0);
    bit(7, (uiFlags & kGeometry) != 0);
    bit(8, (uiFlags & kMaterial) != 0);
    bit(9, (uiFlags & kMaterialGroup) != 0);
    bit(10, (uiFlags & kGeometryColumn) != 0);
    // The jump from 10 is intended to keep the positions of the packed layout. Bits 11 and 12 stay
    // 0 in spine records, as do the other numbers left out below.
    bit(13, (uiFlags & kDisplacement) != 0);
    bit(14, (uiFlags & kRebuildPanel) != 0);
    bit(15, (uiFlags & kRefreshPanel) != 0);
    bit(16, (uiFlags & kDependents) != 0);
    bit(19, (uiFlags & kDrawBatches) != 0);
    bit(22, bCurve && curves.bClampProfile);
    bit(23, bCurve && curves.bVarianceToNode);
    // Set when the flag is absent, as is bit 28 further down. A row with no flags at all is
    // therefore saved and advanced.
    bit(24, (uiFlags & kNotSaved) == 0);
    bit(25, (uiFlags & kRefitHandDrawn) != 0);
    bit(27, (uiFlags & kPlainEdit) != 0);
    bit(28, (uiFlags & kBasic) == 0);
    bit(29, (uiFlags & kInheritedGeometry) != 0);
    return ui;
}

// One template record at its display position. Bounds of rows without a
// range stay 0 and 1.
struct PlacedRow
{
    // The display position and the template index are separate numberings. Geometry Types:Frond is
    // shown at 0 and has index 71. Code refers to properties by index, so rows can be moved on
    // screen by changing positions alone.
    int nPos;
    TemplateRow row;

    // The default is held as another kind than the type until a value is set.
    constexpr PlacedRow StoredAs(uint32_t eKind, float fValue) const
    {
        // Only the kind and value of the default change; the type stays what the row was built
        // with. Frond:Shape:Contour style is an integer property whose default is held as the
        // boolean 1.
        PlacedRow placed = *this;
        placed.row.eDefaultKind = eKind;
        placed.row.fDefault = fValue;
        return placed;
    }
};

// The one place where rows are put together; the helpers below fix the arguments their sort of row
// does not need. nLinked is -1 for a row without a linked property.
constexpr PlacedRow MakeRow(int nPos, int nIndex, const char* pName, uint32_t eType, float fDefault, float fMin,
                            float fMax, bool bCurve, const Curves& curves, int nSeed, uint32_t uiFlags, int nLinked,
                            const char* pLabels)
{
    // The values are assigned by position, so this list has to follow the order of TemplateRow's
    // fields. The type appears twice, as the property's type and as the kind of its default, and
    // the variance begins as kind 0 with amount 0.
    TemplateRow row{nIndex, pName, eType, eType, fDefault, 0, 0.0f, fMin, fMax, nSeed,
                    PackFlags(uiFlags, bCurve, curves), pLabels, nLinked};
    if (bCurve)
    {
        // The variance takes the property's type as its kind, so an integer seed varies as an
        // integer. Without variance the 0 from above stays, whatever amount the curves hold.
        if (curves.bVariance)
        {
            row.eVarianceKind = eType;
            row.fVariance = curves.fVariance;
        }
        // A preset of 0 is not written, so the field keeps the default that TemplateRow gives it.
        // The same holds for the profile preset.
        if (curves.nParent != 0)
            row.nParentPreset = curves.nParent;
        if (curves.nProfile != 0)
            row.nProfilePreset = curves.nProfile;
        row.fCascade = curves.fCascade;
    }
    return PlacedRow{nPos, row};
}

// The default is kept as 1 or 0 in a float, like the defaults of the other types. Toggles have no
// curves, seed or linked property.
constexpr PlacedRow Toggle(int nPos, int nIndex, const char* pName, bool bDefault, uint32_t uiFlags)
{
    return MakeRow(nPos, nIndex, pName, kBool, bDefault ? 1.0f : 0.0f, 0.0f, 1.0f, false, Curves(), kNoSeed, uiFlags,
                   -1, nullptr);
}

// The labels are one string with bars between them, and the default is the number of a label. The
// bounds of 0 and 1 say nothing about how many labels there are: Bifurcation:Break:Style has five.
// Labels must keep their order, because the number is what the property holds.
constexpr PlacedRow Choice(int nPos, int nIndex, const char* pName, int nDefault, const char* pLabels,
                           uint32_t uiFlags, int nSeed = kNoSeed)
{
    return MakeRow(nPos, nIndex, pName, kInt, static_cast<float>(nDefault), 0.0f, 1.0f, false, Curves(), nSeed,
                   uiFlags, -1, pLabels);
}

// A number with a range but without curves, variance or seed, such as Segments:Accuracy or the
// ambient occlusion settings.
constexpr PlacedRow Plain(int nPos, int nIndex, const char* pName, uint32_t eType, float fDefault, float fMin,
                          float fMax, uint32_t uiFlags)
{
    return MakeRow(nPos, nIndex, pName, eType, fDefault, fMin, fMax, false, Curves(), kNoSeed, uiFlags, -1, nullptr);
}

// An Integer id of an asset (material or displacement map), 0 by default.
constexpr PlacedRow Reference(int nPos, int nIndex, const char* pName, int nSeed, uint32_t uiFlags)
{
    // The caller chooses the flag that tells what the id refers to: kDisplacement for the three
    // displacement sources, kMaterial for Physics:Cap override. The bounds of 0 and 1 do not limit
    // the id.
    return MakeRow(nPos, nIndex, pName, kInt, 0.0f, 0.0f, 1.0f, false, Curves(), nSeed, uiFlags, -1, nullptr);
}

// nLinked is the template index of the displacement source that belongs to the material: 37 for
// the branch (16), 56 for the cap (50) and 89 for the frond (79). It is not a display position, so
// it must follow if one of those rows gets another index.
constexpr PlacedRow MaterialGroup(int nPos, int nIndex, const char* pName, int nSeed, int nLinked,
                                  uint32_t uiFlags)
{
    return MakeRow(nPos, nIndex, pName, kInt, 0.0f, 0.0f, 1.0f, false, Curves(), nSeed,
                   uiFlags | kMaterial | kMaterialGroup, nLinked, nullptr);
}

// Passing true for bCurve is what makes the curve description count; without it MakeRow and
// PackFlags ignore it.
constexpr PlacedRow Real(int nPos, int nIndex, const char* pName, float fDefault, float fMin, float fMax,
                         Curves curves, int nSeed, uint32_t uiFlags)
{
    return MakeRow(nPos, nIndex, pName, kReal, fDefault, fMin, fMax, true, curves, nSeed, uiFlags, -1, nullptr);
}

// Same as Real() with the integer type. Default and bounds are still floats, so large integers are
// subject to float rounding.
constexpr PlacedRow Int(int nPos, int nIndex, const char* pName, float fDefault, float fMin, float fMax,
                        Curves curves, int nSeed, uint32_t uiFlags)
{
    return MakeRow(nPos, nIndex, pName, kInt, fDefault, fMin, fMax, true, curves, nSeed, uiFlags, -1, nullptr);
}

// This is 2 to the power of 31. The largest 32-bit signed integer, 2147483647, has no float of its
// own and would round to this same value.
constexpr float kSeedMax = 2147483648.0f;
// Shared by the two control point style rows, so that a style number means the same for new curves
// and for resampled ones.
constexpr const char* kPointStyles = "Corner|Linear|Smooth";
// Shared by the base and detail layers; a changed order would give existing numbers another
// meaning in both.
constexpr const char* kTexCoordStyles = "Relative|U relative|V relative|Absolute";

// clang-format off
constexpr PlacedRow kRows[] = {
    // Geometry Types
    Toggle(0, 71, "Geometry Types:Frond", false, kGeometry | kBasic | kRefreshPanel),
    Toggle(1, 176, "Geometry Types:Leaf style fronds", false, kSkeleton | kBasic | kRefreshPanel | kDrawBatches),
    Toggle(2, 12, "Geometry Types:Branch", true, kSkeleton | kBasic | kRefreshPanel),
    Toggle(3, 155, "Geometry Types:Cap", true, kSkeleton | kBasic | kRefreshPanel),
    // Hand Drawn
    Toggle(4, 181, "Hand Drawn:Toggle hand drawn", false, kSkeleton | kBasic | kDependents | kPlainEdit),
    Choice(5, 172, "Hand Drawn:New:Control point style", 0, kPointStyles, kSkeleton),
    Real(6, 171, "Hand Drawn:New:Curve fit", 0.75f, 0, kMax, Parent(1).NoVariance(), kNoSeed, 0),
    Choice(7, 174, "Hand Drawn:Resample:Control point style", 0, kPointStyles, kSkeleton | kRefitHandDrawn),
    Real(8, 173, "Hand Drawn:Resample:Curve fit scalar", 1, 0, kMax, Parent(1).NoVariance(), kNoSeed, kRefitHandDrawn),
    // Segments
    Plain(9, 132, "Segments:Multiplier", kReal, 1, 0, 2, kSkeleton | kBasic),
    Choice(10, 95, "Segments:Style", 1, "Relative|Length relative|Radial/width relative|Absolute", kSkeleton | kDependents),
    Plain(11, 0, "Segments:Accuracy", kInt, 50, 0, 100000, kSkeleton),
    Int(12, 1, "Segments:Length", 20, 1, 100000, Parent(1).Profile(1).Distribution().NoVariance(), kNoSeed, kSkeleton),
    Real(13, 150, "Segments:Optimization", 0, 0, kMax, Parent(1).Profile(1).Vary(0), kNoSeed, kSkeleton),
    Int(14, 13, "Segments:Radial", 10, 3, 100000, Parent(1).Profile(1).NoVariance(), kNoSeed, kGeometry),
    Int(15, 55, "Segments:Cap", 1, 1, 100000, Parent(1).NoVariance(), kNoSeed, kGeometry),
    Int(16, 67, "Segments:Weld", 2, 1, 100000, Parent(1).NoVariance(), kNoSeed, kSkeleton),
    Int(17, 72, "Segments:Frond shape", 1, 1, 100000, Parent(1).NoVariance(), kNoSeed, kGeometry),
    Real(18, 151, "Segments:Frond optimization", 0, 0, kMax, Parent(1).Profile(1).Vary(0), kNoSeed, kGeometry),
    // Spine
    Choice(19, 188, "Spine:Length style", 0, "Absolute|Relative", kSkeleton | kRefreshPanel),
    Real(20, 189, "Spine:Length %", 0.5f, 0, kMax, Parent(1).Vary(0).Cascade(1), kSpine, kSkeleton | kBasic),
    Toggle(21, 190, "Spine:Limit length", false, kSkeleton | kRefreshPanel),
    Real(22, 2, "Spine:Length", 20, 0, kMax, Parent(1).Vary(5).Cascade(1), kSpine, kSkeleton | kBasic),
    Real(23, 3, "Spine:Start angle", 0, -1, 1, Parent(1).Vary(0), kSpine, kSkeleton | kBasic),
    Real(24, 10, "Spine:Alignment", 1, 0, 1, Parent(1).Vary(0), kSpine, kSkeleton),
    Real(25, 11, "Spine:Roll", 0, -1, 1, Parent(1).Profile(1).Vary(0), kSpine, kSkeleton),
    Toggle(26, 209, "Spine:Unify orientation", false, kSkeleton | kBasic | kRefreshPanel),
    Toggle(27, 180, "Spine:Perturbance", true, kSkeleton | kBasic | kRefreshPanel),
    Int(28, 5, "Spine:Disturbance seed", 15000, 0, kSeedMax, Parent(1).Vary(15000), kSpine, kSkeleton),
    Real(29, 4, "Spine:Disturbance", 0.1f, -kMax, kMax, Parent(1).Profile(3).Vary(0.05f), kSpine, kSkeleton),
    Real(30, 133, "Spine:Jink frequency", 0.05f, 0, 1, Parent(1).Profile(9).Vary(0), kSpine, kSkeleton),
    Real(31, 134, "Spine:Jink amount", 0.25f, 0, kMax, Parent(1).Profile(9).Vary(0.2f), kSpine, kSkeleton),
    Real(32, 6, "Spine:Break chance", 0.2f, 0, 1, Parent(8).Vary(0), kSpine, kSkeleton),
    Toggle(33, 7, "Spine:Broken", false, kSkeleton),
    Real(34, 8, "Spine:Break spot", 0.5f, 0, 1, Parent(1).Vary(0.25f), kSpine, kSkeleton),
    Int(35, 9, "Spine:Break seed", 15000, 0, kSeedMax, Parent(1).Vary(15000), kSpine, kSkeleton),
    // Bifurcation
    Int(36, 110, "Bifurcation:Seed", 15000, 0, kSeedMax, Parent(1).Vary(15000), kSpine, kSkeleton),
    Real(37, 111, "Bifurcation:Chance", 0.2f, 0, 1, Parent(1).Vary(0), kSpine, kSkeleton | kBasic),
    Toggle(38, 112, "Bifurcation:Bifurcated", false, kSkeleton | kBasic),
    Real(39, 113, "Bifurcation:Spot", 0.4f, 0, 1, Parent(1).Vary(0.1f), kSpine, kSkeleton | kBasic),
    Real(40, 114, "Bifurcation:Angle", 0.25f, 0, 1, Parent(1).Profile(1).Vary(0).VarianceToNode(), kSpine, kSkeleton | kBasic),
    Real(41, 120, "Bifurcation:Left angle", 0, -kMax, kMax, Parent(1).Vary(0), kSpine, kSkeleton),
    Real(42, 122, "Bifurcation:Right angle", 0, -kMax, kMax, Parent(1).Vary(0), kSpine, kSkeleton),
    Real(43, 115, "Bifurcation:Distance", 0.8f, 0, kMax, Parent(1).Vary(0), kSpine, kSkeleton),
    Real(44, 118, "Bifurcation:Radius scale", 0.85f, 0, 1, Parent(1).Vary(0).VarianceToNode(), kSpine, kSkeleton),
    Real(45, 121, "Bifurcation:Left radius scale", 1, -kMax, kMax, Parent(1).Vary(0), kSpine, kSkeleton),
    Real(46, 123, "Bifurcation:Right radius scale", 1, -kMax, kMax, Parent(1).Vary(0), kSpine, kSkeleton),
    Toggle(47, 147, "Bifurcation:Adjust frequency", false, kSkeleton),
    Toggle(48, 87, "Bifurcation:Adjust frond start", false, kGeometry),
    Real(49, 116, "Bifurcation:Web:Angle", 0.9f, 0.5f, 1, Parent(1).Vary(0), kSpine, kSkeleton),
    Real(50, 117, "Bifurcation:Web:Thickness", 0.5f, 0, 1, Parent(1).Vary(0), kSpine, kSkeleton),
    Real(51, 119, "Bifurcation:Web:Spread", 0.5f, 0, 1, Parent(1).Vary(0), kSpine, kSkeleton),
    Choice(52, 127, "Bifurcation:Break:Style", 0, "Random|Left|Right|Both|Neither", kSkeleton),
    Real(53, 124, "Bifurcation:Break:Left break spot", 0.1f, -1, 1, Parent(1).Vary(0), kSpine, kSkeleton),
    Real(54, 125, "Bifurcation:Break:Right break spot", 0.1f, -1, 1, Parent(1).Vary(0), kSpine, kSkeleton),
    Real(55, 126, "Bifurcation:Break:Cap variance", 0.5f, 0, 1, Parent(1).Vary(0.25f), kSpine, kSkeleton),
    // Frond
    Real(56, 75, "Frond:Shape:Width", 1, 0, kMax, Parent(1).Profile(1).Vary(0), kFrond, kGeometry | kBasic),
    Real(57, 76, "Frond:Shape:Height", 0.5f, -kMax, kMax, Parent(1).Profile(1).Vary(0), kFrond, kGeometry | kBasic),
    Real(58, 74, "Frond:Shape:Contour", 1, 0, kMax, Profile(9).NoVariance().NoValue(), kFrond, kGeometry | kBasic),
    Choice(59, 73, "Frond:Shape:Contour style", 1, "Right side|Full width", kGeometry).StoredAs(kBool, 1),
    Choice(60, 84, "Frond:Mapping", 0, "Centered surface|Surface|Planar", kSkeleton),
    Choice(61, 77, "Frond:Flip", 0, "None|Mapping|Shape|Both", kGeometry),
    Toggle(62, 78, "Frond:Shape:Lock aspect ratio", true, kGeometry),
    Real(63, 80, "Frond:Start", 0, 0, 1, Parent(1).Vary(0), kFrond, kGeometry),
    Real(64, 81, "Frond:End", 1, 0, 1, Parent(1).Vary(0), kFrond, kGeometry),
    Real(65, 88, "Frond:Roll", 1, -kMax, kMax, Parent(1).Profile(1).Vary(0), kFrond, kGeometry),
    Int(66, 82, "Frond:Count", 1, 1, 100000, Parent(1).Vary(0), kNoSeed, kGeometry),
    Real(67, 83, "Frond:Spacing", 1, -kMax, kMax, Parent(1).Profile(1).Vary(0), kFrond, kGeometry),
    Real(68, 85, "Frond:Normals:Alignment", 1, -kMax, kMax, Parent(1).Profile(1).Vary(0), kFrond, kGeometry),
    Real(69, 86, "Frond:Normals:Spread", 0.5f, -kMax, kMax, Parent(1).Profile(1).Vary(0), kFrond, kGeometry),
    Real(70, 204, "Frond:Normals:Light seam reduction", 0, 0, 1, Parent(1).Profile(6).Vary(0), kFrond, kGeometry | kBasic),
    Toggle(71, 183, "Frond:Normals:Two sided", false, kGeometry | kRefreshPanel),
    Toggle(72, 182, "Frond:Normals:Invert", false, kGeometry | kRefreshPanel),
    Real(73, 158, "Frond:Mesh:Normal bias", 1, 0, 1, Parent(1).Vary(0), kFrond, kGeometry),
    Choice(74, 159, "Frond:Mesh:Offset direction", 0, "Frond|Spine", kGeometry, kFrond),
    Real(75, 160, "Frond:Mesh:Z scale", 1, -kMax, kMax, Parent(1).Profile(1).Vary(0), kFrond, kGeometry),
    // Branch
    Choice(76, 191, "Branch:Radius style", 1, "Absolute|Relative", kSkeleton),
    Real(77, 14, "Branch:Radius", 0.75f, 0, kMax, Parent(1).Profile(4).Vary(0.05f), kBranch, kSkeleton | kBasic),
    Toggle(78, 152, "Branch:Clamp radius", true, kSkeleton | kRefreshPanel),
    Real(79, 15, "Branch:Light seam reduction", 0, 0, 1, Parent(1).Profile(1).Vary(0), kBranch, kGeometry),
    Real(80, 184, "Branch:Roll", 0, -1, 1, Parent(1).Vary(0), kBranch, kGeometry),
    Int(81, 44, "Branch:Flares:Seed", 15000, 0, kSeedMax, Parent(1).Vary(15000), kBranch, kGeometry),
    Int(82, 45, "Branch:Flares:Number", 0, 0, kMax, Parent(1).Vary(0), kBranch, kGeometry | kBasic),
    Real(83, 46, "Branch:Flares:Balance", 1, 0, 1, Parent(1).Vary(0), kBranch, kGeometry),
    Real(84, 48, "Branch:Flares:Width", 0.5f, 0, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Real(85, 47, "Branch:Flares:Length", 1, 0, kMax, Parent(1).Profile(1).Vary(0), kBranch, kGeometry),
    Real(86, 49, "Branch:Flares:Height", 3, 0, kMax, Parent(1).Profile(4).Vary(0), kBranch, kGeometry),
    Real(87, 51, "Branch:Cap:Angle", 0, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Real(88, 52, "Branch:Cap:Scale", 1, 0, 1, Parent(1).Vary(0), kBranch, kGeometry),
    Real(89, 53, "Branch:Cap:Border", 0, 0, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Real(90, 54, "Branch:Cap:Offset", 0, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Real(91, 62, "Branch:Cap:Slope", 0.5f, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Toggle(92, 63, "Branch:Welding:Enabled", false, kSkeleton | kBasic | kRefreshPanel),
    Choice(93, 205, "Branch:Welding:Style", 0, "Classic|Growth friendly", kSkeleton | kBasic | kRefreshPanel | kDependents),
    Toggle(94, 66, "Branch:Welding:Blend texture", false, kGeometry),
    Real(95, 64, "Branch:Welding:Normal blending", 0, 0, 1, Profile(6).NoVariance().NoValue(), kNoSeed, kGeometry),
    Real(96, 70, "Branch:Welding:Distance", 1.5f, 0, kMax, Parent(1).Profile(4).Vary(0), kNoSeed, kSkeleton),
    Real(97, 199, "Branch:Welding:Ratio", 0.75f, 0, kMax, Parent(1).Profile(4).Vary(0), kNoSeed, kSkeleton),
    Real(98, 68, "Branch:Welding:Upper spread", 2, 0, kMax, Parent(1).Vary(0), kNoSeed, kSkeleton),
    Real(99, 69, "Branch:Welding:Lower spread", 2, 0, kMax, Parent(1).Vary(0), kNoSeed, kSkeleton),
    Choice(100, 194, "Branch:Welding:Intersection Blending:Style", 0, "Standard|Force|Disabled", kSkeleton | kBasic | kDependents),
    Real(101, 65, "Branch:Welding:Intersection Blending:Texture pull", 0.2f, 0, 1, Parent(1).Vary(0), kNoSeed, kSkeleton),
    Real(102, 192, "Branch:Welding:Intersection Blending:Offset", 0, -2, 0.5f, Parent(1).Vary(0), kNoSeed, kSkeleton),
    // Texture Coordinates
    Choice(103, 17, "Texture Coordinates:Layer", 0, "Base|Detail|Both", kRebuildPanel | kNotSaved),
    Choice(104, 18, "Texture Coordinates:Base:Style", 0, kTexCoordStyles, kGeometry),
    Choice(105, 154, "Texture Coordinates:Base:U correction", 1, "None|Early|Late", kGeometry),
    Toggle(106, 186, "Texture Coordinates:Base:U lock", true, kSkeleton | kRefreshPanel),
    Real(107, 19, "Texture Coordinates:Base:U tile", 1, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry | kBasic),
    Real(108, 20, "Texture Coordinates:Base:V tile", 1, -kMax, kMax, Parent(1).Profile(1).Vary(0), kBranch, kGeometry | kBasic),
    Real(109, 21, "Texture Coordinates:Base:U offset", 0, -kMax, kMax, Parent(1).Vary(1), kBranch, kGeometry),
    Real(110, 22, "Texture Coordinates:Base:V offset", 0, -kMax, kMax, Parent(1).Vary(1), kBranch, kGeometry),
    Real(111, 23, "Texture Coordinates:Base:Twist", 0, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Toggle(112, 24, "Texture Coordinates:Base:Flip twist", true, kGeometry),
    Choice(113, 25, "Texture Coordinates:Detail:Style", 0, kTexCoordStyles, kGeometry),
    Toggle(114, 187, "Texture Coordinates:Detail:U lock", true, kSkeleton | kBasic | kRefreshPanel),
    Real(115, 26, "Texture Coordinates:Detail:U tile", 1, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry | kBasic),
    Real(116, 27, "Texture Coordinates:Detail:V tile", 1, -kMax, kMax, Parent(1).Profile(1).Vary(0), kBranch, kGeometry | kBasic),
    Real(117, 28, "Texture Coordinates:Detail:U offset", 0, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Real(118, 29, "Texture Coordinates:Detail:V offset", 0, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Real(119, 30, "Texture Coordinates:Detail:Twist", 0, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Toggle(120, 31, "Texture Coordinates:Detail:Flip twist", true, kGeometry),
    Choice(121, 32, "Texture Coordinates:Detail:Clamp:Style", 0, "Both|U|V|Neither", kGeometry),
    Real(122, 33, "Texture Coordinates:Detail:Clamp:Left", 0, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Real(123, 34, "Texture Coordinates:Detail:Clamp:Right", 1, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Real(124, 35, "Texture Coordinates:Detail:Clamp:Bottom", 0, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Real(125, 36, "Texture Coordinates:Detail:Clamp:Top", 1, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    // Materials
    MaterialGroup(126, 16, "Materials:Branch", kBranch, 37, kSkeleton | kBasic),
    MaterialGroup(127, 50, "Materials:Cap", kBranch, 56, kSkeleton | kBasic),
    MaterialGroup(128, 79, "Materials:Frond", kFrond, 89, kSkeleton | kBasic | kGeometryColumn | kInheritedGeometry),
    Toggle(129, 193, "Materials:Sync index", true, kSkeleton | kRefreshPanel),
    // Displacement
    Reference(130, 37, "Displacement:Branch:Source", kNoSeed, kGeometry | kDisplacement),
    Choice(131, 38, "Displacement:Branch:Mapping", 0, "Use base tex coords|Override base tex coords", kGeometry).StoredAs(kReal, 0),
    Real(132, 39, "Displacement:Branch:Amount", 0.5f, -kMax, kMax, Parent(1).Profile(1).Vary(0), kBranch, kGeometry),
    Real(133, 156, "Displacement:Branch:Jaggedness", 0, -kMax, kMax, Parent(1).Profile(1).Vary(0), kBranch, kGeometry),
    Real(134, 157, "Displacement:Branch:Jaggedness tile", 1, -kMax, kMax, Parent(1).Profile(1).Vary(0), kBranch, kGeometry),
    Real(135, 148, "Displacement:Branch:Offset", 0, -1, 1, Parent(1).Vary(0), kBranch, kGeometry),
    Int(136, 40, "Displacement:Branch:U tile", 1, 0, 100000, Parent(1).Vary(0), kBranch, kGeometry),
    Real(137, 41, "Displacement:Branch:V tile", 1, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Real(138, 42, "Displacement:Branch:U offset", 0, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Real(139, 43, "Displacement:Branch:V offset", 0, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Reference(140, 56, "Displacement:Cap:Source", kNoSeed, kGeometry | kDisplacement).StoredAs(kReal, 0),
    Real(141, 57, "Displacement:Cap:Amount", 0.25f, -kMax, kMax, Parent(1).Profile(1).Vary(0), kBranch, kGeometry),
    Real(142, 58, "Displacement:Cap:U offset", 0, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Real(143, 59, "Displacement:Cap:V offset", 0, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Real(144, 60, "Displacement:Cap:UV tile", 1, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Real(145, 61, "Displacement:Cap:Angle", 0, -kMax, kMax, Parent(1).Vary(0), kBranch, kGeometry),
    Reference(146, 89, "Displacement:Frond:Source", kNoSeed, kGeometry | kDisplacement).StoredAs(kReal, 0),
    Real(147, 90, "Displacement:Frond:Amount", 0, -kMax, kMax, Parent(1).Profile(1).Vary(0), kFrond, kGeometry),
    Real(148, 149, "Displacement:Frond:Offset", 0, -1, 1, Parent(1).Vary(0), kFrond, kGeometry),
    Real(149, 91, "Displacement:Frond:U tile", 1, 0, 100000, Parent(1).Vary(0), kFrond, kGeometry),
    Real(150, 92, "Displacement:Frond:V tile", 1, -kMax, kMax, Parent(1).Vary(0), kFrond, kGeometry),
    Real(151, 93, "Displacement:Frond:U offset", 0, -kMax, kMax, Parent(1).Vary(0), kFrond, kGeometry),
    Real(152, 94, "Displacement:Frond:V offset", 0, -kMax, kMax, Parent(1).Vary(0), kFrond, kGeometry),
    // Ambient Occlusion
    Plain(153, 97, "Ambient Occlusion:Offset", kReal, 0.3f, -kMax, kMax, kDrawBatches),
    Plain(154, 98, "Ambient Occlusion:Contrast", kReal, 1, 0, kMax, kDrawBatches),
    Plain(155, 99, "Ambient Occlusion:Min", kReal, 0.3f, 0, 1, kDrawBatches),
    Plain(156, 100, "Ambient Occlusion:Max", kReal, 1, 0, 1, kDrawBatches),
    // Level of Detail
    Toggle(157, 138, "Level of Detail:Keep override", false, kGeometry),
    Real(158, 153, "Level of Detail:Optimization", 0.25f, 0, kMax, Parent(1).Profile(3).Lod().Vary(0), kNoSeed, kSkeleton),
    Real(159, 139, "Level of Detail:Segment multiplier", 1, 0, 1, Profile(8).Lod().NoVariance().NoValue(), kNoSeed, kGeometry | kBasic),
    Real(160, 101, "Level of Detail:Length segments", 1, 0, 1, Profile(1).Lod().NoVariance().NoValue(), kNoSeed, kGeometry),
    Real(161, 102, "Level of Detail:Radial segments", 1, 0, 1, Profile(1).Lod().NoVariance().NoValue(), kNoSeed, kGeometry),
    Real(162, 103, "Level of Detail:Cap rings", 1, 0, 1, Profile(1).Lod().NoVariance().NoValue(), kNoSeed, kGeometry),
    Real(163, 104, "Level of Detail:Frond shape segments", 1, 0, 1, Profile(1).Lod().NoVariance().NoValue(), kNoSeed, kGeometry),
    Real(164, 105, "Level of Detail:Frond count", 1, 0, 1, Profile(1).Lod().NoVariance().NoValue(), kNoSeed, kGeometry),
    Real(165, 175, "Level of Detail:Frond size scalar", 1, 0, kMax, Parent(1).Vary(0), kLod, kGeometry),
    Real(166, 106, "Level of Detail:Branch volume threshold", 1, 0, 1, Parent(1).Profile(8).Lod().Vary(0), kLod, kGeometry | kBasic),
    Real(167, 107, "Level of Detail:Cap threshold", 1, 0, 1, Parent(1).Profile(4).Lod().Vary(0), kLod, kGeometry | kBasic),
    Real(168, 108, "Level of Detail:Frond area threshold", 1, 0, 1, Parent(1).Profile(1).Lod().Vary(0), kLod, kGeometry | kBasic),
    Real(169, 178, "Level of Detail:Frond mesh index", 1, 0, 1, Parent(1).Profile(4).Lod().NoVariance(), kNoSeed, kGeometry | kBasic),
    Real(170, 109, "Level of Detail:Bones", 1, 0, 1, Profile(1).Lod().NoVariance().NoValue(), kNoSeed, kGeometry),
    // Wind
    Toggle(171, 128, "Wind:Apply", false, kSkeleton | kBasic),
    Real(172, 129, "Wind:Weight", 1, -kMax, kMax, Parent(1).Profile(5).Vary(0), kSpine, kSkeleton | kBasic),
    Real(173, 130, "Wind:Offset", 0, -1, 1, Parent(1).Vary(1), kSpine, kSkeleton),
    Real(174, 131, "Wind:Rotation", 0, -kMax, kMax, Parent(1).Vary(1), kSpine, kSkeleton),
    Toggle(175, 185, "Wind:Frond style ripple", false, kSkeleton | kBasic | kPlainEdit),
    Real(176, 135, "Wind:Fronds:Ripple U", 0.5f, -kMax, kMax, Parent(1).Vary(0.1f), kFrond, kGeometry),
    Real(177, 136, "Wind:Fronds:Ripple V", 10, -kMax, kMax, Parent(1).Vary(1), kFrond, kGeometry),
    Real(178, 137, "Wind:Fronds:Ripple scale", 1, -kMax, kMax, Parent(1).Profile(1).Vary(0.1f), kFrond, kGeometry),
    Choice(179, 177, "Wind:Group", 0, "1|2", kSkeleton | kDependents),
    Toggle(180, 179, "Wind:Edit global wind", false, kSkeleton | kPlainEdit),
    // Growth
    Real(181, 195, "Growth:Speed scale", 1, 0, kMax, Parent(1).Profile(3).Vary(0).ClampProfile(), kBranch, kSkeleton | kBasic),
    Real(182, 196, "Growth:Radius", 0, 0, kMax, Profile(3).NoVariance().NoValue().ClampProfile(), kBranch, kSkeleton | kBasic),
    Real(183, 198, "Growth:Smoothing", 0, 0, 1, Parent(1).Vary(0).ClampProfile(), kBranch, kSkeleton | kBasic),
    Real(184, 203, "Growth:Start Scalars:Size", 0, 0, 1, Parent(1).Vary(0).ClampProfile(), kSpine, kSkeleton | kBasic),
    Real(185, 197, "Growth:Start Scalars:Start angle", 1, 0, kMax, Parent(1).Profile(3).Vary(0).ClampProfile(), kBranch, kSkeleton | kBasic),
    Choice(186, 201, "Growth:Timing:Sync with", 0, "Parent|Siblings|Parent's start and end|In place", kSkeleton | kBasic | kRefreshPanel, kBranch).StoredAs(kReal, 0),
    Real(187, 200, "Growth:Timing:Start %", 1, 0, 1, Parent(1).Vary(0).ClampProfile(), kBranch, kSkeleton | kBasic),
    Real(188, 202, "Growth:Timing:Offset", 0, -kMax, kMax, Parent(1).Vary(0).ClampProfile(), kBranch, kSkeleton | kBasic),
    Toggle(189, 207, "Growth:Mapping:Pull texture", true, kSkeleton | kBasic | kRefreshPanel),
    Toggle(190, 206, "Growth:Mapping:Animate displacement", false, kSkeleton | kBasic | kRefreshPanel),
    // Physics
    Toggle(191, 143, "Physics:Use frond geometry", false, kSkeleton),
    Choice(192, 140, "Physics:Bone style", 0, "Absolute|Relative", kSkeleton | kDependents),
    Int(193, 96, "Physics:Bones", 1, 0, 100000, Parent(1).Profile(1).Distribution().Vary(0), kNoSeed, kGeometry),
    Real(194, 145, "Physics:Radius scalar", 1, 0.001f, kMax, Parent(1).Profile(1).NoVariance(), kNoSeed, kGeometry),
    Real(195, 146, "Physics:Length scalar", 1, 0, 1, Parent(1).NoVariance(), kNoSeed, kGeometry),
    Real(196, 144, "Physics:Density", 1, 0, kMax, Parent(1).Profile(1).Vary(0.1f), kSpine, kGeometry),
    Real(197, 141, "Physics:Breakable chance", 0, 0, 1, Parent(1).Profile(2).Vary(0), kNoSeed, kGeometry),
    Reference(198, 142, "Physics:Cap override", kBranch, kGeometry | kMaterial),
    Real(199, 161, "Physics:APEX Factors:Joint break force", 1, 0, kMax, Parent(1).Profile(1).Vary(0), kNoSeed, kGeometry),
    Real(200, 162, "Physics:APEX Factors:Joint break torque", 1, 0, kMax, Parent(1).Profile(1).Vary(0), kNoSeed, kGeometry),
    Real(201, 163, "Physics:APEX Factors:Joint spring force", 1, 0, kMax, Parent(1).Profile(1).Vary(0), kNoSeed, kGeometry),
    Real(202, 164, "Physics:APEX Factors:Joint damping", 1, 0, kMax, Parent(1).Profile(1).Vary(0), kNoSeed, kGeometry),
    Real(203, 165, "Physics:APEX Factors:Branch swing range", 1, 0, kMax, Parent(1).Profile(1).Vary(0), kNoSeed, kGeometry),
    Real(204, 166, "Physics:APEX Factors:Plastic threshold angle", 1, 0, kMax, Parent(1).Profile(1).Vary(0), kNoSeed, kGeometry),
    Real(205, 167, "Physics:APEX Factors:Length moment", 1, 0, kMax, Parent(1).Profile(1).Vary(0), kNoSeed, kGeometry),
    Real(206, 168, "Physics:APEX Factors:Radial moment", 1, 0, kMax, Parent(1).Profile(1).Vary(0), kNoSeed, kGeometry),
    Real(207, 169, "Physics:APEX Factors:Cross scale 1", 1, 0, kMax, Parent(1).Profile(1).Vary(0), kNoSeed, kGeometry),
    Real(208, 170, "Physics:APEX Factors:Cross scale 2", 1, 0, kMax, Parent(1).Profile(1).Vary(0), kNoSeed, kGeometry),
    // Lightmap
    Real(209, 208, "Lightmap:Scale", 1, 0, kMax, Parent(1).Profile(8).Distribution().Vary(0), kBranch, kSkeleton | kBasic),
};
// clang-format on

constexpr size_t kRowCount = std::size(kRows);
// Adding a property takes a higher kTemplateSize, a row, an unused index and a position; rows
// shown after it move up by one. Forgetting any of these stops the build here or at the two checks
// below.
static_assert(kRowCount == CSpineNode::kTemplateSize, "the spine template has one row per property");

// Whether the rows name every display position (or every template index)
// exactly once.
constexpr bool CoversEveryIndex(bool bPositions)
{
    // The rows number exactly kTemplateSize, so if each value is in range and none repeats, none
    // can be missing. That is why finding no duplicate is enough and no second pass looks for
    // gaps.
    bool abSeen[CSpineNode::kTemplateSize] = {};
    for (const PlacedRow& row : kRows)
    {
        const int nValue = bPositions ? row.nPos : row.row.nIndex;
        // The range tests come first so that abSeen is not read outside its bounds.
        if (nValue < 0 || nValue >= CSpineNode::kTemplateSize || abSeen[nValue])
            return false;
        abSeen[nValue] = true;
    }
    return true;
}
// Position gaps or repeats would leave an entry of the display order at 0 or overwrite one, so
// they are refused at compile time.
static_assert(CoversEveryIndex(true), "every display position once");
// Catches a row that was copied without giving it a new index, which would otherwise replace
// another property's record without any message.
static_assert(CoversEveryIndex(false), "every template index once");

NodePropertyTemplate BuildSpineTemplate(HostConsole& console)
{
    NodePropertyTemplate templ;
    // The names are in the order spine, branch, frond, LOD; a seed column selects its name by
    // position, so both have to be changed together.
    templ.m_vSeedNames = {"Random Seeds:Spine", "Random Seeds:Branch", "Random Seeds:Frond", "Random Seeds:LOD"};
    // Sized before filling because the rows come in display order and their records are written
    // out of sequence.
    templ.m_vRecords.resize(kRowCount);
    // The record goes to the slot of its template index: the first row, with index 71, fills slot
    // 71. The index check above makes sure each slot is written once.
    for (const PlacedRow& row : kRows)
        templ.m_vRecords[static_cast<size_t>(row.row.nIndex)] = MakeTemplateRecord(row.row);
    // The display order: entry p holds the template index of the row at p.
    RequireMatchingPropertyOrder(console, "SpineNode", "CSpineNode", templ.m_vRecords.size(), kRowCount);
    // Example: entry 0 becomes 71, entry 1 becomes 176 and entry 2 becomes 12, so walking this
    // vector visits the records as the property bar shows them.
    templ.m_vOrder.resize(kRowCount);
    for (const PlacedRow& row : kRows)
        templ.m_vOrder[static_cast<size_t>(row.nPos)] = row.row.nIndex;
    return templ;
}

// Built once per process, on first use; a function-local static is
// initialised once even when the first request comes from a worker thread.
// A template whose build is broken is reported to the console of the first
// caller.
const NodePropertyTemplate& GetSpineTemplate(HostConsole& console)
{
    // The console matters to the first call alone; later calls return the finished template and
    // ignore their argument.
    static const NodePropertyTemplate templ = BuildSpineTemplate(console);
    return templ;
}
} // namespace

void CSpineNode::BuildPropertyTemplate()
{
    // The result is dropped on purpose: the call makes sure the template exists, and repeating it
    // costs no second build.
    GetSpineTemplate(GetHostServices());
}

const std::vector<PropertyTemplateRecord>& CSpineNode::GetPropertyTemplate() const
{
    // The vector is indexed by template index, the same numbering as the node's records;
    // UpdateFromProperties relies on this when it pairs entry i of both. The reference stays valid
    // because the template is static and const.
    return GetSpineTemplate(GetHostServices()).m_vRecords;
}

const std::vector<int32_t>& CSpineNode::GetPropertyOrder() const
{
    // Maps a display position to a template index, not the other way round: entry 22 is 2,
    // Spine:Length.
    return GetSpineTemplate(GetHostServices()).m_vOrder;
}

const std::vector<std::string>& CSpineNode::GetSeedNames() const
{
    // The names belong to the class and not to one node, so every spine node returns the same
    // vector.
    return GetSpineTemplate(GetHostServices()).m_vSeedNames;
}
