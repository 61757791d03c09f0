/*
 * Shows console text fed from any thread, batching it so that a burst of prints costs few document
 * updates. Print passes the text to the reader under the mutex and takes out the requests found in
 * it; on the GUI thread they are served at once, on others they are queued for ServeRequests. Both
 * paths end in UpdateConsole, directly on a flush and otherwise through a single-shot timer, which
 * moves the reader's HTML into the document. The mutex guards the reader, the carry and the queued
 * requests, while the document and timer belong to the GUI thread.
 */
#include "CConsoleView.h"

#include "CMessageBoxService.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QTextCursor>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
const char* const kWordWrapKey = "Console/WordWrap";
} // namespace

CConsoleView::CConsoleView(QWidget* pParent) : CConsoleView(SConsoleViewSetup(), pParent)
{
}

CConsoleView::CConsoleView(const SConsoleViewSetup& setup, QWidget* pParent)
    : QTextEdit(pParent),
      m_setup(setup),
      m_reader(setup.pTags != nullptr ? *setup.pTags : ModelerConsoleTags(), setup.bEscapeBackslashes),
      m_pUpdateTimer(new QTimer(this))
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_pUpdateTimer->setSingleShot(true);
    connect(m_pUpdateTimer, &QTimer::timeout, this, &CConsoleView::UpdateConsole);
    // Stored as the wrap mode's number, where 0 is NoWrap. A missing entry means no wrapping, and
    // any other number wraps at the widget's width.
    const int nWrap = QSettings().value(kWordWrapKey, 0).toInt();
    setLineWrapMode(nWrap == 0 ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
    m_lastRender.start();
}

CConsoleView::~CConsoleView()
{
    // The view destroyed last decides the mode that the next one starts with.
    QSettings().setValue(kWordWrapKey, static_cast<int>(lineWrapMode()));
}

void CConsoleView::Print(const char* pText)
{
    if (pText == nullptr)
        return;
    bool bShowOutput = false;
    bool bFlush = false;
    std::vector<std::string> vAlerts;
    {
        // The lock ends before anything is emitted, rendered or shown. UpdateConsole takes the
        // same non-recursive mutex, and so does a slot that prints, so holding it further would
        // deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reader.Feed(pText, std::strlen(pText));
        bShowOutput = m_reader.TakeShowOutput();
        bFlush = m_reader.TakeFlush();
        vAlerts = m_reader.TakeAlerts();
    }
    if (QThread::currentThread() != thread())
    {
        // Requests read off the GUI thread are served by ServeRequests.
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Requests add up until they are served: alerts keep their order, and one flush among
            // several prints is enough to render at once.
            m_vQueuedAlerts.insert(m_vQueuedAlerts.end(), vAlerts.begin(), vAlerts.end());
            m_bQueuedShowOutput = m_bQueuedShowOutput || bShowOutput;
            m_bQueuedFlush = m_bQueuedFlush || bFlush;
        }
        // The first print of a burst posts the call; later ones find the flag set and just leave
        // their requests in the queue.
        if (!m_bRequestsQueued.exchange(true))
            QMetaObject::invokeMethod(this, "ServeRequests", Qt::QueuedConnection);
        return;
    }
    if (bShowOutput)
        Q_EMIT ShowOutputRequested();
    // After a pause longer than the interval, a lone print can appear without waiting for the
    // timer.
    if (bFlush || (m_setup.bRenderAtOnceWhenIdle && m_lastRender.elapsed() > m_setup.nRenderInterval))
    {
        m_pUpdateTimer->stop();
        UpdateConsole();
    }
    else
        StartUpdateTimer();
    // Alerts come last, so the text is already rendered or scheduled when a message appears.
    ShowAlerts(vAlerts);
}

void CConsoleView::StartUpdateTimer()
{
    // Later prints of the burst do not push the render back.
    if (!m_pUpdateTimer->isActive())
        m_pUpdateTimer->start(m_setup.nRenderInterval);
}

// Invoked by name from Print, so a rename must change the string there as well; the compiler does
// not check it.
void CConsoleView::ServeRequests()
{
    // Cleared before the queues are emptied. A print arriving in between posts one more call, at
    // worst with nothing to do; clearing afterwards could leave its request with no call to serve
    // it.
    m_bRequestsQueued = false;
    std::vector<std::string> vAlerts;
    bool bShowOutput = false;
    bool bFlush = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        vAlerts.swap(m_vQueuedAlerts);
        bShowOutput = m_bQueuedShowOutput;
        bFlush = m_bQueuedFlush;
        m_bQueuedShowOutput = false;
        m_bQueuedFlush = false;
    }
    if (bShowOutput)
        Q_EMIT ShowOutputRequested();
    if (bFlush)
    {
        m_pUpdateTimer->stop();
        UpdateConsole();
    }
    else
        StartUpdateTimer();
    ShowAlerts(vAlerts);
}

