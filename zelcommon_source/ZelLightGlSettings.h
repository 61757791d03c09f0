#pragma once

// The fixed-function light a ZelLight sets up, computed without GL.
struct ZelLightGlSettings
{
    int nType = 1;               // 0 point, 1 directional, 2 spot
    bool bValidType = true;      // false: only enable and colours/attenuation are set
    float afAmbient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float afDiffuse[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float afSpecular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float fConstantAttenuation = 1.0f;
    float fLinearAttenuation = 0.0f;
    float fQuadraticAttenuation = 0.0f;
    float fSpotCutoff = 180.0f;
    bool bSpot = false;          // exponent and direction are set
    float fSpotExponent = 0.0f;
    float afSpotDirection[3] = {0.0f, 0.0f, -1.0f};
    float afPosition[4] = {0.0f, 0.0f, 1.0f, 0.0f};
};
