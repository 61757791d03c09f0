#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class CShaderSlider;
class QComboBox;

// The wind-LOD dialog: one wind level per LOD (3 Full, 2 Branch, 1 Global,
// 0 None) on a slider of three markers. It edits its own copy of the list;
// the caller runs SetWindLods, exec() and, on Accepted, GetWindLods.
class CWindLodDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CWindLodDialog(QWidget* pParent = nullptr);
    ~CWindLodDialog() override;

    // One level per LOD; the list's length is the LOD count.
    void SetWindLods(const std::vector<int32_t>& vLevels);
    void GetWindLods(std::vector<int32_t>& vLevels) const { vLevels = m_vLevels; }
    void SetLevels(const std::vector<int32_t>& vLevels) { SetWindLods(vLevels); }
    void GetLevels(std::vector<int32_t>& vLevels) const { GetWindLods(vLevels); }

    CShaderSlider* GetSlider() const { return m_pWind; }
    QComboBox* GetPresetBox() const { return m_pPreset; }

private slots:
    void SliderChanged();
    void PresetChanged(int nIndex);

private:
    std::vector<int32_t> m_vLevels;
    CShaderSlider* m_pWind = nullptr;
    QComboBox* m_pPreset = nullptr;
};
