#pragma once

#include <QString>

#include <string>

class QColor;
class QObject;
class QPoint;
class QWidget;
class ModelerEditorRequests;
class ZelProperty;
class ZelPropertyContainer;

// What the shared editor widgets need from the program around them (the
// Modeler's or the Compiler's main window). Each program installs one host
// at start; without a host the widgets still work, but opening the colour
// picker, browsing, help and paste do nothing. Every request is pure: a
// program answers each one, and one it deliberately does not serve says why
// in its override. What only the Modeler serves is apart
// (ModelerEditorRequests).
class CEditorHost
{
public:
    enum class EProgram
    {
        Modeler,
        Compiler
    };

    virtual ~CEditorHost();

    // The installed host or null. Installing replaces the previous one; a
    // host uninstalls itself when destroyed.
    static CEditorHost* Instance();
    static void Install(CEditorHost* pHost);
    // The Compiler's items differ in a few rules; false without a host.
    static bool IsCompiler();

    virtual EProgram GetProgram() const = 0;

    // Opens the shared colour picker at the screen position; every colour
    // change goes to the receiver's slot (a SLOT() signature) until the
    // picker closes.
    virtual void OpenColorDialog(const QString& strTitle, const QColor& cColor, QObject* pReceiver,
                                 const char* pSlot, const QPoint& ptScreen) = 0;
    // The picker stops sending to that slot of the receiver and stays on
    // screen.
    virtual void DetachColorDialog(QObject* pReceiver, const char* pSlot) = 0;
    // Asks for a file to open; empty when cancelled.
    virtual QString GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                    const QString& strStartFile) = 0;
    // Opens the help page of a property group of the container.
    virtual void ShowPropertyHelp(ZelPropertyContainer* pContainer, const QString& strLabel) = 0;
    // Pastes the program-wide property clipboard, copied from the group
    // strGroup, onto the selected objects (bTestOnly: only answers whether
    // anything would be pasted). The Compiler answers false.
    virtual bool PasteProperties(const std::string& strGroup, ZelProperty* pTarget, bool bTestOnly) = 0;
    // The "Animate scrolling" preference, read at every scroll step.
    virtual bool IsAnimateScrolling() const = 0;

    // Stores the "Use group stacking" preference.
    virtual void StoreGroupStacking(bool bStacking) = 0;

    // What only a program with a tree model answers (the Modeler); null in
    // one without (the Compiler).
    virtual ModelerEditorRequests* GetModelerRequests() = 0;
    // Those of the installed host; null without a host or without them.
    static ModelerEditorRequests* ModelerRequests();
};
