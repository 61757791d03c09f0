#pragma once

// The eight fixed-function light slots; both need a current GL context.

// glDisable of GL_LIGHT0 to GL_LIGHT7, in that order.
void ZelDisableAllLights();

// The enumerant (GL_LIGHT0 + k) of the first disabled slot k. When all eight
// are enabled, prints a warning and answers -1. Enables nothing: the caller
// enables and fills the slot it gets.
int ZelFindFreeLight();
