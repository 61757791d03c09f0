#pragma once

#include <string>

// The rules for paths stored in settings and model files, shared by both
// programs: a stored path is relative to the folder of the file holding it.

// The folder part of a path: everything up to and including its last '/' or
// '\\'; empty when it has neither.
std::string FolderFromPath(const std::string& strPath);

// The path to open for a stored path, against a base folder (ending with a
// separator, or empty for the current folder):
// - "*" followed by a path is that path, kept verbatim;
// - otherwise backslashes become '/'; a path that starts with '/' or holds a
//   ':' (a drive letter) is already absolute and kept;
// - any other path is relative: the base and the path are joined and made
//   absolute and clean (no ".", "..", or repeated separators).
// An empty stored path stays empty.
std::string ResolveStoredPath(const std::string& strStored, const std::string& strBaseFolder);

// The path to store for a path, relative to a base folder (QDir's relative
// file path; the folder itself gives "."). An empty base is the process's
// current folder.
std::string RelativeStoredPath(const std::string& strPath, const std::string& strBaseFolder);
