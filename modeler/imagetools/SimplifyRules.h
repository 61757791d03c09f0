#pragma once

#include <ctime>
#include <string>

// The simplify tool's rules for names, folders and browsing, apart from its
// dialog so that they are checked without widgets.

// The first of base, base_01 ... base_99 that does not exist yet, created
// with its missing parents; empty when all exist or creation fails.
std::string MakeUniqueFolder(const std::string& strBase);

// A shot's name becomes a folder and file name inside the output folder:
// empty, ".", ".." and texts holding '/' or '\' would leave that folder.
bool IsUsableShotName(const std::string& strName);

// "Simplified_" and the local time as dd_MM_yy_h_m_s (hours, minutes and
// seconds without leading zeros).
std::string MakeSimplifiedFolderName(const std::tm& time);

// The node shown for a browse position: the remainder in 0 ... count - 1,
// also for negative positions; -1 when there are no nodes.
int WrapBrowsePosition(int nPosition, int nCount);

// Random browsing's position for a draw r in [0, 1): trunc(10 x count x r).
int RandomBrowsePosition(float fRandom, int nCount);

// The shot size of a Resolution index, 2^(13 - index) for 0 ... 7; 0 for an
// index outside that range.
int ShotResolutionForIndex(int nIndex);
