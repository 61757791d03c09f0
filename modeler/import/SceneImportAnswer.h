#pragma once

#include "import/SImportedScene.h"

#include <string>
#include <string_view>
#include <vector>

// What a scene import gives back, in the form that crosses from the
// process that read the file: whether it read, the refusal, the warnings and
// the records.
struct SSceneImportAnswer
{
    bool Read = false;
    std::string Error;
    std::vector<std::string> Warnings;
    SImportedScene Scene; // only when read
};

std::string WriteSceneImportAnswer(const SSceneImportAnswer& answer);
// False when the bytes are not one whole answer (wrong start, cut short,
// a count beyond the bytes, bytes left over); the answer is then unchanged.
bool ReadSceneImportAnswer(std::string_view bytes, SSceneImportAnswer& answer);
