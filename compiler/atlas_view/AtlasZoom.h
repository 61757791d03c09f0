#pragma once

#include "ZelVector2.h"

// Zoom arithmetic of the atlas view. The zoom factor scales the main page
// area; 1 fits the page. The percentage shown is the fit factor (screen
// pixels per page pixel at zoom 1) times 100 times the zoom.

// The smallest zoom factor the wheel, a drag or a typed value gives.
const float kMinimumAtlasZoom = 0.01f;

// The fit factor of a page in a view of nViewWidth x nViewHeight: the
// smaller of (W - 75 - 20) / page width and (H - 20) / page height; 0 for an
// empty page, where no percentage means anything.
float AtlasFitFactor(int nViewWidth, int nViewHeight, const ZelVector2& pageSize);
// One wheel turn of nDelta eighths of a degree (120 a notch): away from the
// user zooms out by 0.12 a notch, the other way with bReverse.
float AtlasWheelZoom(float fZoom, int nDelta, bool bReverse);
// A drag with both buttons of nDy pixels: downwards zooms in.
float AtlasDragZoom(float fZoom, int nDy, bool bReverse);
// A drag with one button moves the pan by (nDx, nDy) pixels of the view.
ZelVector2 AtlasDragPan(const ZelVector2& pan, int nDx, int nDy, int nViewWidth, int nViewHeight, float fZoom,
                        bool bReverse);
// The zoom factor for a typed percentage, at least the floor. False,
// keeping the zoom, for a percentage that is not a positive finite number or
// without a fit factor.
bool AtlasZoomFromPercent(float fPercent, float fFitFactor, float& fZoom);
