/*
 * Works out node transforms at a time in ticks. A node's local matrix is the product of its steps,
 * each either static or rebuilt from the keys that the scene's current stack holds for it. The
 * global matrix multiplies the local ones from the root down to the node. Nothing is cached, so
 * every call samples the keys again, and changing scene.CurrentStack affects the next call.
 */
#include "import/SceneEvaluation.h"

#include "import/SImportedScene.h"
#include "import/SceneTime.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
template <class TKey>
size_t NextKey(const std::vector<TKey>& keys, double dSeconds)
{
    // Finds the first key strictly after the time, so a key exactly at the time counts as the
    // previous one. Keys must be sorted by time; of several keys sharing that time, the last is
    // used.
    return static_cast<size_t>(
        std::upper_bound(keys.begin(), keys.end(), dSeconds,
                         [](double d, const TKey& key) { return d < key.Time; }) -
        keys.begin());
}

// The factor of t between two keys; keys held beyond the ends.
template <class TKey>
bool Bracket(const std::vector<TKey>& keys, double dSeconds, size_t& nPrev, size_t& nNext, float& t)
{
    if (keys.empty())
        return false;
    nNext = NextKey(keys, dSeconds);
    if (nNext == 0)
    {
        nPrev = nNext = 0;
        t = 0.0f;
        return true;
    }
    if (nNext >= keys.size())
    {
        nPrev = nNext = keys.size() - 1;
        t = 0.0f;
        return true;
    }
    // For keys at 1 and 2 seconds and a time of 1.25, nPrev is 0, nNext is 1 and t is 0.25.
    nPrev = nNext - 1;
    const double dSpan = keys[nNext].Time - keys[nPrev].Time;
    t = dSpan > 0.0 ? static_cast<float>((dSeconds - keys[nPrev].Time) / dSpan) : 0.0f;
    return true;
}

// Leaves out untouched when there are no keys; EvaluateStep relies on this to keep its static
// defaults.
bool SampleVector(const std::vector<SSceneVectorKey>& keys, double dSeconds, ZelVector3& out)
{
    size_t nPrev = 0, nNext = 0;
    float t = 0.0f;
    if (!Bracket(keys, dSeconds, nPrev, nNext, t))
        return false;
    out = Lerp(keys[nPrev].Value, keys[nNext].Value, t);
    return true;
}

bool SampleRotation(const std::vector<SSceneRotationKey>& keys, double dSeconds, ZelQuaternion& out)
{
    size_t nPrev = 0, nNext = 0;
    float t = 0.0f;
    if (!Bracket(keys, dSeconds, nPrev, nNext, t))
        return false;
    out = Slerp(keys[nPrev].Value, keys[nNext].Value, t);
    return true;
}

// A step's matrix from its channel: translation x rotation x scaling, each
// part the static matrix's own where the channel has no keys for it.
ZelMatrix4 EvaluateStep(const SSceneTransformStep& step, const SSceneChannel& channel, double dSeconds)
{
    const ZelMatrix4& m = step.Static;
    ZelVector3 translation(m[12], m[13], m[14]);
    // The scale along each axis is the length of that axis in the matrix: an axis of (0, 2, 0)
    // gives 2.
    ZelVector3 scaling(Length(ZelVector3::Load(m.m_af)), Length(ZelVector3::Load(m.m_af + 4)),
                       Length(ZelVector3::Load(m.m_af + 8)));
    ZelQuaternion rotation;
    if (!SampleRotation(channel.Rotations, dSeconds, rotation))
    {
        // The axes are brought to unit length first, since a quaternion can be taken only from a
        // matrix without scale.
        ZelMatrix4 pure;
        for (int c = 0; c < 3; ++c)
            Normalised(ZelVector3::Load(m.m_af + 4 * c)).Store(pure.m_af + 4 * c);
        pure.ToQuaternion(rotation);
    }
    SampleVector(channel.Positions, dSeconds, translation);
    SampleVector(channel.Scalings, dSeconds, scaling);

    ZelMatrix4 out;
    // The rotation has to be written before its axes are scaled and the translation is stored, as
    // it fills the matrix they modify.
    out.FromQuaternion(rotation);
    const float afScale[3] = {scaling.x, scaling.y, scaling.z};
    for (int c = 0; c < 3; ++c)
        (ZelVector3::Load(out.m_af + 4 * c) * afScale[c]).Store(out.m_af + 4 * c);
    translation.Store(out.m_af + 12);
    return out;
}

bool ValidNode(const SImportedScene& scene, int nNode)
{
    return nNode >= 0 && static_cast<size_t>(nNode) < scene.Nodes.size();
}
} // namespace

ZelMatrix4 EvaluateNodeLocalMatrix(const SImportedScene& scene, int nNode, int64_t llTime)
{
    ZelMatrix4 local;
    if (!ValidNode(scene, nNode))
        return local;
    const SSceneNode& node = scene.Nodes[static_cast<size_t>(nNode)];
    // Stays null without a valid current stack, and every step then uses its static matrix.
    const std::vector<SSceneChannel>* pChannels = nullptr;
    if (scene.CurrentStack >= 0 && static_cast<size_t>(scene.CurrentStack) < node.StackChannels.size())
        pChannels = &node.StackChannels[static_cast<size_t>(scene.CurrentStack)];
    const double dSeconds = SceneTime::ToSeconds(llTime);
    for (size_t i = 0; i < node.Steps.size(); ++i)
    {
        const SSceneChannel* pChannel = nullptr;
        if (pChannels != nullptr)
        {
            for (const SSceneChannel& channel : *pChannels)
            {
                // The search runs on after a match, so the last channel for a step wins.
                if (channel.Step == static_cast<int>(i))
                    pChannel = &channel;
            }
        }
        const ZelMatrix4 step = pChannel != nullptr ? EvaluateStep(node.Steps[i], *pChannel, dSeconds)
                                                    : node.Steps[i].Static;
        // Steps combine in list order; matrix products do not commute, so reordering them changes
        // the result.
        local.Multiply(local, step);
    }
    return local;
}

ZelMatrix4 EvaluateNodeGlobalMatrix(const SImportedScene& scene, int nNode, int64_t llTime)
{
    // The path to the root, bounded by the node count against a broken
    // parent chain.
    std::vector<int> path;
    // Any parent index outside the node list ends the path, and an invalid nNode leaves it empty.
    for (int n = nNode; ValidNode(scene, n) && path.size() <= scene.Nodes.size();
         n = scene.Nodes[static_cast<size_t>(n)].Parent)
        path.push_back(n);
    ZelMatrix4 global;
    // The path was gathered from the node upwards, so it is walked backwards to apply the root
    // first.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        global.Multiply(global, EvaluateNodeLocalMatrix(scene, *it, llTime));
    return global;
}

// The offset belongs to the node's geometry alone: the global matrices leave it out, so children
// do not inherit it, and callers multiply it in themselves.
ZelMatrix4 GeometricOffsetMatrix(const SImportedScene& scene, int nNode)
{
    if (!ValidNode(scene, nNode))
        return ZelMatrix4();
    return scene.Nodes[static_cast<size_t>(nNode)].GeometricOffset;
}
