#pragma once

#include "ZelVector3.h"

#include <gtest/gtest.h>

#include <string>

// The point stored at p (three floats, as in a skin vertex).
inline ZelVector3 At(const float* p)
{
    return ZelVector3::Load(p);
}

// Every coordinate within fTolerance; strWhat names the point in a failure.
inline void ExpectNear(const ZelVector3& expected, const ZelVector3& actual, const std::string& strWhat,
                       float fTolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, fTolerance) << strWhat;
    EXPECT_NEAR(expected.y, actual.y, fTolerance) << strWhat;
    EXPECT_NEAR(expected.z, actual.z, fTolerance) << strWhat;
}
