#pragma once

#include "ZelImmediateModeBuffer.h"

class HostActivity;

// The three immediate-mode buffers a node's helper drawing fills for one
// geometry category: solid geometry, lines and points.
class NodeDrawBuffers
{
public:
    static constexpr int kReserve = 200;
    static constexpr int kSolidReserveSize = 10000;

    NodeDrawBuffers();

    NodeDrawBuffers(const NodeDrawBuffers&) = delete;
    NodeDrawBuffers& operator=(const NodeDrawBuffers&) = delete;

    // Empty buffers are reset, the others finished (vertices, then 32-bit
    // indices).
    void Finish();
    // Resets all three, except in batch mode.
    void ResetUnlessBatch(HostActivity& activity);
    // Draws the solid buffer with its primitive (a NodeDrawTable primitive),
    // then the lines and the points.
    void Draw(int nSolidPrimitive);

    ZelImmediateModeBuffer& Solid() { return m_solid; }
    ZelImmediateModeBuffer& Lines() { return m_lines; }
    ZelImmediateModeBuffer& Points() { return m_points; }

private:
    // Destroyed in reverse order: points, lines, solid.
    ZelImmediateModeBuffer m_solid;
    ZelImmediateModeBuffer m_lines;
    ZelImmediateModeBuffer m_points;
};
