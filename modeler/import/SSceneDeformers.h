#pragma once

#include "ZelAffineMatrix.h"
#include "ZelVector3.h"
#include "import/SSceneCurve.h"

#include <string>
#include <vector>

// What a vertex cache stores per sample.
enum class SceneCacheType
{
    Positions,
    Normals,
    Other,
};

// A vertex cache of a mesh: samples at ascending times (seconds), each a
// buffer of floats. Reading at a time gives the last sample at or before it
// (the first sample before the first time); a cache without samples cannot
// be read.
struct SSceneVertexCache
{
    bool Active = true;
    SceneCacheType Type = SceneCacheType::Positions;
    std::vector<double> Times;
    std::vector<std::vector<float>> Samples; // one per time
};

// One blend shape channel: its targets' control points with the weight (a
// percentage) at which each is fully reached, ascending, and per animation
// stack the curve of the channel's weight (no keys: no curve).
struct SSceneBlendChannel
{
    std::string Name;
    std::vector<double> FullWeights; // one per target
    std::vector<std::vector<ZelVector3>> Targets;
    std::vector<SSceneCurve> StackWeights;
};

struct SSceneBlendShape
{
    std::vector<SSceneBlendChannel> Channels;
};

enum class SceneSkinning
{
    Rigid,
    Linear,
    DualQuaternion,
    Blend,
};

// How a cluster's influences combine with the others on a point.
enum class SceneLinkMode
{
    Normalize,
    Additive,
    TotalOne,
};

// One bone's influence: weighted control points and its bind matrices (the
// mesh's, the bone's and, for additive clusters, the associate model's).
struct SSceneCluster
{
    int LinkNode = -1;       // the bone node; none: the cluster does nothing
    int AssociateModel = -1; // node, or -1
    SceneLinkMode Mode = SceneLinkMode::Normalize;
    std::vector<int> Indices;
    std::vector<double> Weights; // one per index
    ZelAffineMatrix Transform;
    ZelAffineMatrix TransformLink;
    ZelAffineMatrix TransformAssociateModel;
};

struct SSceneSkin
{
    SceneSkinning Type = SceneSkinning::Linear;
    std::vector<SSceneCluster> Clusters;
    // Blend skinning: per control point the share of the dual quaternion
    // result (the rest is the linear one).
    std::vector<double> BlendWeights;
};
