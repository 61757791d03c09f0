#pragma once

#include <string>
#include <vector>

class CGenerator;
class CTreeDocument;
struct SMeshAsset;

// The model side of the simplify tool's apply: setting up the generator that
// replaces the simplified one, its crossed copy and the shots' card meshes.

// Names the new generator "<source> (Simplified)", copies the source's
// generation settings and its start angle and length, and fills its frond
// material rows: one per material, the mesh id (when not -1) beside it.
void ConfigureSimplifiedGenerator(CGenerator& source, CGenerator& simplified, const std::vector<int>& materials,
                                  const std::vector<int>& meshes);

// A copy of the simplified generator named "<source> (Cross)", linked below
// the parent and rolled a quarter turn; null when the duplication made none.
CGenerator* AddCrossPiece(CTreeDocument& document, CGenerator& parent, CGenerator& simplified,
                          const std::string& strSourceName);

// The mesh asset of a shot: embedded, level 0 holding the cutout's geometry
// scaled so that its largest extent is 1.
void FillMeshFromShot(SMeshAsset& mesh, const SMeshAsset& cutout);

// Sets a curve property's value; false when the generator has no such curve.
// Marks the property changed only when the value differs.
bool SetGeneratorCurveValue(CGenerator& generator, const char* pName, float fValue);
