#pragma once

// A unit vector stored in one float of a vertex's wind data: x in the
// integer part (0..100), y in the first two decimals and z in the next two,
// each as floor(50 x (c + 1)); y and z are scaled by 0.99 first so that they
// never carry into the part before them. x = 1 packs to 100.
float PackUnitVector(float x, float y, float z);
