#pragma once

namespace Verdaxion
{

// Unit directions packed into one float. A raw tree packs each component in
// two decimal places (x whole-number part / 100, y first two decimals, z the
// next two); the run-time streams pack them in base 16 (x in the whole number
// 0 to 16, y in sixteenths, z in 256ths). Single precision throughout.

// The raw base-100 form into three components in [-1, 1).
void    UnpackDirection(float fPacked, float afDirection[3]);

// Three components in [-1, 1] into the run-time base-16 form.
float   PackDirection(float fX, float fY, float fZ);

// A raw packed direction in run-time form.
float   RepackDirection(float fPacked);

} // namespace Verdaxion
