/*
 * Lets the import tests see what the camera projection loads, look up nodes and their positions in
 * an imported scene, and keep files in a temporary folder. The recorder installs itself on
 * construction, so a test creates it before the call it wants to observe and then reads the
 * recorded loads in call order. Position checks go from a node's name to its index, then to its
 * evaluated global matrix, and from there to the translation that is compared with a tolerance.
 */
#pragma once

#include "import/CameraProjectionRenderer.h"
#include "import/SImportedScene.h"
#include "import/SceneEvaluation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace import_test
{
// Records the loads of the camera projection; installed while it lives.
class RecordingCameraRenderer : public CameraProjectionRenderer
{
public:
    struct Load
    {
        bool m_bOrthographic = false;
        double m_adValues[6] = {}; // fov, aspect, near, far, offset x, offset y; or the six planes
        LookAt m_lookAt;
    };

    RecordingCameraRenderer() { Install(this); }

    void LoadPerspectiveProjection(double dFieldOfView, double dAspect, double dNear, double dFar,
                                   const LookAt& lookAt, double dFilmOffsetX, double dFilmOffsetY) override
    {
        m_vLoads.push_back(Load{false, {dFieldOfView, dAspect, dNear, dFar, dFilmOffsetX, dFilmOffsetY}, lookAt});
    }
    void LoadOrthographicProjection(double dLeft, double dRight, double dBottom, double dTop, double dNear,
                                    double dFar, const LookAt& lookAt) override
    {
        m_vLoads.push_back(Load{true, {dLeft, dRight, dBottom, dTop, dNear, dFar}, lookAt});
    }

    std::vector<Load> m_vLoads;
};

// Gives the first node of that name in list order, or -1 if there is none.
inline int FindNode(const SImportedScene& scene, const std::string& strName)
{
    for (size_t i = 0; i < scene.Nodes.size(); ++i)
    {
        if (scene.Nodes[i].Name == strName)
            return static_cast<int>(i);
    }
    return -1;
}

inline ZelVector3 Origin(const ZelMatrix4& m)
{
    // The translation sits in elements 12 to 14 of the matrix.
    return ZelVector3(m[12], m[13], m[14]);
}

inline ZelVector3 GlobalPosition(const SImportedScene& scene, const std::string& strName, int64_t llTime = 0)
{
    const int nNode = FindNode(scene, strName);
    EXPECT_GE(nNode, 0) << strName;
    return Origin(EvaluateNodeGlobalMatrix(scene, nNode, llTime));
}

inline void ExpectNear(const ZelVector3& actual, const ZelVector3& expected, float fEps = 1.0e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, fEps);
    EXPECT_NEAR(actual.y, expected.y, fEps);
    EXPECT_NEAR(actual.z, expected.z, fEps);
}

// A folder of its own below the system's temporary folder, removed with it.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        // There is a current test only while one runs, so the folder has to be created inside a
        // test. Suite and test name together keep tests from sharing a folder.
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string strName = std::string(pInfo->test_suite_name()) + "_" + pInfo->name();
        // Names of parameterized tests contain slashes, which would otherwise turn into nested
        // folders.
        for (char& c : strName)
        {
            if (c == '/')
                c = '_';
        }
        m_path = std::filesystem::temp_directory_path() / ("verdaxion_import_" + strName);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        // With an error code the removal reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // Builds the path only; the file is not created.
    std::string File(const std::string& strName) const { return (m_path / strName).string(); }

private:
    std::filesystem::path m_path;
};
} // namespace import_test
