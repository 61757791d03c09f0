#pragma once

#include "assetpanes/ui/CAssetPane.h"
#include "assets/SMaskAsset.h"

class CDoubleSpinBox;
class CNoWheelComboBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// The masks of the bound model: behaviour, fuzziness and type, then one page
// per type (an image file and its channel, a terrain band of slope and
// elevation, or a texture-coordinate rectangle). Every edit hands the new
// mask list to the generators, which recompute the tree.
class CAssetMaskPane : public CAssetPane
{
    Q_OBJECT
public:
    explicit CAssetMaskPane(QWidget* pParent);
    ~CAssetMaskPane() override;

    const SMaskAsset& GetClipboard() const { return m_clipboard; }

public Q_SLOTS:
    void TypeChanged(int nIndex);
    void Browse();
    void Reload();
    void Filename();
    void Channel(int nIndex);
    void Behavior(int nIndex);
    void TerrainRelative(bool bOn);
    void TerrainAbsolute(bool bOn);
    void Layer(int nIndex);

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
    SMaskAsset* Current() const;
    // After a write: the image read again when asked, the pane refilled and
    // the mask list handed to the generators.
    void Apply(SMaskAsset& record, bool bReload);
    void SetUseRelative(bool bRelative);

    // Settings only: its pixels are always empty.
    SMaskAsset m_clipboard;

    CNoWheelComboBox* m_pwBehavior = nullptr;
    CNoWheelComboBox* m_pwType = nullptr;
    QStackedWidget* m_pwStack = nullptr;
    QLineEdit* m_pwFilename = nullptr;
    QPushButton* m_pwBrowse = nullptr;
    QPushButton* m_pwReload = nullptr;
    CNoWheelComboBox* m_pwChannel = nullptr;
    QComboBox* m_pwImageLayerCombo = nullptr;
    QComboBox* m_pwUVLayerCombo = nullptr;
    QRadioButton* m_pwRelative = nullptr;
    QRadioButton* m_pwAbsolute = nullptr;
    // The eleven number fields, in the order of the pane's field table.
    CDoubleSpinBox* m_apFields[11] = {};
};
