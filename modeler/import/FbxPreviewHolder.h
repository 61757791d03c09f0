#pragma once

#include "import/CFbxScenePreview.h"

#include <memory>

// The cell through which mesh loading, the tree window, the FBX camera
// projection and the timeline hold and drive a scene preview. None of the
// functions reports errors; an empty holder makes each of them do nothing.
using FbxPreviewHolder = std::unique_ptr<CFbxScenePreview>;

// A preview of the file (window 720 x 486) into the holder, replacing what it
// held; the holder stays empty when the preview cannot be allocated.
void FbxPreviewCreate(FbxPreviewHolder& holder, const char* pFileName);
// Destroys the held preview and clears the holder.
void FbxPreviewDelete(FbxPreviewHolder& holder);
void FbxPreviewSetFrame(FbxPreviewHolder& holder, int nFrame);
// The held preview's camera aspect ratio; -1.0 for an empty holder.
float FbxPreviewGetCameraAspectRatio(FbxPreviewHolder& holder);
// Names the camera, then loads its projection and writes its parameters.
void FbxPreviewSetCamera(FbxPreviewHolder& holder, const char* pCameraName, float& fFieldOfView, float& fAspect,
                         float& fNear, float& fFar);
