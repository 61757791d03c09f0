#pragma once

#include "forces/SCollectionCheckbox.h"

#include <string>
#include <utility>
#include <vector>

class ZelPropertyContainer;

// Rebuilds a group of Boolean checkboxes from a (name, id) list: each old
// checkbox's state is remembered by id and its property deleted, then one
// property prefix + name is made per entry, with the remembered state of
// its id (false otherwise). An entry whose name is already taken in the
// container gets no checkbox.
void SyncCheckboxGroup(ZelPropertyContainer& container, std::vector<SCollectionCheckbox>& checkboxes,
                       const std::vector<std::pair<std::string, int>>& entries, const std::string& strPrefix);
