#pragma once

// How an image of tw x th pixels sits in a view of w x h pixels. The image
// quad spans [-1, 1] and the view's orthographic box [-sx, sx] x [-sy, sy],
// so one of the two factors is 1 and the image fills that axis.
struct SPreviewFit
{
    float sx = 1.0f;
    float sy = 1.0f;
};

// A zero-sized image or view fits as a square.
SPreviewFit FitImageToView(int nImageWidth, int nImageHeight, int nViewWidth, int nViewHeight);

// Limits a pan at the given zoom so that the image never leaves an edge of the
// view uncovered that it covered at zoom 1.
void ClampPan(const SPreviewFit& sFit, float fZoom, float& fPanX, float& fPanY);

// The zoom at which the image fills the view, cropped on one axis.
float FillZoom(int nImageWidth, int nImageHeight, int nViewWidth, int nViewHeight);

// Height a preview asks for at a width when its image has this height over
// width ratio: tall images make it taller, wide ones never lower than square.
int PreviewHeightForWidth(int nWidth, float fHeightOverWidth);

// Distance of the orbit camera that keeps a unit mesh in view at the 20-degree
// field of view, further away for views taller than wide.
float MeshCameraDistance(int nViewWidth, int nViewHeight);

// The image point under a cursor at (px, py) of a w x h view showing an
// image of tw x th fitted as above, in [-1, 1] (clamped to the image).
void PivotFromCursor(int px, int py, int w, int h, int tw, int th, float& x, float& y);
