/*
 * Forwards preview calls to the held object, with an empty holder checked before each use, so
 * callers need no null check of their own.
 */
#include "import/FbxPreviewHolder.h"

#include <new>

namespace
{
constexpr int kPreviewWindowWidth = 720;
constexpr int kPreviewWindowHeight = 486;
} // namespace

void FbxPreviewCreate(FbxPreviewHolder& holder, const char* pFileName)
{
    // The new preview is constructed before reset destroys the old one, so both exist for a
    // moment; a failed allocation gives null and still drops the old preview.
    holder.reset(new (std::nothrow) CFbxScenePreview(pFileName, kPreviewWindowWidth, kPreviewWindowHeight));
}

void FbxPreviewDelete(FbxPreviewHolder& holder)
{
    holder.reset();
}

void FbxPreviewSetFrame(FbxPreviewHolder& holder, int nFrame)
{
    if (holder)
        holder->SetCurrentFrame(nFrame);
}

float FbxPreviewGetCameraAspectRatio(FbxPreviewHolder& holder)
{
    return holder ? holder->GetCameraAspectRatio() : -1.0f;
}

void FbxPreviewSetCamera(FbxPreviewHolder& holder, const char* pCameraName, float& fFieldOfView, float& fAspect,
                         float& fNear, float& fFar)
{
    if (!holder)
        return;
    holder->SetCurrentCamera(pCameraName);
    holder->GetCameraParameters(fFieldOfView, fAspect, fNear, fFar);
}
