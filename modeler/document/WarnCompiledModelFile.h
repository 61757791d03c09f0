#pragma once

class HostConsole;

// Tells the user (an alert on the console) that run-time model files cannot
// be edited and where the editable model comes from.
void WarnCompiledModelFile(HostConsole& console);
