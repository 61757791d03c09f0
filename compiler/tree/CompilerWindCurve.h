#pragma once

// A wind curve of the compiler's wind records: ten samples.
constexpr int kCompilerWindCurvePoints = 10;
