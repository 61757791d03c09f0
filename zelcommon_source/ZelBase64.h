#pragma once

#include <string>
#include <string_view>

// Standard base64 (A-Z a-z 0-9 + /, "=" padding) without line breaks; model
// files keep geometry and GUIDs in this form.

// Replaces out with the base64 text of count bytes. False only for a negative
// count or null bytes with a positive count.
bool Base64Encode(const void* bytes, int count, std::string& out);

// Decodes exactly count bytes from the start of text into buffer. False, with the
// buffer untouched, when the text is too short (length * 6 / 8 < count); false,
// with the buffer zeroed and partly written, when a character outside the
// alphabet (whitespace included) is met before count bytes are complete. "="
// decodes as 0; characters after the last needed one are never looked at.
bool Base64Decode(std::string_view text, void* buffer, int count);
