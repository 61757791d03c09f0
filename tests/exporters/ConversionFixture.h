#pragma once

// Raw trees built in memory for the tree conversion tests, and a recorder of
// the core library's assertions.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/CoreAssert.h"
#include "raw/RawTree.h"
#include "convert/TreeData70.h"

namespace ConversionTest
{

// A material that differs from the raw defaults only in name and diffuse
// colour, so that materials made with different colours never merge.
SRawMaterial NamedMaterial(const std::string& strName, uint32_t uiDiffuse);

// A geometry item of the raw list kind naming material index uiMaterial, with
// nVertices vertices of MakeRawGeometry and a fan of triangles over them,
// appended to LOD nLod (the tree gets that many LODs when it has fewer).
VerdaxionExporter::SGeometry& AddItem(SRawTree& sRawTree, size_t nLod, ERawGeometryKind eKind, uint32_t uiMaterial,
                                      uint32_t nVertices);

// The tree's 3D render states: nCount fresh ones.
void SetFreshStates(Verdaxion::STreeData70& sTree, size_t nCount);

// Collects the texts of failed core assertions while it lives, instead of
// stopping the program.
class CAssertRecorder
{
public:
    CAssertRecorder();
    ~CAssertRecorder();
    const std::vector<std::string>& Messages() const;

private:
    Verdaxion::CoreAssertHandler m_pPrevious;
};

} // namespace ConversionTest
