#pragma once

#include <vector>

#include "Core/RenderState.h"
#include "Core/VertexDecl.h"
#include "run/Vrt70ExporterConfig.h"

namespace Verdaxion
{

// Packs the listed vertex properties (EVertexProperty values) into the state's
// declaration, made anew: full floats first, then half floats, then bytes,
// each group in list order. Normal, Tangent and AmbientOcclusion are bytes and
// everything else half floats, unless -forcefullfloats makes all full floats.
// Every attribute is padded to a multiple of 4 bytes.
void    PackVertexDecl(const SVrt70ExporterConfig& sConfig, SRenderState& sState, const std::vector<int>& vProperties);

// Gives the property's components to attributes of the format: the free
// components of used attributes of that format in index order (a property may
// then span two attributes), or else the first wholly free attribute. Offsets
// are left to the caller. False when there is no room.
bool    PlaceVertexProperty(SVertexDecl& sDecl, int nProperty, int nFormat);

// The end of the last byte a component of any attribute holds, rounded up to
// a multiple of 4.
int     ComputeVertexSize(const SVertexDecl& sDecl);

} // namespace Verdaxion
