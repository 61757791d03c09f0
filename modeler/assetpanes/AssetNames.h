#pragma once

#include <string>
#include <vector>

// The naming rules of the asset panes, apart from the library's own.

// The asset name of a file: its name without folder and extension, so
// "C:/dir.old/file" gives "file".
std::string AssetNameFromPath(const std::string& strPath);

// Whether a dragged file passes a file-dialog filter: "*." and the lower-cased
// extension of its name must occur somewhere in the filter text. A name
// without a dot tests "*.", which every filter listing a pattern holds.
bool PassesExtensionFilter(const std::string& strPath, const std::string& strFilter);

// A pasted record's name when another record already carries the copied name
// strCopied: "<copied> Copy", then "<copied> Copy 2", 3, ... until no other
// name equals it. strCopied itself when it is free.
std::string MakePasteName(const std::string& strCopied, const std::vector<std::string>& otherNames);

// The add/remove dialog's next name: the counter goes up by one, and on
// while "<base> <counter>" equals a name of the list.
std::string MakeCounterName(const std::string& strBase, int& nCounter, const std::vector<std::string>& names);
