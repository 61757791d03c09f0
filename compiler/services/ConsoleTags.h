#pragma once

// Whether a console text reports a failure: one of the tags "<error>",
// "<alert>" or "<fatal>" among the tags it begins with ("<t+><error>..."
// counts). A tag further in, or text without one, does not.
bool IsFailureText(const char* pText);
