#pragma once

#include <memory>
#include <string>

class CShader;
class CShaderManager;

// The tree model's 25 preview programs, in load order, and the four program
// slots (main, pick, solid, solid again) of each of the 17 geometry
// categories that the drawing binds them through.
class PreviewShaders
{
public:
    enum Program
    {
        kGroundPlane = 0,
        kWindPlane,
        kBranchMain,
        kBranchPick,
        kBranchSolid,
        kFrondMain,
        kFrondPick,
        kFrondSolid,
        kLeafMesh1Main,
        kLeafMesh1Pick,
        kLeafMesh1Solid,
        kLeafMesh2Main,
        kLeafMesh2Pick,
        kLeafMesh2Solid,
        kLeafFacing1Main,
        kLeafFacing1Pick,
        kLeafFacing1Solid,
        kLeafFacing2Main,
        kLeafFacing2Pick,
        kLeafFacing2Solid,
        kZoneMain,
        kZonePick,
        kZoneSolid,
        kMeshMain,
        kMeshSolid,
        kProgramCount
    };

    enum Slot
    {
        kSlotMain = 0,
        kSlotPick,
        kSlotSolid,
        kSlotSolidAgain,
        kSlotCount
    };

    static constexpr int kCategoryCount = 17;

    struct Files
    {
        const char* m_pVertex;
        const char* m_pFragment;
        // Also linked with the density fragment shader.
        bool m_bDensity;
    };
    static const Files s_aFiles[kProgramCount];

    PreviewShaders();
    ~PreviewShaders();

    PreviewShaders(const PreviewShaders&) = delete;
    PreviewShaders& operator=(const PreviewShaders&) = delete;

    // Builds the programs in table order from the folder (ending in '/'),
    // stopping at the first that fails; true when the last one exists.
    bool Load(CShaderManager& manager, const std::string& strFolder);
    // Deletes every program and empties the category slots.
    void Clear();
    // Fills the category slots from the programs there are; missing
    // programs leave empty slots.
    void AssignCategories();

    CShader* Get(int nProgram) const;
    // Null outside the categories and slots.
    CShader* GetCategory(int nCategory, int nSlot) const;
    int CountLoaded() const;

private:
    std::unique_ptr<CShader> m_apPrograms[kProgramCount];
    CShader* m_aapCategory[kCategoryCount][kSlotCount];
};
