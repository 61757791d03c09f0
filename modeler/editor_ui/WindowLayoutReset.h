#pragma once

class CMessageBoxService;
class QSettings;
class QWidget;

// The settings keys a program's main window keeps its layout under.
namespace WindowLayoutKeys
{
extern const char* const kGeometry;
extern const char* const kWidth;
extern const char* const kHeight;
extern const char* const kMaximized;
}

// Window › Reset layout of both programs: asks first; on OK the layout keys
// leave the store and the user is told to restart (the current layout
// stays). True when the keys were removed, so that the window does not
// store its layout again on the way out.
bool AskAndResetWindowLayout(QWidget* pParent, CMessageBoxService& messages, QSettings& store);
