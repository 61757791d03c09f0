#pragma once

#include <functional>

class QIODevice;

// The most bytes one read of the exporter's output takes.
const int kExporterReadSize = 2048;

// Reads what the device has, at most kExporterReadSize bytes at a time, and
// hands each piece on unchanged until a read returns
// nothing.
void RelayExporterOutput(QIODevice& device, const std::function<void(const char*)>& print);
