#pragma once

#include "meshing/spine/SpineBreak.h"

#include <cstdint>

// What decides where the parts of a grown spine break off: the collision
// stops and part sizes of the growth, the fork, and the node's break records
// read once.
struct SpineBreakInput
{
    static const int kPartCount = 3;

    int32_t anStop[kPartCount] = {-1, -1, -1}; // first point after a stopping collision; -1 none
    int32_t anCount[kPartCount] = {};          // points per part
    bool bBifurcated = false;
    int32_t nBifurcationIndex = -1;
    float fBifurcationPercent = 0.0f;
    uint32_t uiSeed = 0;     // break seed: one draw against the chance
    int32_t nBrokenEdit = 0; // 0 drawn, 1 broken, else not broken
    float fChance = 0.0f;
    float fSpot = 0.0f; // along the spine, 0..1
    float fParentRadius = -1.0f;
    float fSpineLength = 0.0f;
    int32_t nForkStyle = 0;   // 0 drawn per fork, 1 left, 2 right, 3 both
    float afForkSpot[2] = {}; // left and right offsets from the spot
    float fDrawLeft = 0.0f;   // the growth's draws that pick the forks of style 0
    float fDrawRight = 0.0f;
};

struct SpineBreakResult
{
    SpineBreak aBreaks[SpineBreakInput::kPartCount];
    bool bBifurcated = false; // the fork survives the breaks
};

// The break of each part. A stopped main spine breaks after its collision
// and loses its fork; otherwise a drawn (or edited) break sits at the spot,
// never inside the parent, on the main spine before the fork or on the forks
// the style picks; a stopped fork breaks after its collision unless it
// breaks earlier.
SpineBreakResult ChooseSpineBreaks(const SpineBreakInput& input);
