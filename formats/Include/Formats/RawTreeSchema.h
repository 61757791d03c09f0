#pragma once

#include <cstddef>
#include <cstdint>

// The raw tree file: one XML file per tree that the Compiler writes and the
// exporter reads, with level-of-detail geometry files beside it that the
// Modeler writes and the exporter reads. Every name and layout both ends use
// is defined here once. Constant tables: safe from any thread.

// --- elements -----------------------------------------------------------------------------------

namespace RawTreeElement
{
constexpr const char* kRoot = "VerdaxionRaw";
constexpr const char* kBounds = "Bounds";
constexpr const char* kMin = "Min";
constexpr const char* kMax = "Max";
constexpr const char* kUserData = "UserData";
constexpr const char* kCollisionObjects = "CollisionObjects";
constexpr const char* kCollisionObject = "CollisionObject";
constexpr const char* kPosition = "Position";
constexpr const char* kPosition2 = "Position2";
constexpr const char* kWind = "Wind";
constexpr const char* kMaterials = "Materials";
constexpr const char* kMaterial = "Material";
constexpr const char* kTextures = "Textures";
constexpr const char* kRenderState = "RenderState";
constexpr const char* kColorAdjustment = "ColorAdjustment";
constexpr const char* kLods = "Lods";
constexpr const char* kLod = "Lod";
constexpr const char* kGeometries = "Geometries";
constexpr const char* kGeometry = "Geometry";
constexpr const char* kVertices = "Vertices";
constexpr const char* kIndices = "Indices";
constexpr const char* kQuadIndices = "QuadIndices";
constexpr const char* kBones = "Bones";
constexpr const char* kBone = "Bone";
constexpr const char* kStart = "Start";
constexpr const char* kEnd = "End";
constexpr const char* kSpines = "Spines";
constexpr const char* kSpine = "Spine";
constexpr const char* kBillboards = "Billboards";
constexpr const char* kVertical = "Vertical";
constexpr const char* kBillboard = "Billboard";
constexpr const char* kHorizontal = "Horizontal";
constexpr const char* kCutout = "Cutout";
constexpr const char* kTexcoordU = "TexcoordU";
constexpr const char* kTexcoordV = "TexcoordV";
constexpr const char* kInterpolateX = "InterpolateX";
constexpr const char* kInterpolateY = "InterpolateY";
} // namespace RawTreeElement

// "Data0" ... "Data4" of "UserData".
const int RAW_USER_DATA_COUNT = 5;
constexpr const char* kRawUserDataPrefix = "Data";

// --- geometry kinds -----------------------------------------------------------------------------

// The "Type" of a geometry element and the tag of a block in a LOD geometry
// file, compared exactly.
enum ERawGeometryKind : int32_t
{
    RAW_GEOMETRY_NONE = 0,
    RAW_GEOMETRY_BRANCH = 1,
    RAW_GEOMETRY_FROND = 2,
    RAW_GEOMETRY_CAP = 3,
    RAW_GEOMETRY_FACING_LEAF = 4,
    RAW_GEOMETRY_LEAF = 5,
    RAW_GEOMETRY_MESH = 6
};

// The kind whose word is exactly pWord; RAW_GEOMETRY_NONE when none is.
ERawGeometryKind RawGeometryKindOf(const char* pWord);
// "Branch" ... "Mesh"; empty text for anything else.
const char* RawGeometryKindWord(int32_t nKind);

// --- vertex components --------------------------------------------------------------------------

