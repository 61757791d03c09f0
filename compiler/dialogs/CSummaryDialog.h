#pragma once

#include <QDialog>

class CSettingsAtlas;
class CSettingsDocument;
class QTabWidget;

// The read-only compile summary of one atlas in three tabs: "Trees",
// "Atlas textures" and "Copied textures" (see SAtlasSummary). Everything is
// computed in the constructor; nothing refreshes while the dialog is open.
class CSummaryDialog : public QDialog
{
public:
    CSummaryDialog(const CSettingsAtlas& atlas, CSettingsDocument& document, QWidget* pParent = nullptr);
    ~CSummaryDialog() override;

    QTabWidget* GetTabs() const { return m_pTabs; }

private:
    QTabWidget* m_pTabs = nullptr;
};
