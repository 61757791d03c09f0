#pragma once

// Console texts begin with tags such as "<error>" or "<t+><warning>"; these
// read them. A tag further in does not count.

// Whether the tag ("<fatal>") is among the tags the text begins with.
bool HasLeadingTag(const char* pText, const char* pTag);

// Whether a console text reports a failure: one of the tags "<error>",
// "<alert>" or "<fatal>" among the tags it begins with ("<t+><error>..."
// counts). A tag further in, or text without one, does not.
bool IsFailureText(const char* pText);

// The text after the tags it begins with (the text itself without any; an
// unclosed '<' is text, not a tag). Null stays null.
const char* SkipLeadingTags(const char* pText);
