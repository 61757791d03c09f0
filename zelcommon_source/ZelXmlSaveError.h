#pragma once

#include <string>

// Why the calling thread's last failed ZelMasterXMLInterface::SaveFile
// failed: the system's text for the step that failed (making the file
// beside the target, writing it, or renaming it over the target). Kept per
// thread, as errno is, so savers on worker threads each read their own.
// Empty before the thread's first failure.
const std::string& ZelLastXmlSaveError();
