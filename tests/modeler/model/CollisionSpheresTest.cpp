/*
 * Checks how candidate spheres are made from boxes, thinned out and merged pair by pair until the
 * wanted number is left. Trimming comes first and merging works on what it leaves, as the test
 * with ten candidates runs them. The merge order is compared with a plain scan of all pairs,
 * written here as the reference. That scan relies on MergeSpherePair, which is therefore checked
 * separately with figures worked by hand.
 */
#include "model/CollisionSpheres.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

namespace
{

SCandidateSphere Sphere(float fX, float fY, float fZ, float fRadius)
{
    SCandidateSphere sphere;
    sphere.m_vCentre = ZelVector3(fX, fY, fZ);
    sphere.m_fRadius = fRadius;
    return sphere;
}

// Every pair scanned on every merge, i outer and j inner, the first smallest
// value winning: what the kept best partners must reproduce.
void MergeByFullScan(std::vector<SCandidateSphere>& spheres, size_t nWanted)
{
    // nWanted must be at least 1, because a single sphere has no partner left to merge with.
    while (spheres.size() > nWanted)
    {
        size_t a = 0;
        size_t b = 1;
        float fBest = FLT_MAX;
        bool bFound = false;
        for (size_t i = 0; i < spheres.size(); ++i)
        {
            for (size_t j = i + 1; j < spheres.size(); ++j)
            {
                // Squared distance less the sum of the radii: two spheres of radius 1 at distance
                // 4 give 16 - 2 = 14. Low values mean near or large spheres.
                const float fValue = DistanceSquared(spheres[i].m_vCentre, spheres[j].m_vCentre) -
                                     (spheres[i].m_fRadius + spheres[j].m_fRadius);
                // bFound makes the first pair count whatever its value, and the strict comparison
                // keeps the earlier pair on a tie.
                if (!bFound || fValue < fBest)
                {
                    bFound = true;
                    fBest = fValue;
                    a = i;
                    b = j;
                }
            }
        }
        // The result takes the lower place and the higher one is erased. As b is greater than a,
        // erasing does not move the merged sphere, and the order decides later ties.
        spheres[a] = MergeSpherePair(spheres[a], spheres[b]);
        spheres.erase(spheres.begin() + static_cast<long>(b));
    }
}

TEST(CollisionSpheres, PairMergesEncloseBothOrKeepTheEnclosingOne)
{
    struct Case
    {
        const char* pName;
        SCandidateSphere a, b, expected;
    };
    // For "unequal" the spheres span x from -1 to 7, so the result has radius 4 and centre 3. When
    // one sphere encloses the other, it comes back unchanged, whichever argument it is.
    const Case cases[] = {
        {"identical", Sphere(1, 2, 3, 2), Sphere(1, 2, 3, 2), Sphere(1, 2, 3, 2)},
        {"apart", Sphere(0, 0, 0, 1), Sphere(4, 0, 0, 1), Sphere(2, 0, 0, 3)},
        {"unequal", Sphere(0, 0, 0, 1), Sphere(4, 0, 0, 3), Sphere(3, 0, 0, 4)},
        {"second inside", Sphere(0, 0, 0, 5), Sphere(1, 0, 0, 1), Sphere(0, 0, 0, 5)},
        {"first inside", Sphere(1, 0, 0, 1), Sphere(0, 0, 0, 5), Sphere(0, 0, 0, 5)},
    };
    for (const Case& c : cases)
    {
        const SCandidateSphere merged = MergeSpherePair(c.a, c.b);
        EXPECT_EQ(c.expected.m_vCentre, merged.m_vCentre) << c.pName;
        EXPECT_FLOAT_EQ(c.expected.m_fRadius, merged.m_fRadius) << c.pName;
        // Both inputs lie inside the result.
        for (const SCandidateSphere& input : {c.a, c.b})
            EXPECT_LE(Distance(input.m_vCentre, merged.m_vCentre) + input.m_fRadius, merged.m_fRadius + 1e-5f)
                << c.pName;
    }
}

TEST(CollisionSpheres, TrimKeepsTheLargestInTheirOrderAndAtLeastTheWantedCount)
{
    struct Case
    {
        float fFraction;
        int nWanted;
        size_t nKept;
    };
    // 10 candidates: keep = (unsigned)(10 x f x 0.5 + 0.5), at least the
    // wanted count, at most all.
    const Case cases[] = {{0.5f, 3, 3}, {1.0f, 2, 5}, {0.0f, 0, 0}, {1.0f, 20, 10}, {0.2f, 1, 1}};
    // For example 10 x 1.0 x 0.5 + 0.5 = 5.5 is cut to 5, while a wanted count of 20 is held to
    // the 10 there are.
    for (const Case& c : cases)
    {
        std::vector<SCandidateSphere> spheres;
        // The x doubles as the original index, and the radii repeat as 0, 1, 2, 3 to give ties.
        // Keeping five leaves x = 3, 7, 2, 6, 1.
        for (int i = 0; i < 10; ++i)
            spheres.push_back(Sphere(static_cast<float>(i), 0, 0, static_cast<float>(i % 4)));
        TrimCandidateSpheres(spheres, c.fFraction, c.nWanted);
        ASSERT_EQ(c.nKept, spheres.size()) << c.fFraction << " " << c.nWanted;
        // Nothing is sorted when everything stays.
        if (c.nKept == 10)
            continue;
        for (size_t i = 1; i < spheres.size(); ++i)
        {
            EXPECT_GE(spheres[i - 1].m_fRadius, spheres[i].m_fRadius);
            // Equal radii keep the candidates' order.
            if (spheres[i - 1].m_fRadius == spheres[i].m_fRadius)
            {
                EXPECT_LT(spheres[i - 1].m_vCentre.x, spheres[i].m_vCentre.x);
            }
        }
    }
}

TEST(CollisionSpheres, MergingMatchesTheFullPairScan)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> position(-10.0f, 10.0f);
    std::uniform_real_distribution<float> radius(0.1f, 3.0f);
    for (int nRun = 0; nRun < 20; ++nRun)
    {
        std::vector<SCandidateSphere> spheres;
        for (int i = 0; i < 40; ++i)
            spheres.push_back(Sphere(position(random), position(random), position(random), radius(random)));
        // Exact ties: repeated spheres and two pairs at the same value.
        spheres.push_back(spheres[3]);
        spheres.push_back(spheres[3]);
        std::vector<SCandidateSphere> expected = spheres;
        // Runs through the wanted counts 1 to 5, four times each.
        const int nWanted = 1 + nRun % 5;
        MergeByFullScan(expected, static_cast<size_t>(nWanted));
        MergeCandidateSpheres(spheres, nWanted);
        ASSERT_EQ(expected.size(), spheres.size());
        for (size_t i = 0; i < spheres.size(); ++i)
        {
            // Exact equality is fair because the same pairs merged in the same order give the same
            // floats; one different choice would show.
            EXPECT_EQ(expected[i].m_vCentre, spheres[i].m_vCentre) << nRun << " " << i;
            EXPECT_EQ(expected[i].m_fRadius, spheres[i].m_fRadius) << nRun << " " << i;
        }
    }
}

