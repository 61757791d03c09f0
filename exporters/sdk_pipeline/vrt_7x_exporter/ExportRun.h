#pragma once

class CVrt70Exporter;

// The export run: loads, converts and writes every raw tree of the run
// object. True when everything asked for was done.
bool RunExport(CVrt70Exporter& exporter);
