#pragma once

// Reads a number from the start of a text, whatever the process locale:
// leading blanks, tabs, line feeds and carriage returns are skipped, then an
// optional sign, digits, an optional fraction after '.' and an optional
// exponent after 'e' or 'E'. Reading stops at the first other character. An
// empty text, a null pointer or a text without digits gives 0.
float StringToFloat(const char* pText);
