#pragma once

#include <QImage>

// Compares a picture with the stored PNG <test data>/<folder>/<name>.png,
// allowing kTolerance per channel, or rewrites the PNG when the environment
// sets VERDAXION_REWRITE_BASELINES. A mismatch is saved as
// <name>_actual.png in the working folder for a look. nAllowedPixels
// pixels beyond the tolerance pass (none unless a caller says why).
void ExpectMatchesBaseline(const QImage& image, const char* pFolder, const char* pName, int nAllowedPixels = 0);
