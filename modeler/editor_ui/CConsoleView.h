#pragma once

#include "ConsoleTagReader.h"

#include <QElapsedTimer>
#include <QTextEdit>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CMessageBoxService;
class QTimer;

// What the programs' consoles differ in. The defaults are the Modeler's.
struct SConsoleViewSetup
{
    // Asks for the file the console is saved to (parent, caption, filter);
    // empty when cancelled.
    using SaveChooser = std::function<QString(QWidget*, const QString&, const QString&)>;

    // The program's tags; they must outlive the view. Null: the Modeler's.
    const std::vector<SConsoleTag>* pTags = nullptr;
    bool bEscapeBackslashes = false;
    // A burst of prints renders at most once per interval.
    int nRenderInterval = 50;
    // A print long after the last render renders at once; else every print
    // waits for the interval.
    bool bRenderAtOnceWhenIdle = true;
    // Null: Save asks nothing and writes nothing.
    SaveChooser chooseSaveFile;
};

// The console in the output dock of both programs: tagged console text
// (ConsoleTagReader) shown as HTML. Print may be called from any thread:
// off the GUI thread the text is only read under the lock, and the render,
// the request to show the output and the alert boxes are queued to the GUI
// thread. A render appends what is new to the document. The wrap mode lives
// in "Console/WordWrap".
class CConsoleView : public QTextEdit
{
    Q_OBJECT

public:
    explicit CConsoleView(QWidget* pParent = nullptr);
    explicit CConsoleView(const SConsoleViewSetup& setup, QWidget* pParent = nullptr);
    ~CConsoleView() override;

    // Boxes (alerts, the fatal error) go through the service; null: none is
    // shown and an alert line goes to standard error. Not owned.
    void SetMessageService(CMessageBoxService* pService) { m_pMessages = pService; }

    void Print(const char* pText);
    // Writes the plain text for the suffix "txt", the HTML otherwise; false
    // (after a box) when the file cannot be opened.
    bool SaveTo(const QString& strPath);

    // Warning and error tags printed since the last ResetErrors.
    int GetWarningCount();
    int GetErrorCount();

Q_SIGNALS:
    // A warning, error or alert marker was printed.
    void ShowOutputRequested();

public Q_SLOTS:
    void UpdateConsole();
    void Reset();
    // Asks for a file, then SaveTo.
    void Save();
    void ToggleLineWrap(bool bEnabled);
    void ResetErrors();

protected:
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private Q_SLOTS:
    // On the GUI thread: what printing from a worker asked for.
    void ServeRequests();

private:
    void ShowAlerts(const std::vector<std::string>& vAlerts);
    void StartUpdateTimer();

    const SConsoleViewSetup m_setup;
    std::mutex m_mutex;
    CConsoleTagReader m_reader;
    // The emphasis open where the unrendered HTML begins.
    std::string m_strCarry;
    // What workers asked for, served by ServeRequests; under the lock.
    std::vector<std::string> m_vQueuedAlerts;
    bool m_bQueuedShowOutput = false;
    bool m_bQueuedFlush = false;
    std::atomic<bool> m_bRequestsQueued{false};
    QElapsedTimer m_lastRender;
    QTimer* m_pUpdateTimer;
    CMessageBoxService* m_pMessages = nullptr;
    bool m_bExiting = false;
};
