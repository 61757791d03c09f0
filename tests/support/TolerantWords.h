#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Stored texts of numbers and names (mesh dumps, skins, placements) compared
// word by word: a number agrees within fRelative times the larger of 1 and
// its own size, so a last-place difference between compilers or thread
// counts passes; any other word must match exactly.

// The words of a text: the runs between blanks and line ends.
std::vector<std::string> TextWords(const std::string& text);

bool SameWord(const std::string& actual, const std::string& expected, float fRelative);

// Every word of actual against the one at its place in expected; names the
// first that differs.
::testing::AssertionResult SameWords(const std::string& actual, const std::string& expected, float fRelative);

// actual against the file under tests/data, which it replaces first when
// the run rewrites baselines.
::testing::AssertionResult MatchesStoredWords(const std::string& actual, const std::string& strRelative,
                                              float fRelative);
