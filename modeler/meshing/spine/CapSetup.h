#pragma once

#include "meshing/spine/CapSetupInput.h"
#include "meshing/spine/SpineMeshSettings.h"
#include "meshing/spine/SpineVertex.h"

#include <memory>
#include <vector>

class Cap;
class NodeSkin;

// The cap decision of one spine part: whether it gets an end cap at this
// level, and the cap's parameters. The ring builder reserves a ring after
// the end ring for a cap border; the reservation goes from the skin's
// vertices in use where there is no cap or no border.
class CapSetup
{
public:
    // Makes (or keeps) the part's cap and sets its parameters on the end
    // point of spine, or removes it. pBranchSkin: the part's branch skin, if
    // it has one.
    static void Decide(const SpineMeshSettings& settings, const CapSetupInput& input, std::vector<SpineVertex>& spine,
                       NodeSkin* pBranchSkin, std::unique_ptr<Cap>& pCap);
};
