#pragma once

#include <cstdint>
#include <string>

// The text the shader manager puts in front of the preview shaders' vertex
// and fragment sources: the GLSL version, the shadow sample count and the
// defines of the wind options and view options in use. Every line ends with
// a line feed.
namespace ShaderPrefixes
{
struct Inputs
{
    int m_nShadowSamples = 1;
    // One byte per WindOption, non-zero when on.
    const uint8_t* m_pWindOptions = nullptr;
    bool m_bScreenshotAssist = false;
    bool m_bSeasonBlending = false;
};

// "#version 120", NUM_SHADOW_SAMPLES, every wind option that is on (in
// option order) and SCREENSHOT_ASSIST.
std::string Vertex(const Inputs& inputs);
// "#version 120", NUM_SHADOW_SAMPLES, ROLLING when on, SCREENSHOT_ASSIST and
// SEASON_BLENDING.
std::string Fragment(const Inputs& inputs);
// Without vertex texture fetch: the vertex prefix keeps the wind options
// except ROLLING and drops the view options; the fragment prefix keeps only
// the version and the sample count.
std::string VertexWithoutTextureFetch(const Inputs& inputs);
std::string FragmentWithoutTextureFetch(const Inputs& inputs);
} // namespace ShaderPrefixes
