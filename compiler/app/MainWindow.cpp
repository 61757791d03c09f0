#include "app/MainWindow.h"

#include "dialogs/CSummaryDialog.h"
#include "CPropertyBar.h"
#include "dialogs/CAppPreferencesDialog.h"
#include "dialogs/CExtraCompileDialog.h"
#include "preferences/ApplyCompilerPreferences.h"

#include <QSettings>
#include <QTimer>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
const char* const kGeometryKey = "MainWindow/Geometry";
const char* const kWidthKey = "MainWindow/Width";
const char* const kHeightKey = "MainWindow/Height";
const char* const kMaximizedKey = "MainWindow/Maximized";
} // namespace

MainWindow::MainWindow(QWidget* pParent, bool bInteractive, bool bForceSoftware)
    : QMainWindow(pParent),
      CCompilerServices(bInteractive, bForceSoftware),
      m_run(*this)
{
    if (!IsBatchMode())
        m_pExtraCompileDialog = std::make_unique<CExtraCompileDialog>(this);
}

MainWindow::~MainWindow()
{
    if (IsBatchMode())
        return;
    if (!HasStateFlag(STATE_LAYOUT_RESET))
        StoreWindowSettings();
    GetPreferences().Save();
}

void MainWindow::EditPreferences()
{
    CAppPreferencesDialog dialog(this);
    dialog.ShowPreferences(GetPreferences());
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.ReadPreferences(GetPreferences());
    GetPreferences().Save();
    // The window's property bar, whichever member holds it.
    ApplyCompilerPreferences(GetPreferences(), findChild<CPropertyBar*>());
}

void MainWindow::CompileExtraShaders()
{
    if (m_pExtraCompileDialog != nullptr)
        m_pExtraCompileDialog->exec();
}

void MainWindow::StoreWindowSettings()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope,
                    QString::fromLatin1(SCompilerPreferences::kOrganization),
                    QString::fromLatin1(SCompilerPreferences::kApplication));
    store.setValue(QString::fromLatin1(kGeometryKey), saveState(0));
    store.setValue(QString::fromLatin1(kWidthKey), width());
    store.setValue(QString::fromLatin1(kHeightKey), height());
    store.setValue(QString::fromLatin1(kMaximizedKey), isMaximized());
}

void MainWindow::ScheduleIdle()
{
#ifdef _OPENMP
    // A thread other than the first of a parallel region may only set bits.
    if (omp_in_parallel() != 0 && omp_get_thread_num() != 0)
        return;
#endif
    if (m_pIdleTimer == nullptr || m_pIdleTimer->isActive())
        return;
    m_pIdleTimer->start(0);
}

void MainWindow::ShowAtlasSummary(CSettingsAtlas* pAtlas)
{
    if (pAtlas == nullptr || IsBatchMode())
        return;
    CSummaryDialog dialog(*pAtlas, GetDocument(), this);
    dialog.exec();
}
