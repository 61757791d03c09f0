#pragma once

// The model file: the Modeler writes it, the Compiler reads it. The names of
// its root and of the blocks both programs use, defined once; the wind block
// has its own table (WindBlock.h).
namespace ModelFileBlock
{
constexpr const char* kRoot = "Verdaxion";
constexpr const char* kAssets = "Assets";
constexpr const char* kCoreCollisionObjects = "CoreCollisionObjects";
// The object lists and the element of each object.
constexpr const char* kForces = "Forces";
constexpr const char* kForce = "Force";
constexpr const char* kNodes = "Nodes";
constexpr const char* kNode = "Node";
} // namespace ModelFileBlock
