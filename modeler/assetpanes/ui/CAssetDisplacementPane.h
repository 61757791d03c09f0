#pragma once

#include "assetpanes/ui/CAssetPane.h"
#include "assets/SRoughnessAsset.h"

class CDoubleSpinBox;
class CNoWheelComboBox;
class QLineEdit;
class QPushButton;

// The displacement maps of the bound model: the image file, the channel read
// from it and the smoothing, with a preview of the loaded map. Each change
// reloads the image at once.
class CAssetDisplacementPane : public CAssetPane
{
    Q_OBJECT
public:
    explicit CAssetDisplacementPane(QWidget* pParent);
    ~CAssetDisplacementPane() override;

    const SRoughnessAsset& GetClipboard() const { return m_clipboard; }

public Q_SLOTS:
    void Browse();
    void Reload();
    void Filename();
    void Channel(int nRow);
    void SmoothStartScroll();
    void SmoothChanged(double dValue);
    void SmoothDone();

protected:
    void LoadFields(int nIndex) override;
    void ClearFields() override;
    void CopyToClipboard(int nIndex) override;
    std::string GetClipboardName() const override { return m_clipboard.Name; }
    void PasteOnto(int nIndex) override;
    void SetUpFromFile(int nIndex, const std::string& strPath) override;
    void PreviewMade() override;
    // The framework's image filter: these maps are read as plain images, so
    // no DDS (which only material layers read).
    const char* GetFileFilter() const override;

private:
    void BuildRows();
    // The current record, or null.
    SRoughnessAsset* Current() const;
    // Reads the record's image again, refreshes the pane and the model's lists.
    void ReloadCurrent(SRoughnessAsset& record);
    // The preview shows the record when it exists.
    void ShowInPreview(SRoughnessAsset* pRecord);

    // Settings only: its pixels are always empty.
    SRoughnessAsset m_clipboard;

    QLineEdit* m_pwFilename = nullptr;
    QPushButton* m_pwBrowse = nullptr;
    QPushButton* m_pwReload = nullptr;
    CNoWheelComboBox* m_pwChannel = nullptr;
    CDoubleSpinBox* m_pwSmoothing = nullptr;
};
