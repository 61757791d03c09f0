#pragma once

#include <string>

// The wind wizard's first guess at what a leaf generator represents, from
// keywords in its name (case does not matter): a WindWizardAnswers::LeafRole.
// Fruit keywords are tried before flower keywords ("Cherry blossom" is
// fruit), then the stationary ones; no keyword means leaves.
int GuessLeafRole(const std::string& strGeneratorName);
