#pragma once

class CMessageService;
class CPropertyBar;
class HostedTreeWindow;

// What the application services need from the shown main window: its
// console, boxes, property bar, menus and the active tree window's view.
class AppServicesWindow
{
public:
    // Serialised by the console; may be called from OpenMP workers.
    virtual void PrintToConsole(const char* pText) = 0;
    virtual CMessageService& GetMessageService() = 0;
    // Null before the form is built and in batch mode.
    virtual CPropertyBar* GetPropertyBar() const = 0;
    // The hosted form of the active tree window; null without one.
    virtual HostedTreeWindow* GetActiveHostedTreeWindow() const = 0;
    // The menus and tabs follow the program's state.
    virtual void UpdateMainWindowState() = 0;
    // True while the active model's backup is being written.
    virtual bool IsAutoSaving() const = 0;
    // The generation editor lays the active model out again, as a freshly
    // shown model is laid out; nothing without the editor.
    virtual void RebuildGenerationEditor() = 0;
    // The timeline dock reads the active model's record at once; nothing
    // without the dock.
    virtual void RefreshTimeline() = 0;
    // A progress dialog has ended and its run is returning.
    virtual void ProgressEnded() = 0;

protected:
    ~AppServicesWindow() = default;
};
