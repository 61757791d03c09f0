#pragma once

// The six icons of spine generators, chosen by the generator's
// "Geometry Types:Branch", "Geometry Types:Frond" and
// "Geometry Types:Leaf style fronds" switches. Paths are relative to the
// application directory.
class SpineGeneratorIcons
{
public:
    static const char* Choose(bool bBranch, bool bFrond, bool bLeafStyle);
    // The six paths, for the tests and the icon writer's check.
    static const char* const s_apPaths[6];
};
