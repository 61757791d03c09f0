#pragma once

#include "assetpanes/ui/CAssetPane.h"
#include "assets/SColorSetAsset.h"

#include <QColor>

class CColorButton;
class CDoubleSpinBox;
class CNoWheelComboBox;
class QGroupBox;
class QToolButton;

// The colour sets of the bound model: four colours edited through the main
// window's shared colour dialog, the ambient lock, the specular and
// transmission groups, six numbers and the culled faces, beside a lit
// preview. Every edit rebuilds the model's draw batches at the next frame
// and asks for a redraw; none recomputes the tree. The pane adds colour sets
// by name and takes no drops.
class CAssetColorSetPane : public CAssetPane
{
    Q_OBJECT
public:
    explicit CAssetColorSetPane(QWidget* pParent);
    ~CAssetColorSetPane() override;

    void SetModel(CTreeModel* pModel) override;
    // The shared colour dialog stops editing any swatch of the pane.
    void DetachColorDialog();
    const SColorSetAsset& GetClipboard() const { return m_clipboard; }

    // The Shininess field (0 to 1) and the record's value (1 to 127).
    static float ShininessFromField(double dField);
    static double ShininessToField(float fShininess);

public Q_SLOTS:
    // Asks for the name of one new colour set.
    void AddSpecial() override;
    void AmbientLockChanged(bool bOn);
    void CullFacesChange(int nIndex);
    void DiffusePressed();
    void AmbientPressed();
    void SpecularPressed();
    void TransmissionPressed();
    // From the colour dialog, or a colour dropped on the swatch.
    void DiffuseChanged(QColor cColor);
    void AmbientChanged(QColor cColor);
    void SpecularChanged(QColor cColor);
    void TransmissionChanged(QColor cColor);
    void DiffusePasted(QColor cColor);
    void AmbientPasted(QColor cColor);
    void SpecularPasted(QColor cColor);
    void TransmissionPasted(QColor cColor);
    void slotGroupBoxToggled(bool bOn);

protected:
    void LoadFields(int nIndex) override;
    void ClearFields() override;
    void CopyToClipboard(int nIndex) override;
    std::string GetClipboardName() const override { return m_clipboard.Name; }
    void PasteOnto(int nIndex) override;
    void SetUpFromFile(int nIndex, const std::string& strPath) override;
    void CurrentChanging() override;
    void PreviewMade() override;

private:
    enum ESwatch
    {
        SwatchDiffuse,
        SwatchAmbient,
        SwatchSpecular,
        SwatchTransmission,
        SwatchCount
    };

    void BuildRows();
    SColorSetAsset* Current() const;
    void SwatchPressed(int nSwatch);
    void SwatchChanged(int nSwatch, const QColor& cColor);
    void SwatchPasted(int nSwatch, const QColor& cColor);
    // After every write: batches rebuilt at the next frame, a redraw, the
    // preview painted now.
    void EditDone();

    SColorSetAsset m_clipboard;
    // Armed by an opening of the colour dialog or a paste: the next colour
    // change records the undo step.
    bool m_bColorUndo = false;

    CColorButton* m_apSwatches[SwatchCount] = {};
    QToolButton* m_pwAmbientLock = nullptr;
    QGroupBox* m_pwUseSpecular = nullptr;
    QGroupBox* m_pwUseTransmission = nullptr;
    CNoWheelComboBox* m_pwCullingCombo = nullptr;
    // The six number fields, in the order of the pane's field table.
    CDoubleSpinBox* m_apFields[6] = {};
};
