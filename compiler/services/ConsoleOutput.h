#pragma once

// Console text of a run without a console pane: the text exactly as given,
// tags included, to standard output, flushed at once so that a reader on the
// other end of a pipe sees it as it comes.
//
// The write holds the program's console lock, the unnamed OpenMP critical
// section, which the texture image writers take as well; texts from several
// threads therefore never interleave. A caller must not hold that section.
void WriteConsoleText(const char* pText);
