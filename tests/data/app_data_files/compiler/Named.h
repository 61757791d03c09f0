/* Spells app_data paths as a QStringLiteral macro and as plain string constants. */
#define ICON QStringLiteral("/../app_data/Sub Folder/there.png")
const char* const kGone = "app_data/gone.dds"; const char* const kAgain = "/../app_data/shipped.png";
