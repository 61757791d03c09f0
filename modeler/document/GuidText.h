#pragma once

#include "ZelGuid.h"

#include <string>
#include <string_view>

// The text form of object identifiers in model files, undo snapshots and the
// clipboard: the four words, each little-endian, as 16 bytes of standard
// base64 (24 characters with "=" padding).

std::string GuidToText(const ZelGuid& guid);

// False, with guid untouched, when the text is too short for 16 bytes or
// holds a character outside the base64 alphabet before the 16th byte.
bool GuidFromText(std::string_view strText, ZelGuid& guid);

// The 16 bytes in file order (each word little-endian).
void GuidToBytes(const ZelGuid& guid, unsigned char aucBytes[16]);
