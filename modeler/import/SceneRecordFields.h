/*
 * Defines the byte layout of the scene records through overloads of Field, which hand their
 * members on in a fixed order until plain bytes reach io.Bytes. The same overload writes with the
 * writer and fills with the reader, so the order of the calls is the format, and moving or
 * retyping a member changes it for both ends. No names or record lengths are stored; strings and
 * lists alone carry a count. A failed reader gives zeros from then on, so the overloads run on
 * unchecked and the caller asks Ok afterwards.
 */
#pragma once

// Inside the import layer only: every field of the scene records, listed
// once for both directions. TIo is SceneRecordWriter or SceneRecordReader;
// the writer leaves the records as they are.

#include "ZelAffineMatrix.h"
#include "ZelMatrix4.h"
#include "ZelQuaternion.h"
#include "ZelVector3.h"
#include "import/SImportedScene.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace scene_record_fields
{
// Values copied as they lie in memory, a whole list at once.
template <class T>
constexpr bool kPlain = (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || std::is_same_v<T, ZelVector3>;
// Lists of points are copied by sizeof, so a fourth member or padding in ZelVector3 would change
// the layout of all of them.
static_assert(sizeof(ZelVector3) == 3 * sizeof(float), "points are copied as three floats");

// Declared first so that the list template finds every element's overload.
template <class TIo>
void Field(TIo& io, ZelQuaternion& value);
template <class TIo>
void Field(TIo& io, ZelMatrix4& value);
template <class TIo>
void Field(TIo& io, ZelAffineMatrix& value);
template <class TIo>
void Field(TIo& io, SSceneCurve& value);
template <class TIo>
void Field(TIo& io, SSceneVectorKey& value);
template <class TIo>
void Field(TIo& io, SSceneRotationKey& value);
template <class TIo>
void Field(TIo& io, SSceneChannel& value);
template <class TIo>
void Field(TIo& io, SSceneTransformStep& value);
template <class TIo>
void Field(TIo& io, SSceneNode& value);
template <class TIo>
void Field(TIo& io, SSceneVertexCache& value);
template <class TIo>
void Field(TIo& io, SSceneBlendChannel& value);
template <class TIo>
void Field(TIo& io, SSceneBlendShape& value);
template <class TIo>
void Field(TIo& io, SSceneCluster& value);
template <class TIo>
void Field(TIo& io, SSceneSkin& value);
template <class TIo>
void Field(TIo& io, SSceneMesh& value);
template <class TIo>
void Field(TIo& io, SSceneCameraCurves& value);
template <class TIo>
void Field(TIo& io, SSceneCamera& value);
template <class TIo>
void Field(TIo& io, SSceneStack& value);
template <class TIo>
void Field(TIo& io, SSceneAxes& value);
template <class TIo>
void Field(TIo& io, SSceneCameraSwitcher& value);
template <class TIo>
void Field(TIo& io, SImportedScene& value);

// Takes numbers and ZelVector3 as raw bytes. bool is kept out of kPlain and has its own overload,
// because copying a byte such as 7 straight into a bool is undefined behaviour.
template <class TIo, class T>
std::enable_if_t<kPlain<T>> Field(TIo& io, T& value)
{
    io.Bytes(&value, sizeof(value));
}

// One byte; any byte but 0 reads as true.
template <class TIo>
void Field(TIo& io, bool& bValue)
{
    uint8_t nValue = bValue ? 1 : 0;
    io.Bytes(&nValue, sizeof(nValue));
    bValue = nValue != 0;
}

// Enums cross as four bytes whatever their underlying type, so changing that type leaves the
// layout alone; the enumerators have to fit 32 bits.
template <class TIo, class T>
std::enable_if_t<std::is_enum_v<T>> Field(TIo& io, T& value)
{
    int32_t nValue = static_cast<int32_t>(value);
    io.Bytes(&nValue, sizeof(nValue));
    value = static_cast<T>(nValue);
}

template <class TIo>
void Field(TIo& io, std::string& strText)
{
    uint64_t nSize = strText.size();
    // A length beyond the bytes left fails here, before the resize, so a damaged length allocates
    // nothing and the text stays as it was.
    if (!io.Count(nSize, 1))
        return;
    if (TIo::kReading)
        strText.resize(static_cast<size_t>(nSize));
    io.Bytes(strText.data(), strText.size());
}

// A list is its count followed by its elements. Plain elements cross as one block, the others one
// at a time through their own overload. Three points take 8 bytes of count and 36 of floats, 44 in
// all.
template <class TIo, class T>
void Field(TIo& io, std::vector<T>& list)
{
    uint64_t nCount = list.size();
    if constexpr (kPlain<T>)
    {
        // The true element size gives a tight check: with 100 bytes left, a count of 9 points is
        // refused, since only 100 / 12 = 8 would fit.
        if (!io.Count(nCount, sizeof(T)))
            return;
        if (TIo::kReading)
            list.resize(static_cast<size_t>(nCount));
        io.Bytes(list.data(), list.size() * sizeof(T));
    }
    else
    {
        // Every element takes at least a byte; a reader grows the list only
        // as elements arrive.
        if (!io.Count(nCount, 1))
            return;
        if (TIo::kReading)
        {
            list.clear();
            // Ok ends the loop at the first element that is cut short. That element stays in the
            // list, partly zero, so the records are of use only when the reader is still Ok at the
            // end.
            for (uint64_t i = 0; i < nCount && io.Ok(); ++i)
            {
                list.emplace_back();
                Field(io, list.back());
            }
        }
        else
        {
            for (T& element : list)
                Field(io, element);
        }
    }
}

template <class TIo>
void Field(TIo& io, ZelQuaternion& q)
{
    Field(io, q.x);
    Field(io, q.y);
    Field(io, q.z);
    Field(io, q.w);
}

// The floats go as one block; the projective flag is a member of its own and is carried along, not
// worked out again from the floats.
template <class TIo>
void Field(TIo& io, ZelMatrix4& m)
{
    io.Bytes(m.m_af, sizeof(m.m_af));
    Field(io, m.m_bProjective);
}

// Goes through the index operator one value at a time, so the layout does not depend on how the
// class stores its sixteen values.
template <class TIo>
void Field(TIo& io, ZelAffineMatrix& m)
{
    for (int i = 0; i < 16; ++i)
        Field(io, m[i]);
}

// Times and Values belong together by position but carry a count each, so whoever fills a curve
// has to keep them equally long.
template <class TIo>
void Field(TIo& io, SSceneCurve& curve)
{
    Field(io, curve.Times);
    Field(io, curve.Values);
}

// Written member by member and not as one block, so that padding inside the key never gets into
// the bytes.
template <class TIo>
void Field(TIo& io, SSceneVectorKey& key)
{
    Field(io, key.Time);
    Field(io, key.Value);
}

template <class TIo>
void Field(TIo& io, SSceneRotationKey& key)
{
    Field(io, key.Time);
    Field(io, key.Value);
}

template <class TIo>
void Field(TIo& io, SSceneChannel& channel)
{
    Field(io, channel.Step);
    Field(io, channel.Positions);
    Field(io, channel.Rotations);
    Field(io, channel.Scalings);
}

template <class TIo>
void Field(TIo& io, SSceneTransformStep& step)
{
    Field(io, step.Name);
    Field(io, step.Static);
}

// Parent, Children, Meshes and Camera are indices into the scene's lists and not pointers, which
// is why they still hold in another process. Range checks are left to the code that follows them,
// as GatherNodeMeshes does.
template <class TIo>
void Field(TIo& io, SSceneNode& node)
{
    Field(io, node.Name);
    Field(io, node.Parent);
    Field(io, node.Children);
    Field(io, node.Steps);
    Field(io, node.GeometricOffset);
    Field(io, node.Attribute);
    Field(io, node.Meshes);
    Field(io, node.Camera);
    Field(io, node.StackChannels);
}

template <class TIo>
void Field(TIo& io, SSceneVertexCache& cache)
{
    Field(io, cache.Active);
    Field(io, cache.Type);
    Field(io, cache.Times);
    Field(io, cache.Samples);
}

// FullWeights and Targets run side by side, one weight per target; StackWeights is indexed by the
// number of the animation stack.
template <class TIo>
void Field(TIo& io, SSceneBlendChannel& channel)
{
    Field(io, channel.Name);
    Field(io, channel.FullWeights);
    Field(io, channel.Targets);
    Field(io, channel.StackWeights);
}

template <class TIo>
void Field(TIo& io, SSceneBlendShape& shape)
{
    Field(io, shape.Channels);
}

// LinkNode is a node index, or -1 when the link has no node. Indices and Weights pair up by
// position: a point number and its weight.
template <class TIo>
void Field(TIo& io, SSceneCluster& cluster)
{
    Field(io, cluster.LinkNode);
    Field(io, cluster.AssociateModel);
    Field(io, cluster.Mode);
    Field(io, cluster.Indices);
    Field(io, cluster.Weights);
    Field(io, cluster.Transform);
    Field(io, cluster.TransformLink);
    Field(io, cluster.TransformAssociateModel);
}

template <class TIo>
void Field(TIo& io, SSceneSkin& skin)
{
    Field(io, skin.Type);
    Field(io, skin.Clusters);
    Field(io, skin.BlendWeights);
}

// Points, normals and triangle indices are plain lists and cross as blocks. UvSets is a list of
// lists: a count of sets, then for each set its own count and floats.
template <class TIo>
void Field(TIo& io, SSceneMesh& mesh)
{
    Field(io, mesh.Name);
    Field(io, mesh.Material);
    Field(io, mesh.Points);
    Field(io, mesh.Normals);
    Field(io, mesh.UvSets);
    Field(io, mesh.Triangles);
    Field(io, mesh.VertexCaches);
    Field(io, mesh.BlendShapes);
    Field(io, mesh.Skins);
}

template <class TIo>
void Field(TIo& io, SSceneCameraCurves& curves)
{
    Field(io, curves.FieldOfView);
    Field(io, curves.FieldOfViewX);
    Field(io, curves.FieldOfViewY);
    Field(io, curves.FocalLength);
    Field(io, curves.Roll);
}

// Each number crosses at the width of its member, so turning one of these members from double into
// float changes the layout.
template <class TIo>
void Field(TIo& io, SSceneCamera& camera)
{
    Field(io, camera.Name);
    Field(io, camera.Node);
    Field(io, camera.Target);
    Field(io, camera.ProjectionType);
    Field(io, camera.Position);
    Field(io, camera.UpVector);
    Field(io, camera.InterestPosition);
    Field(io, camera.LookAxis);
    Field(io, camera.UpAxis);
    Field(io, camera.Roll);
    Field(io, camera.ApertureMode);
    Field(io, camera.FieldOfView);
    Field(io, camera.FieldOfViewX);
    Field(io, camera.FieldOfViewY);
    Field(io, camera.FocalLength);
    Field(io, camera.FilmWidth);
    Field(io, camera.FilmHeight);
    Field(io, camera.FilmSqueezeRatio);
    Field(io, camera.FilmAspectRatio);
    Field(io, camera.FilmOffsetX);
    Field(io, camera.FilmOffsetY);
    Field(io, camera.AspectRatioMode);
    Field(io, camera.AspectWidth);
    Field(io, camera.AspectHeight);
    Field(io, camera.PixelAspectRatio);
    Field(io, camera.GateFit);
    Field(io, camera.NearPlane);
    Field(io, camera.FarPlane);
    Field(io, camera.StackCurves);
}

template <class TIo>
void Field(TIo& io, SSceneStack& stack)
{
    Field(io, stack.Name);
    Field(io, stack.Start);
    Field(io, stack.Stop);
}

template <class TIo>
void Field(TIo& io, SSceneAxes& axes)
{
    Field(io, axes.UpAxis);
    Field(io, axes.UpSign);
    Field(io, axes.FrontAxis);
    Field(io, axes.FrontSign);
    Field(io, axes.CoordAxis);
    Field(io, axes.CoordSign);
    Field(io, axes.UnitScale);
}

template <class TIo>
void Field(TIo& io, SSceneCameraSwitcher& switcher)
{
    Field(io, switcher.Present);
    Field(io, switcher.StackCameraIndex);
}

// The top of the format: all other records are reached from here. A member left out of this list
// still compiles and simply arrives with its default value on the other side.
template <class TIo>
void Field(TIo& io, SImportedScene& scene)
{
    Field(io, scene.Nodes);
    Field(io, scene.Meshes);
    Field(io, scene.Cameras);
    Field(io, scene.Stacks);
    Field(io, scene.TextureFiles);
    Field(io, scene.Axes);
    Field(io, scene.ProducerCameras);
    Field(io, scene.Switcher);
    Field(io, scene.DefaultCamera);
    Field(io, scene.CurrentStack);
}
} // namespace scene_record_fields
