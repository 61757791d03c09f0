#pragma once

#include "raw/RawTree.h"
#include "RawTreeFixture.h"

#include <gtest/gtest.h>

#include <string>

// Base of the raw tree reader's tests: loads documents written into a fresh
// folder and keeps what the load printed.
class RawTreeLoadTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }

    // Writes the document as tree.xml and loads it; the console output is
    // kept in m_strConsole.
    bool Load(const std::string& strXml)
    {
        const std::string strPath = m_folder.WriteXml("tree.xml", strXml);
        EXPECT_FALSE(strPath.empty());
        testing::internal::CaptureStdout();
        const bool bLoaded = m_tree.LoadRawTreeXml(strPath);
        m_strConsole = testing::internal::GetCapturedStdout();
        EXPECT_EQ(m_tree.m_bLoaded, bLoaded);
        return bLoaded;
    }

    // Loads a raw tree document around the body.
    bool LoadBody(const std::string& strBody) { return Load(RawTreeXml(strBody)); }

    CRawTreeFolder m_folder;
    SRawTree m_tree;
    std::string m_strConsole;
};
