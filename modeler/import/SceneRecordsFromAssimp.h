#pragma once

// Inside the import layer only: the plain records made from the scene
// import library's scene.

#include <string>
#include <vector>

struct SImportedScene;
struct aiScene;

// Works on scenes the library did not check as well: missing arrays are
// skipped, polygons are cut into fans, points and lines dropped, and faces
// that name a missing point are dropped with a warning per mesh.
void BuildSceneRecords(const aiScene& source, SImportedScene& scene, std::vector<std::string>& vWarnings);
