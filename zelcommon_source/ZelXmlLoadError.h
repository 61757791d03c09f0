#pragma once

#include <string>

// Why the calling thread's last failed ZelMasterXMLInterface::LoadFile
// failed, as the end of a sentence about the file: the system's text when
// it could not be opened, the damaged compression, the size limit, or where
// and why the XML is not well formed. Kept per thread, as errno is. Empty
// before the thread's first failure.
const std::string& ZelLastXmlLoadError();
