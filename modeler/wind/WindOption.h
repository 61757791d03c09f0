#pragma once

// The wind effects a shader compiles, one option byte each in the wind
// simulation state. Each has a shader macro name (the preview shaders'
// "#define") and a mixed-case name for XML attributes.
enum WindOption
{
    kGlobalWind = 0,
    kGlobalPreserveShape,
    kBranchSimple1,
    kBranchDirectional1,
    kBranchDirectionalFrond1,
    kBranchTurbulence1,
    kBranchWhip1,
    kBranchOscillationComplex1,
    kBranchSimple2,
    kBranchDirectional2,
    kBranchDirectionalFrond2,
    kBranchTurbulence2,
    kBranchWhip2,
    kBranchOscillationComplex2,
    kLeafRippleVertexNormal1,
    kLeafRippleComputed1,
    kLeafTumble1,
    kLeafTwitch1,
    kLeafOcclusion1,
    kLeafRippleVertexNormal2,
    kLeafRippleComputed2,
    kLeafTumble2,
    kLeafTwitch2,
    kLeafOcclusion2,
    kFrondRippleOneSided,
    kFrondRippleTwoSided,
    kFrondRippleAdjustLighting,
    kRolling,
    kWindOptionCount
};

// The shader macro of an option ("GLOBAL_WIND", "BRANCH_1_SIMPLE", ...
// "ROLLING"); "" outside the table.
const char* GetWindOptionMacro(int nOption);
// The XML attribute name of an option ("GlobalWind", ... "Rolling"); "" outside
// the table.
const char* GetWindOptionXmlName(int nOption);
// The option's place among the wind block's options (WindBlock::EOption);
// -1 outside the table.
int GetWindOptionBlockIndex(int nOption);
