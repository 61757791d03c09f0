#pragma once

// True while the tree window renders a pass of a material export; the scene
// objects that must stay out of a material picture read it.
extern bool g_bMaterialExport;
