#pragma once

class CAssets;
class ZelMasterXMLInterface;

// The library's element as an undo record holds it: what CAssets::WriteXml
// writes (no file copied), plus the library's own colour sets and each
// material's set, which model files do not hold, so that an undo brings
// them back. CAssets::ReadXml reads either.
void WriteAssetsUndoXml(CAssets& assets, ZelMasterXMLInterface& xml);
