/*
 * Turns the property records of a subdivision branch into one plain settings value for the mesh
 * build, leaving the node unchanged. Helpers read the two texture layers and the flares, and the
 * main function fills in the rest. Many properties are read twice, once for their number and once
 * for the curve kept in the same record. The two materials come from node members instead of
 * records, so the result is only as current as those members.
 */
#include "nodes/subdiv/SubDivMeshSettingsReader.h"

#include "HostServices.h"
#include "ZelVariant.h"
#include "node/CNodeTreeModel.h"
#include "node/NodePropertyRecord.h"
#include "node/TruncateToInt.h"
#include "nodes/MeshSettingsReads.h"
#include "nodes/subdiv/SubDivNode.h"

#include <algorithm>

namespace
{
// The layer whose records start at nStyle (style, U tile, V tile, U offset,
// V offset, twist).
TexCoordSettings ReadTexCoordLayer(const CSubDivNode& node, int nStyle)
{
    // The offsets below rely on the layer's six properties standing next to each other in the
    // node's property numbering. A property inserted among them would shift the later reads to
    // wrong records without a compile error.
    const int nValue = ReadRecordOption(node, nStyle);
    TexCoordSettings settings;
    settings.uTile = ReadRecordFloat(node, nStyle + 1);
    // The option names the axis that is relative, so kTexCoordVRelative makes U absolute and
    // kTexCoordURelative makes V absolute. kTexCoordAbsolute does both, and another value leaves
    // both relative.
    settings.uAbsolute = nValue == CSubDivNode::kTexCoordVRelative || nValue == CSubDivNode::kTexCoordAbsolute;
    settings.uOffset = ReadRecordFloat(node, nStyle + 3);
    // Clamping starts switched off with the full range of 0 to 1. ReadDetailLayer replaces these
    // values; the base layer keeps them.
    settings.uClamp = false;
    settings.clampLeft = 0.0f;
    settings.clampRight = 1.0f;
    settings.vAbsolute = nValue == CSubDivNode::kTexCoordURelative || nValue == CSubDivNode::kTexCoordAbsolute;
    const float fVTile = ReadRecordFloat(node, nStyle + 2);
    const float fSize = node.GetSizeScalar();
    // A relative V tile is divided by the size scalar: a tile of 2 at size 4 is stored as 0.5. A
    // size of 0 gives a tile of 0 instead of dividing by zero.
    settings.vTile = settings.vAbsolute ? fVTile : (fSize != 0.0f ? fVTile / fSize : 0.0f);
    // The sign is turned: a V offset of 0.25 in the record becomes -0.25, while the U offset is
    // taken as it is.
    settings.vOffset = -ReadRecordFloat(node, nStyle + 4);
    settings.vClamp = false;
    settings.clampBottom = 0.0f;
    settings.clampTop = 1.0f;
    settings.twist = ReadRecordFloat(node, nStyle + 5);
    return settings;
}

// The flip goes by the seed id's parity: with it on, a twist of 0.5 becomes -0.5 for seed id 4 and
// stays 0.5 for seed id 5.
TexCoordSettings ReadBaseLayer(const CSubDivNode& node)
{
    TexCoordSettings settings = ReadTexCoordLayer(node, CSubDivNode::kBaseStyle);
    // Every other sibling twists the other way.
    if (ReadRecordBool(node, CSubDivNode::kBaseFlipTwist) && node.m_uiSeedId % 2 == 0)
        settings.twist = -settings.twist;
    return settings;
}

TexCoordSettings ReadDetailLayer(const CSubDivNode& node)
{
    TexCoordSettings settings = ReadTexCoordLayer(node, CSubDivNode::kDetailStyle);
    const int nClamp = ReadRecordOption(node, CSubDivNode::kDetailClampStyle);
    // The one clamp option is split into a flag per axis, kClampBoth setting both. The four limits
    // are read whatever the option says, so they mean something only together with their flag.
    settings.uClamp = nClamp == CSubDivNode::kClampBoth || nClamp == CSubDivNode::kClampU;
    settings.vClamp = nClamp == CSubDivNode::kClampBoth || nClamp == CSubDivNode::kClampV;
    settings.clampLeft = ReadRecordFloat(node, CSubDivNode::kDetailClampLeft);
    settings.clampRight = ReadRecordFloat(node, CSubDivNode::kDetailClampRight);
    settings.clampBottom = ReadRecordFloat(node, CSubDivNode::kDetailClampBottom);
    settings.clampTop = ReadRecordFloat(node, CSubDivNode::kDetailClampTop);
    return settings;
}

SubDivFlareSettings ReadFlares(const CSubDivNode& node)
{
    SubDivFlareSettings flares;
    // "Number" reaches FLT_MAX: the count saturates.
    FlareSettings& placement = flares.m_placement;
    // A negative number ends as a count of 0.
    placement.m_nCount = std::max(TruncateToInt32(ReadRecordFloat(node, CSubDivNode::kFlaresNumber)), 0);
    const NodePropertyRecord* pWidthRecord = node.Records().GetPropertyRecord(CSubDivNode::kFlaresWidth);
    placement.m_fSizeScalar = node.GetSizeScalar();
    placement.m_fBalance = ReadRecordFloat(node, CSubDivNode::kFlaresBalance);
    // The width is the record's edit value, unlike its neighbours, which go through
    // ReadRecordFloat. A missing record gives 0.
    placement.m_fWidthEdit = pWidthRecord != nullptr ? pWidthRecord->GetEditValue().GetFloat() : 0.0f;
    // The height is already multiplied by the size scalar here, 0.5 at size 4 giving 2, whereas
    // the length below is passed on unscaled. Scaling the height again later would count the size
    // twice.
    placement.m_fHeight = ReadRecordFloat(node, CSubDivNode::kFlaresHeight) * placement.m_fSizeScalar;
    placement.m_fLength = ReadRecordFloat(node, CSubDivNode::kFlaresLength);
    const NodePropertyRecord* pSeed = node.Records().GetPropertyRecord(CSubDivNode::kFlaresSeed);
    flares.m_uiSeed = pSeed != nullptr ? pSeed->GetSeed() : 0u;
    flares.m_bInternal = ReadRecordOption(node, CSubDivNode::kFlaresStyle) == CSubDivNode::kFlaresInternal;
    flares.m_fPinch = ReadRecordFloat(node, CSubDivNode::kFlaresPinch);
    flares.m_fTwist = ReadRecordFloat(node, CSubDivNode::kFlaresTwist);
    // The flare curves have no records of their own: the one across sits on the length property
    // and the one along on the height property, so each shares a record with a number read above.
    flares.m_across = ReadRecordCurve(node, CSubDivNode::kFlaresLength);
    flares.m_along = ReadRecordCurve(node, CSubDivNode::kFlaresHeight);
    flares.m_contribution = ReadRecordCurve(node, CSubDivNode::kFlaresContribution);
    // Only an address is stored, so the settings must not be used after these host services are
    // gone.
    flares.m_pConsole = &node.GetHostServices();
    return flares;
}
} // namespace

