/*
 * Gives the tree's billboard members and the state builders one common starting point for a render
 * state.
 */
#include "convert/TreeData70.h"

namespace Verdaxion
{

SRenderState STreeData70::NewRenderState(void)
{
    SRenderState sState;
    sState.m_bBranchWindLevel1 = 1;
    sState.m_bBranchWindLevel2 = 1;
    return sState;
}

} // namespace Verdaxion
