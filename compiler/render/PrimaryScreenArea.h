#pragma once

// The available area of the primary screen in pixels; 0 x 0 without a screen
// (or without a Qt GUI application).
void PrimaryScreenArea(int& nWidth, int& nHeight);