// Gathers everything by value except the asset library and the host services, which are held as
// pointers.
SubDivMeshSettings ReadSubDivMeshSettings(const CSubDivNode& node)
{
    SubDivMeshSettings settings;
    settings.m_baseLayer = ReadBaseLayer(node);
    settings.m_detailLayer = ReadDetailLayer(node);
    // The curve belongs to the same record as the base layer's V tile number, which ReadBaseLayer
    // has already read and perhaps divided by the size.
    settings.m_baseVTile = ReadRecordCurve(node, CSubDivNode::kBaseVTile);
    settings.m_bDetailFromTop = ReadRecordOption(node, CSubDivNode::kDetailStart) == CSubDivNode::kDetailFromTop;
    settings.m_fTextureDensity = ReadRecordFloat(node, CSubDivNode::kIntersectionTextureDensity);
    settings.m_fTexturePull = ReadRecordFloat(node, CSubDivNode::kIntersectionTexturePull);

    settings.m_bAbsoluteSegments =
        ReadRecordOption(node, CSubDivNode::kSegmentsLengthStyle) == CSubDivNode::kSegmentsAbsolute;
    settings.m_nAbsoluteSegments = ReadRecordInt(node, CSubDivNode::kSegmentsAbsoluteLength);
    settings.m_fRelativeSegments = ReadRecordFloat(node, CSubDivNode::kSegmentsRelativeLength);
    // Both segment figures are read in either mode, but there is just one spacing curve, so it has
    // to come from the property the length style selects.
    settings.m_segmentSpacing =
        ReadRecordCurve(node, settings.m_bAbsoluteSegments ? CSubDivNode::kSegmentsAbsoluteLength
                                                           : CSubDivNode::kSegmentsRelativeLength);
    settings.m_fIntersectionSmooth = ReadRecordFloat(node, CSubDivNode::kIntersectionSmooth);
    settings.m_fSizeScalar = node.GetSizeScalar();

    settings.m_nRadialSegments = ReadRecordInt(node, CSubDivNode::kSegmentsRadial);
    // Only the curve of the radius is read here. ComputeBaseRadius chooses the number by the same
    // style test, so a new radius style has to be added in both places.
    settings.m_radius =
        ReadRecordCurve(node, ReadRecordOption(node, CSubDivNode::kRadiusStyle) == CSubDivNode::kRadiusStyleAbsolute
                                  ? CSubDivNode::kAbsoluteRadius
                                  : CSubDivNode::kRelativeRadius);
    settings.m_fDisplacementAmount = ReadRecordFloat(node, CSubDivNode::kDisplacementBranchAmount);
    settings.m_displacementAmount = ReadRecordCurve(node, CSubDivNode::kDisplacementBranchAmount);
    settings.m_fDisplacementOffset = ReadRecordFloat(node, CSubDivNode::kDisplacementBranchOffset);
    settings.m_fDisplacementUOffset = ReadRecordFloat(node, CSubDivNode::kDisplacementBranchUOffset);
    settings.m_fDisplacementVOffset = ReadRecordFloat(node, CSubDivNode::kDisplacementBranchVOffset);
    // The U tile is an integer property and is converted here; the V tile is a float property and
    // may be fractional.
    settings.m_fDisplacementUTile = static_cast<float>(ReadRecordInt(node, CSubDivNode::kDisplacementBranchUTile));
    settings.m_fDisplacementVTile = ReadRecordFloat(node, CSubDivNode::kDisplacementBranchVTile);
    settings.m_bDisplacementOverride =
        ReadRecordOption(node, CSubDivNode::kDisplacementBranchMapping) == CSubDivNode::kMappingOverride;
    settings.m_nDisplacementSource = ReadRecordEditedInt(node, CSubDivNode::kDisplacementBranchSource);
    settings.m_fDirectionOffset = ReadRecordFloat(node, CSubDivNode::kDisplacementBranchDirectionOffset);
    settings.m_directionOffset = ReadRecordCurve(node, CSubDivNode::kDisplacementBranchDirectionOffset);
    settings.m_fSqueeze = ReadRecordFloat(node, CSubDivNode::kSqueezeAmount);
    settings.m_squeeze = ReadRecordCurve(node, CSubDivNode::kSqueezeAmount);
    settings.m_fSqueezeDampening = ReadRecordFloat(node, CSubDivNode::kSqueezeVerticalDampening);
    settings.m_squeezeDampening = ReadRecordCurve(node, CSubDivNode::kSqueezeVerticalDampening);
    // Taken from the node because a record value of 0 stands for the parent's material, which
    // ComputeGeometry has already looked up by this time.
    settings.m_nBranchMaterial = node.m_nBranchMaterial;
    settings.m_flares = ReadFlares(node);

    // The cap figures are passed on as the records hold them. None is multiplied by the size
    // scalar, which travels separately in m_fSizeScalar.
    settings.m_fCapBorder = ReadRecordFloat(node, CSubDivNode::kCapBorder);
    settings.m_fCapOffset = ReadRecordFloat(node, CSubDivNode::kCapOffset);
    settings.m_fCapLip = ReadRecordFloat(node, CSubDivNode::kCapLip);
    settings.m_fCapLipSharpness = ReadRecordFloat(node, CSubDivNode::kCapLipSharpness);
    settings.m_fCapAngle = ReadRecordFloat(node, CSubDivNode::kCapAngle);
    settings.m_fCapSlope = ReadRecordFloat(node, CSubDivNode::kCapSlope);
    settings.m_fCapTexCoverage = ReadRecordFloat(node, CSubDivNode::kCapTexCoverage);
    settings.m_fCapTexAngle = ReadRecordFloat(node, CSubDivNode::kCapTexAngle);
    settings.m_nCapRings = ReadRecordInt(node, CSubDivNode::kSegmentsCapRings);
    settings.m_fCapDisplacementAmount = ReadRecordFloat(node, CSubDivNode::kDisplacementCapAmount);
    settings.m_capDisplacementAmount = ReadRecordCurve(node, CSubDivNode::kDisplacementCapAmount);
    settings.m_fCapDisplacementAngle = ReadRecordFloat(node, CSubDivNode::kDisplacementCapAngle);
    settings.m_fCapDisplacementTile = ReadRecordFloat(node, CSubDivNode::kDisplacementCapUVTile);
    settings.m_fCapDisplacementUOffset = ReadRecordFloat(node, CSubDivNode::kDisplacementCapUOffset);
    settings.m_fCapDisplacementVOffset = ReadRecordFloat(node, CSubDivNode::kDisplacementCapVOffset);
    settings.m_nCapDisplacementSource = ReadRecordEditedInt(node, CSubDivNode::kDisplacementCapSource);
    settings.m_nCapMaterial = node.m_nCapMaterial;
    const CNodeTreeModel* pModel = node.GetTreeModel();
    // A node without a tree model gets a null asset library, so a reader of the settings has to
    // allow for that.
    settings.m_pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;

    settings.m_fRelaxScale = ReadRecordFloat(node, CSubDivNode::kIntersectionRelaxScale);
    settings.m_relaxScale = ReadRecordCurve(node, CSubDivNode::kIntersectionRelaxScale);
    return settings;
}
