#pragma once

// Inside the import layer only: the plain records made from the scene
// import library's scene.

struct SImportedScene;
struct aiScene;

void BuildSceneRecords(const aiScene& source, SImportedScene& scene);
