// The main window's Compile and Export meshes buttons and what an
// interactive run asks: the mesh exporter and the output folder.

#include "app/MainWindow.h"

#include "app/CCompilerMessageService.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

const char* const MainWindow::kRawMeshEntry = "Verdaxion Raw Mesh (*.xml)";

void MainWindow::SlotCompile()
{
    RunFromButton(m_form.m_pwCompile, false);
}

void MainWindow::SlotExportMesh()
{
    RunFromButton(m_form.m_pwExportMesh, true);
}

// Shared body of both button slots. pButton must not be null. The flag m_bCompiling is set before
// the first state update and cleared before the second, because StopRunOnClose reads it to learn
// whether a compile is under way.
void MainWindow::RunFromButton(QPushButton* pButton, bool bExport)
{
    // The buttons stay disabled while the run (and its exporter) goes on.
    m_bCompiling = true;
    UpdateMainWindowState();
    CompileAndExport(bExport, std::string(), false);
    m_bCompiling = false;
    UpdateMainWindowState();
    pButton->setDown(false);
}

std::string MainWindow::ChooseExporter(const std::vector<SExporterDescriptor>& vDescriptors)
{
    if (m_form.m_pwExportMesh == nullptr)
        return std::string();
    QMenu menu(this);
    // Each entry carries its index into vDescriptors, so the chosen name is found by position and
    // not by reading the menu text back.
    for (size_t k = 0; k < vDescriptors.size(); ++k)
        menu.addAction(QString::fromStdString(vDescriptors[k].m_strName))->setData(static_cast<int>(k));
    menu.addAction(QString::fromLatin1(kRawMeshEntry))->setData(kRawMeshChoice);
    const QPoint ptCorner = m_form.m_pwExportMesh->mapToGlobal(m_form.m_pwExportMesh->rect().bottomLeft());
    const QAction* pChosen = m_pMessages->RunMenu(menu, ptCorner);
    // A null result gives an empty name, which CompileAndExport refuses when asked to export.
    if (pChosen == nullptr)
        return std::string();
    const int nChoice = pChosen->data().toInt();
    if (nChoice == kRawMeshChoice)
        return CompileRun::kRawExporterName;
    // The range check turns an unusable number into an empty name instead of an out-of-range
    // access.
    return nChoice >= 0 && nChoice < static_cast<int>(vDescriptors.size())
               ? vDescriptors[static_cast<size_t>(nChoice)].m_strName
               : std::string();
}

std::string MainWindow::ChooseOutputFolder()
{
    return m_pMessages->ChooseFolder(this, tr("Select Output Directory")).toStdString();
}
