#pragma once

class CVrt70Exporter;

// The export run: checks the merging mode against the requested platforms,
// loads and converts every raw tree of the run object in parallel, then
// writes each loaded tree's .vrt file with its report on the main thread in
// command-line order and prints how long that took. True when everything
// asked for was done: false when the run was refused, a raw tree did not
// load, a texture was not copied or a file was not written.
bool RunExport(CVrt70Exporter& exporter);

// Sizes the run object's raw and run-time tree lists to its file names and
// loads, prepares and converts every file in one parallel loop (static
// schedule; the run's thread count). A file that cannot be loaded gets
// "<error> Failed to load intermediate file [%s]" and stays unloaded. False
// when a file did not load or a texture was not copied.
bool LoadRawTrees(CVrt70Exporter& exporter);