// The number lists of a geometry's "Vertices", in the order the Compiler
// writes them: "Branch" geometry carries all 38, every other kind the first
// 33 (up to and including BoneID).
enum ERawVertexComponent
{
    RAW_ANCHOR_X, RAW_ANCHOR_Y, RAW_ANCHOR_Z,
    RAW_OFFSET_X, RAW_OFFSET_Y, RAW_OFFSET_Z,
    RAW_LOD_OFFSET_X, RAW_LOD_OFFSET_Y, RAW_LOD_OFFSET_Z,
    RAW_NORMAL_X, RAW_NORMAL_Y, RAW_NORMAL_Z,
    RAW_TANGENT_X, RAW_TANGENT_Y, RAW_TANGENT_Z,
    RAW_BINORMAL_X, RAW_BINORMAL_Y, RAW_BINORMAL_Z,
    RAW_TEXCOORD_U, RAW_TEXCOORD_V,
    RAW_DETAIL_TEXCOORD_U, RAW_DETAIL_TEXCOORD_V,
    RAW_LIGHTMAP_TEXCOORD_U, RAW_LIGHTMAP_TEXCOORD_V,
    RAW_WIND_BRANCH_X, RAW_WIND_BRANCH_Y, RAW_WIND_BRANCH_Z, RAW_WIND_BRANCH_W,
    RAW_WIND_NON_BRANCH_X, RAW_WIND_NON_BRANCH_Y, RAW_WIND_NON_BRANCH_Z,
    RAW_AMBIENT_OCCLUSION,
    RAW_BONE_ID,
    RAW_BRANCH_BLEND_TEXCOORD_U, RAW_BRANCH_BLEND_TEXCOORD_V, RAW_BRANCH_BLEND_TEXCOORD_W,
    RAW_BRANCH_BLEND_DETAIL_TEXCOORD_U, RAW_BRANCH_BLEND_DETAIL_TEXCOORD_V,
    RAW_VERTEX_COMPONENT_COUNT
};

const size_t kRawBranchComponentCount = RAW_VERTEX_COMPONENT_COUNT;
const size_t kRawComponentCount = RAW_BONE_ID + 1;
// The one integer component.
const size_t kRawBoneIdComponent = RAW_BONE_ID;

// The element name of a component ("AnchorX" ...); empty text out of range.
const char* RawVertexComponentName(size_t nComponent);
// One more list the exporter reads, which only the Modeler's text form of a
// mesh piece carries.
constexpr const char* kRawUOffsetName = "UOffset";

// --- materials ----------------------------------------------------------------------------------

// Texture layers, in the order of a material's texture paths: the attribute
// names of "Textures".
enum ERawTextureLayer
{
    RAW_TEXTURE_DIFFUSE,
    RAW_TEXTURE_NORMAL,
    RAW_TEXTURE_SPECULAR,
    RAW_TEXTURE_DETAIL,
    RAW_TEXTURE_DETAIL_NORMAL,
    RAW_TEXTURE_LAYER_COUNT
};
// "Diffuse" ... "DetailNormal"; empty text out of range.
const char* RawTextureLayerName(int nLayer);

// The integer attributes of a material's "RenderState".
enum ERawRenderStateValue
{
    RAW_RENDER_LIGHTING_MODEL,
    RAW_RENDER_CONTRAST,
    RAW_RENDER_SPECULAR,
    RAW_RENDER_TRANSMISSION,
    RAW_RENDER_DETAIL,
    RAW_RENDER_LOD,
    RAW_RENDER_WIND_EFFECT,
    RAW_RENDER_SHADOW_CAST,
    RAW_RENDER_SHADOW_RECEIVE,
    RAW_RENDER_SHADOW_SMOOTH,
    RAW_RENDER_BRANCH_SEAM_BLENDING,
    RAW_RENDER_HUE_VARIATION,
    RAW_RENDER_IMAGE_AMBIENT,
    RAW_RENDER_STATE_VALUE_COUNT
};
// "LightingModel" ... "ImageAmbient"; empty text out of range.
const char* RawRenderStateName(int nValue);

// --- LOD geometry files -------------------------------------------------------------------------

// "<base>_LOD<n>.bin" beside the raw tree file "<base>.<extension>".
constexpr const char* kRawLodFileInfix = "_LOD";
constexpr const char* kRawLodFileExtension = ".bin";
// A vertex record: 43 four-byte little-endian values.
const size_t kRawLodVertexValues = 43;
const size_t kRawLodVertexBytes = 4 * kRawLodVertexValues;
// A string is read in pieces of at most this many bytes.
const size_t kRawLodStringChunk = 1023;