void CConsoleView::ShowAlerts(const std::vector<std::string>& vAlerts)
{
    for (const std::string& strAlert : vAlerts)
    {
        // Without a message service the alert still reaches stderr.
        if (m_pMessages == nullptr)
        {
            std::fprintf(stderr, "%s\n", strAlert.c_str());
            continue;
        }
        CMessageBoxService::SMessage message;
        message.eIcon = QMessageBox::Warning;
        message.strTitle = tr("Alert");
        message.strText = QString::fromUtf8(strAlert.c_str());
        m_pMessages->Show(this, message);
    }
}

void CConsoleView::UpdateConsole()
{
    // This render serves the one the timer waits for.
    m_pUpdateTimer->stop();
    std::string strNew;
    bool bFatal = false;
    {
        // Copying and clearing share one lock, since text fed by another thread between the two
        // would be lost.
        std::lock_guard<std::mutex> lock(m_mutex);
        // Each insertHtml parses its fragment on its own, so emphasis left open by the previous
        // render has to be opened again in front of the new text.
        if (!m_reader.GetHtml().empty())
            strNew = m_strCarry + m_reader.GetHtml();
        m_reader.Clear();
        m_strCarry = m_reader.GetOpenEmphasis();
        bFatal = m_reader.IsFatal();
    }
    if (!strNew.empty())
    {
        // A cursor of its own appends at the end without replacing what the user has selected;
        // moving the view's cursor afterwards drops that selection.
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertHtml(QString::fromUtf8(strNew.data(), static_cast<qsizetype>(strNew.size())));
        moveCursor(QTextCursor::End);
        ensureCursorVisible();
    }
    m_lastRender.restart();
    if (bFatal && !m_bExiting)
    {
        // Set before the message is shown, so that a render running meanwhile does not report the
        // fatal error a second time.
        m_bExiting = true;
        CMessageBoxService::SMessage message;
        message.eIcon = QMessageBox::Critical;
        message.strTitle = tr("Error");
        message.strText = tr("A fatal error has occured");
        if (m_pMessages != nullptr)
        {
            m_pMessages->Show(this, message);
            m_pMessages->Exit(1);
        }
        else
            CMessageBoxService().Exit(1);
    }
}

void CConsoleView::Reset()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reader.Clear();
        // Emphasis still open in the reader carries over to the text printed after the reset.
        m_strCarry = m_reader.GetOpenEmphasis();
    }
    clear();
}

int CConsoleView::GetWarningCount()
{
    // Other threads may be feeding the reader, so even reading a count takes the lock.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reader.GetWarningCount();
}

int CConsoleView::GetErrorCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reader.GetErrorCount();
}

void CConsoleView::ResetErrors()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reader.ResetCounts();
}

void CConsoleView::Save()
{
    if (!m_setup.chooseSaveFile)
        return;
    const QString strPath =
        m_setup.chooseSaveFile(this, tr("Save Console Text"), QStringLiteral("Text files (*.txt);;HTML files (*.htm *.html);;"));
    // An empty path, as from a cancelled choice, saves nothing.
    if (!strPath.isEmpty())
        SaveTo(strPath);
}

bool CConsoleView::SaveTo(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    {
        if (m_pMessages != nullptr)
        {
            CMessageBoxService::SMessage message;
            message.eIcon = QMessageBox::Warning;
            message.strTitle = tr("File error");
            message.strText = tr("The selected output file could not be opened");
            m_pMessages->Show(this, message);
        }
        return false;
    }
    QTextStream stream(&file);
    // Exactly "txt": any other suffix, "TXT" too, gets the HTML.
    if (QFileInfo(strPath).suffix() == QLatin1String("txt"))
        stream << toPlainText();
    else
        stream << toHtml();
    // Flushed first so that the status also covers failures in writing the text still buffered.
    stream.flush();
    return stream.status() == QTextStream::Ok;
}

void CConsoleView::ToggleLineWrap(bool bEnabled)
{
    setLineWrapMode(bEnabled ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void CConsoleView::contextMenuEvent(QContextMenuEvent* pEvent)
{
    // The caller owns the standard menu, and the pointer frees it once exec returns.
    std::unique_ptr<QMenu> pMenu(createStandardContextMenu());
    pMenu->addAction(tr("Save..."), this, &CConsoleView::Save);
    pMenu->addAction(tr("Clear"), this, &CConsoleView::Reset);
    pMenu->addSeparator();
    QAction* pWrap = pMenu->addAction(tr("Word wrap"));
    pWrap->setCheckable(true);
    // Set before the connection is made, so that showing the current mode does not itself trigger
    // ToggleLineWrap.
    pWrap->setChecked(lineWrapMode() != QTextEdit::NoWrap);
    connect(pWrap, &QAction::toggled, this, &CConsoleView::ToggleLineWrap);
    pMenu->exec(pEvent->globalPos());
}