TEST(CollisionSpheres, TenCandidatesKeepFiveAndMergeDownToTwo)
{
    std::vector<SCandidateSphere> spheres;
    for (int i = 0; i < 10; ++i)
        spheres.push_back(Sphere(10.0f * static_cast<float>(i), 0, 0, static_cast<float>(i + 1)));
    TrimCandidateSpheres(spheres, 1.0f, 2);
    ASSERT_EQ(5u, spheres.size());
    // The five largest stay, largest first: radii 10 down to 6, from x = 90 down to 50.
    EXPECT_EQ(10.0f, spheres[0].m_fRadius);
    // The pairs go 90 with 80, then 70 with 60, then that result with 50. This leaves radius 14.5
    // at x = 85.5 and radius 17 at x = 61.
    MergeCandidateSpheres(spheres, 2);
    ASSERT_EQ(2u, spheres.size());
    // Every trimmed candidate lies inside one of the two.
    for (int i = 5; i < 10; ++i)
    {
        const SCandidateSphere original = Sphere(10.0f * static_cast<float>(i), 0, 0, static_cast<float>(i + 1));
        bool bInside = false;
        for (const SCandidateSphere& s : spheres)
            bInside = bInside || Distance(original.m_vCentre, s.m_vCentre) + original.m_fRadius <= s.m_fRadius + 1e-4f;
        EXPECT_TRUE(bInside) << i;
    }
}

TEST(CollisionSpheres, BoxSpheresComeFromValidBoxesOnly)
{
    // Starts with other values, so a result that was not written would be noticed.
    SCandidateSphere sphere = Sphere(9, 9, 9, 9);
    EXPECT_TRUE(SphereFromBox(ZelBox(0, 0, 0, 2, 4, 4), sphere));
    EXPECT_EQ(ZelVector3(1, 2, 2), sphere.m_vCentre);
    EXPECT_FLOAT_EQ(3.0f, sphere.m_fRadius);

    // A default box, one with its maximum below its minimum, and two with a bound at the float
    // limit.
    const ZelBox invalid[] = {ZelBox(), ZelBox(0, 0, 0, -1, 1, 1), ZelBox(0, 0, -FLT_MAX, 1, 1, 1),
                              ZelBox(0, 0, 0, 1, FLT_MAX, 1)};
    for (const ZelBox& box : invalid)
    {
        SCandidateSphere untouched = Sphere(9, 9, 9, 9);
        EXPECT_FALSE(SphereFromBox(box, untouched));
        // On refusal the output keeps what it held.
        EXPECT_EQ(9.0f, untouched.m_fRadius);
    }
}

} // namespace
