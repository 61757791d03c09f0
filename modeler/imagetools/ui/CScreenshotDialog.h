#pragma once

#include "imagetools/ExportOptionsDialog.h"

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class CColorButton;
class CDoubleSpinBox;
class CMiniColorDialog;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSettings;

// The options of the tree window's image exports: a single image, an image
// sequence or a material image. The controls keep their values between runs;
// only the export keys of the settings store are read again each time the
// dialog is shown (the caller writes them back after acceptance).
class CScreenshotDialog : public QDialog, public ExportOptionsDialog
{
    Q_OBJECT
public:
    static const char* const kMaterialWidthKey;
    static const char* const kMaterialHeightKey;
    static const char* const kMaterialAspectKey;
    static const char* const kMaterialTransmissionKey;
    static const char* const kFrameRateKey;
    static const char* const kWindKey;

    explicit CScreenshotDialog(QWidget* pParent = nullptr);
    ~CScreenshotDialog() override;

    // --- ExportOptionsDialog ---------------------------------------------------------
    void SetOptions(const ExportImageOptions& options) override;
    ExportImageOptions GetOptions() const override;
    void Prepare(const std::string& strTitle, bool bMaterialMode, unsigned nSequenceFrames) override;
    bool Run() override;

    // The frame count of a sequence is fixed by the caller.
    void SetSequenceFrames(unsigned nCount);
    void UpdateLengthFromFrameRate();
    void UpdateFrameRateFromLength();
    void UpdateWindFields();
    void SetMaterialMode(bool bOn) { m_bMaterialMode = bOn; }
    // What a material export does with its result, as the note of the
    // material mode says it (asked each time the dialog is prepared); without
    // a source the note keeps its built-in text.
    using MaterialNoteSource = std::function<QString()>;
    void SetMaterialNoteSource(MaterialNoteSource fnSource) { m_fnMaterialNote = std::move(fnSource); }
    QString GetMaterialNote() const;
    bool IsMaterialMode() const { return m_bMaterialMode; }
    bool IsToClipboard() const { return m_bToClipboard; }
    // The largest side the off-screen target takes (the GL limit where known);
    // larger sizes typed in are refused.
    void SetLargestSide(int nPixels);
    int GetLargestSide() const { return m_nLargestSide; }

public slots:
    void BackgroundPressed();
    void ColorChanged(QColor cColor);
    void WidthChanged(double dWidth);
    void HeightChanged(double dHeight);
    void AspectChanged(int nState);
    void Clipboard();
    void UpdateShadow(bool bChecked);
    void SlotFrameRateChanged(double dRate);
    void SlotLengthChanged(double dLength);
    void SlotWind(bool bChecked);

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void BuildForm();
    void ReadSettings();
    // False, with a console warning naming both sizes, when the size cannot
    // be rendered.
    bool AcceptsSize(double dWidth, double dHeight) const;
    // A width (bWidth) or height typed in: refused when the target cannot
    // take it, else the other side follows a kept aspect ratio.
    void SizeChanged(bool bWidth, double dValue);
    // Sets a size box without running its slots.
    void SetSizeQuietly(CDoubleSpinBox* pBox, double dValue);

public:
    // The form's controls, named as the callers and the stored keys know them.
    QGroupBox* m_pwImageBox = nullptr;
    QLabel* m_pwAspectLabel = nullptr;
    QCheckBox* m_pwAspect = nullptr;
    CDoubleSpinBox* m_pwWidth = nullptr;
    CDoubleSpinBox* m_pwHeight = nullptr;
    QLabel* m_pwAntiAliasingLabel = nullptr;
    QCheckBox* m_pwAntialiasing = nullptr;
    QLabel* m_pwAlphaLabel = nullptr;
    QCheckBox* m_pwAlpha = nullptr;
    QLabel* m_pwStreakLabel = nullptr;
    QCheckBox* m_pwStreak = nullptr;
    QLabel* m_pwGroundShadowLabel = nullptr;
    QCheckBox* m_pwShadow = nullptr;
    CColorButton* m_pwBackground = nullptr;
    QLabel* m_pwTransmissionMaskScalarLabel = nullptr;
    CDoubleSpinBox* m_pwTransmissionMaskScalar = nullptr;
    QLabel* m_pwClipboardNote2 = nullptr;
    QGroupBox* m_pwSequenceBox = nullptr;
    QCheckBox* m_pwWind = nullptr;
    QLabel* m_pwFrameRateLabel = nullptr;
    CDoubleSpinBox* m_pwFrameRate = nullptr;
    QLabel* m_pwLengthLabel = nullptr;
    CDoubleSpinBox* m_pwLength = nullptr;
    QLabel* m_pwFramesLabel = nullptr;
    CDoubleSpinBox* m_pwFrames = nullptr;
    QPushButton* m_pwClipboard = nullptr;

private:
    bool m_bBlockUpdates = true;
    CMiniColorDialog* m_pColorDialog = nullptr; // a child of the dialog
    int m_nAspectWidth = -1;
    int m_nAspectHeight = -1;
    bool m_bToClipboard = false;
    bool m_bMaterialMode = false;
    MaterialNoteSource m_fnMaterialNote;
    int m_nLargestSide = 4096;
    // The last accepted size, which a refused one falls back to.
    double m_dGoodWidth = 16.0;
    double m_dGoodHeight = 16.0;
};

// The dialog the image exports run, one for the program's life; the note
// source as SetMaterialNoteSource takes it.
std::unique_ptr<ExportOptionsDialog> MakeScreenshotDialog(QWidget* pParent,
                                                          CScreenshotDialog::MaterialNoteSource fnMaterialNote = {});
