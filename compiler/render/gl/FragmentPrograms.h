#pragma once

// The seven ARB fragment programs of the Compiler's renders, process-wide:
//   0 alpha-tested lit colour          1 as 0 with a second texture over it
//   2 green inversion                  3 tangent-space normal to a coded normal
//   4 vertex colour with texture alpha 5 diffuse adjustment (saturation,
//   6 white silhouette with alpha        gamma, contrast, alpha gamma)
// Callers set program environment parameter 0 before drawing. GL thread only.

const int kFragmentProgramCount = 7;

// On its first call initialises GLEW on the current context and, when
// glBindProgramARB and glMultiTexCoord2fvARB are offered, creates programs 0
// to 6. Every call answers whether glBindProgramARB is offered.
bool LoadFragmentPrograms();
// Programs 0 to 6: enable fragment programs and bind it, when it exists (a
// missing program leaves the state unchanged); any other number disables
// fragment programs. Nothing without fragment program support.
void UseFragmentProgram(int nProgram);
// Disables fragment programs when they are supported.
void DisableFragmentProgram();

// Creates program nSlot (0 to 6) from the text, replacing the slot's id.
// Prints "<error>Could not create fragment program.\n" when no program name is
// had, and "<error>Failed to compile fragment program: %s\n" with GL's error
// string when the text does not compile (the slot then holds 0).
void CreateFragmentProgram(int nSlot, const char* pText);
// The text of program 0 to 6 (each line ends with a line break); null for
// any other number.
const char* FragmentProgramText(int nProgram);
// The GL id of program 0 to 6, 0 when it is missing.
unsigned int FragmentProgramId(int nProgram);
