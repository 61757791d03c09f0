#pragma once

#include "RecordingSysApp.h"
#include "assets/CAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A library without a model, with a host that records its console lines and
// undo pushes.
class AssetLibraryTest : public ::testing::Test
{
protected:
    using AssetList = AssetLibrary::AssetList;

    static std::vector<std::string> Names(const AssetLibrary::AssetList& list)
    {
        std::vector<std::string> names;
        for (const auto& entry : list)
            names.push_back(entry.first);
        return names;
    }

    static std::vector<int> Ids(const AssetLibrary::AssetList& list)
    {
        std::vector<int> ids;
        for (const auto& entry : list)
            ids.push_back(entry.second);
        return ids;
    }

    RecordingSysApp m_app;
    CAssets m_assets{nullptr};
};
