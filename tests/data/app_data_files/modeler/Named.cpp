// Spells app_data paths as whole constants, a bare folder prefix and a run-time concatenation.
const char* const kShipped = "/../app_data/shipped.png";
const char* const kMissing = "/../app_data/Sub Folder/missing.tga";
const char* const kFolder = "/../app_data/Sub Folder/";
std::string Built(const std::string& strName) { return std::string("/../app_data/") + strName; }
