#pragma once

// Tells the user (an alert) that run-time model files cannot be edited and
// where the editable model comes from.
void WarnCompiledModelFile();
