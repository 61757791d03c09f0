/*
 * Runs one progress dialog between Begin and End. Begin creates it without showing it; each Step
 * asks the pacer, with the clock's time, whether to skip, show or update, and unless it skips lets
 * Qt handle events. Those events can call back into End, so m_pDialog is tested again after they
 * ran.
 */
#include "shell/ui/CProgressService.h"

#include "CProgressDialog.h"

#include <QCoreApplication>
#include <QString>
#include <QWidget>

CProgressService::CProgressService(QWidget* pParent, std::function<double()> fnClock)
    : m_pParent(pParent), m_fnClock(std::move(fnClock))
{
}

CProgressService::~CProgressService()
{
    delete m_pDialog;
}

bool CProgressService::Begin(const char* pTitle, int nMaximum, bool bCancellable)
{
    if (m_pDialog != nullptr)
        return false;
    m_pDialog = new CProgressDialog(m_pParent, nMaximum, bCancellable);
    m_pDialog->setWindowModality(Qt::NonModal);
    m_pDialog->setWindowTitle(QString::fromUtf8(pTitle != nullptr ? pTitle : ""));
    m_pacer.Begin(m_fnClock());
    return true;
}

bool CProgressService::Step(int nValue, const char* pText)
{
    // Without a Begin the task just runs on, as if nobody cancelled.
    if (m_pDialog == nullptr)
        return true;
    m_pacer.SetText(pText);
    const bool bVisible = m_pDialog->isVisible();
    const CProgressPacer::EStep eStep = m_pacer.Step(m_fnClock(), bVisible);
    if (eStep == CProgressPacer::SKIP)
        return true;
    const QString strText = QString::fromStdString(m_pacer.GetText());
    if (eStep == CProgressPacer::SHOW)
    {
        // The focus leaves the window and comes back, so no key stays held.
        if (m_pParent != nullptr)
        {
            m_pParent->clearFocus();
            m_pParent->setFocus(Qt::OtherFocusReason);
        }
        QCoreApplication::processEvents();
        // An event handled just now may have ended the progress.
        if (m_pDialog == nullptr)
            return false;
        m_pDialog->SetProgress(nValue, strText);
        if (m_pParent != nullptr)
            m_lock.Lock(*m_pParent, {m_pDialog});
        m_pDialog->show();
        m_pDialog->repaint();
    }
    else
        m_pDialog->SetProgress(nValue, strText);
    // The user may press Cancel; an event may also end the progress.
    QCoreApplication::processEvents();
    m_pacer.Stepped(m_fnClock());
    // A dialog ended by an event counts as cancelled, so the caller stops its work; the null test
    // must come before IsCancelled.
    return m_pDialog != nullptr && !m_pDialog->IsCancelled();
}

bool CProgressService::End()
{
    if (m_pDialog == nullptr)
        return false;
    // Visibility is read before the delete; a task that finished before the dialog showed gives
    // false.
    const bool bWasVisible = m_pDialog->isVisible();
    delete m_pDialog;
    m_pDialog = nullptr;
    m_lock.Unlock();
    return bWasVisible;
}
