#pragma once

// The raw tree file passed from one end to the other: the fixture's tree
// written by the Compiler, then read by the exporter.

#include "../compiler/raw/RawTreeWriteFixture.h"

#include "raw/RawTree.h"

#include <gtest/gtest.h>

#include <string>

// Writes the fixture's tree and loads the file into tree; strConsole gets
// what the reader printed. False when the reader refused the file.
inline bool WriteAndReadRawTree(CRawTreeWriteFixture& fixture, SRawTree& tree, std::string& strConsole)
{
    WriteRawTree(fixture.m_tree, fixture.AtlasFolder(), fixture.m_document);
    testing::internal::CaptureStdout();
    const bool bLoaded = tree.LoadRawTreeXml(fixture.FilePath());
    strConsole = testing::internal::GetCapturedStdout();
    return bLoaded;
}
