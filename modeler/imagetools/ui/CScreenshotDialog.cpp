/*
 * Asks for the options of an image, material or sequence export and hands them back as one struct.
 * An export fills the controls with SetOptions, chooses the kind with Prepare, opens the dialog
 * with Run and reads GetOptions; Prepare has to come before Run, since showEvent picks the visible
 * controls and the stored settings by what it set. While the dialog is open, width and height
 * follow each other by the aspect ratio, and frame rate and length by the frame count.
 * m_bBlockUpdates keeps such linked changes from setting each other off, and the last accepted
 * sizes are remembered so that a refused entry can be undone.
 */
#include "imagetools/ui/CScreenshotDialog.h"

#include "CColorButton.h"
#include "CDoubleSpinBox.h"
#include "CMiniColorDialog.h"
#include "ZelSysApp.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <cmath>

// ReadSettings reads the four material keys in material mode only, and the two sequence keys each
// time the dialog opens. Changing a text here loses touch with the values users have already
// stored.
const char* const CScreenshotDialog::kMaterialWidthKey = "preferences/export_material_width";
const char* const CScreenshotDialog::kMaterialHeightKey = "preferences/export_material_height";
const char* const CScreenshotDialog::kMaterialAspectKey = "preferences/export_material_aspect_ratio";
const char* const CScreenshotDialog::kMaterialTransmissionKey = "preferences/export_material_transmission_scalar";
const char* const CScreenshotDialog::kFrameRateKey = "preferences/export_sequence_frame_rate";
const char* const CScreenshotDialog::kWindKey = "preferences/export_sequence_wind";

namespace
{
// Used for width and height alike when a material image has no usable stored size.
const int kMaterialSide = 1024;
// The lower bound of the size boxes and of stored sizes. AcceptsSize lets through sizes from 1,
// which the box then raises to 16.
const double kSmallestSide = 16.0;
// Bounds the boxes, the stored sizes and AcceptsSize together, so a larger limit from
// SetLargestSide has no effect beyond it.
const double kLargestBoxSide = 4096.0;
const double kDefaultTransmission = 1.0;
const double kDefaultFrameRate = 30.0;

// The layout is built on the group box, which owns it from then on; both option groups share these
// margins.
QFormLayout* ImageForm(QGroupBox* pBox)
{
    auto* pLayout = new QFormLayout(pBox);
    pLayout->setHorizontalSpacing(3);
    pLayout->setVerticalSpacing(3);
    pLayout->setContentsMargins(6, 6, 6, 3);
    pLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return pLayout;
}

CDoubleSpinBox* NumberBox(QWidget* pParent, const char* pName, double dMinimum, double dMaximum, int nDecimals,
                          double dStep, double dValue)
{
    auto* pBox = new CDoubleSpinBox(pParent);
    pBox->setObjectName(pName);
    // The decimals go first because the spin box rounds range and value to them, and the range
    // goes before the value because the box clamps to it: against Qt's default maximum of 99.99 a
    // larger value would be cut.
    pBox->setDecimals(nDecimals);
    pBox->setRange(dMinimum, dMaximum);
    pBox->setSingleStep(dStep);
    pBox->setValue(dValue);
    return pBox;
}

QCheckBox* CheckBox(QWidget* pParent, const char* pName)
{
    auto* pBox = new QCheckBox(pParent);
    pBox->setObjectName(pName);
    return pBox;
}

QLabel* Label(QWidget* pParent, const char* pName, const char* pText)
{
    auto* pLabel = new QLabel(QString::fromUtf8(pText), pParent);
    // Labels without a name are those the dialog keeps no pointer to and never hides or disables
    // on their own.
    if (pName != nullptr)
        pLabel->setObjectName(pName);
    return pLabel;
}

// A stored number within [dMinimum, dMaximum]; a text that is no number or a
// value out of range gives the control's default. bPresent tells whether the
// key was there at all.
double StoredNumber(const QSettings& settings, const char* pKey, double dMinimum, double dMaximum, double dDefault,
                    bool& bPresent)
{
    // bPresent is true even for a value that is then refused, so a caller that checks it puts the
    // default into the control instead of leaving the control alone.
    bPresent = settings.contains(pKey);
    if (!bPresent)
        return dDefault;
    bool bNumber = false;
    const double dValue = settings.value(pKey).toDouble(&bNumber);
    // The finite test is needed as well as the range: a text such as "nan" converts to a number,
    // and comparing it with either bound is false. For a width, "abc" and 5000 both end as 1024
    // with a warning.
    if (!bNumber || !std::isfinite(dValue) || dValue < dMinimum || dValue > dMaximum)
    {
        ZelPrintf(ZelSysApp::Instance(), "<warning>The setting %s holds \"%s\"; %g is used.\n", pKey,
                  settings.value(pKey).toString().toUtf8().constData(), dDefault);
        return dDefault;
    }
    return dValue;
}

// A stored switch: "true"/"false" or a number 0/1; anything else gives the
// default.
bool StoredSwitch(const QSettings& settings, const char* pKey, bool bDefault, bool& bPresent)
{
    bPresent = settings.contains(pKey);
    if (!bPresent)
        return bDefault;
    // Reading as text covers a stored bool, a number and a string with one comparison; " True "
    // counts as true, while "yes" gives the default and a warning.
    const QString strValue = settings.value(pKey).toString().trimmed().toLower();
    if (strValue == "true" || strValue == "1")
        return true;
    if (strValue == "false" || strValue == "0")
        return false;
    ZelPrintf(ZelSysApp::Instance(), "<warning>The setting %s holds \"%s\"; %s is used.\n", pKey,
              strValue.toUtf8().constData(), bDefault ? "true" : "false");
    return bDefault;
}
} // namespace

CScreenshotDialog::CScreenshotDialog(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    // The controls have to exist before they are connected. Connecting afterwards also means that
    // the values set while building reach no slot.
    BuildForm();
    m_pColorDialog = new CMiniColorDialog(this);
    connect(m_pwBackground, &QPushButton::clicked, this, &CScreenshotDialog::BackgroundPressed);
    connect(m_pwWidth, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &CScreenshotDialog::WidthChanged);
    connect(m_pwHeight, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &CScreenshotDialog::HeightChanged);
    connect(m_pwAspect, &QCheckBox::stateChanged, this, &CScreenshotDialog::AspectChanged);
    connect(m_pwClipboard, &QPushButton::clicked, this, &CScreenshotDialog::Clipboard);
    // Alpha and streak colours each rule out the ground, so both switches lead to the same check.
    connect(m_pwAlpha, &QCheckBox::toggled, this, &CScreenshotDialog::UpdateShadow);
    connect(m_pwStreak, &QCheckBox::toggled, this, &CScreenshotDialog::UpdateShadow);
    connect(m_pwFrameRate, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &CScreenshotDialog::SlotFrameRateChanged);
    connect(m_pwLength, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &CScreenshotDialog::SlotLengthChanged);
    connect(m_pwWind, &QCheckBox::toggled, this, &CScreenshotDialog::SlotWind);
    // Stays set until showEvent, so values that are put in before the dialog opens do not
    // recompute one another.
    m_bBlockUpdates = true;
    // Gives AcceptsSize something to name in its warning, and SizeChanged something to return to,
    // before any size has been set.
    m_dGoodWidth = m_pwWidth->value();
    m_dGoodHeight = m_pwHeight->value();
}

CScreenshotDialog::~CScreenshotDialog() = default;

// Builds the controls once, for all three kinds of export; Prepare and showEvent later hide those
// that do not apply. The widgets have Qt parents, which delete them.
void CScreenshotDialog::BuildForm()
{
    setObjectName("ScreenshotDialog");
    setWindowTitle("Screenshot");
    resize(300, 420);
    setMinimumWidth(300);
    auto* pMain = new QVBoxLayout(this);

    m_pwImageBox = new QGroupBox("Image Options", this);
    QFormLayout* pImage = ImageForm(m_pwImageBox);
    m_pwAspectLabel = Label(m_pwImageBox, "m_pwAspectLabel", "Keep aspect ratio");
    m_pwAspect = CheckBox(m_pwImageBox, "m_pwAspect");
    pImage->addRow(m_pwAspectLabel, m_pwAspect);
    m_pwWidth = NumberBox(m_pwImageBox, "m_pwWidth", kSmallestSide, kLargestBoxSide, 0, 1.0, kSmallestSide);
    m_pwWidth->setMinimumWidth(70);
    // A size is checked once it is typed in full, not digit by digit.
    m_pwWidth->setKeyboardTracking(false);
    pImage->addRow(Label(m_pwImageBox, nullptr, "Width"), m_pwWidth);
    m_pwHeight = NumberBox(m_pwImageBox, "m_pwHeight", kSmallestSide, kLargestBoxSide, 0, 1.0, kSmallestSide);
    m_pwHeight->setMinimumWidth(70);
    m_pwHeight->setKeyboardTracking(false);
    pImage->addRow(Label(m_pwImageBox, nullptr, "Height"), m_pwHeight);
    m_pwAntiAliasingLabel = Label(m_pwImageBox, "m_pwAntiAliasingLabel", "Antialiasing");
    m_pwAntialiasing = CheckBox(m_pwImageBox, "m_pwAntialiasing");
    pImage->addRow(m_pwAntiAliasingLabel, m_pwAntialiasing);
    m_pwAlphaLabel = Label(m_pwImageBox, "m_pwAlphaLabel", "Include alpha");
    m_pwAlpha = CheckBox(m_pwImageBox, "m_pwAlpha");
    pImage->addRow(m_pwAlphaLabel, m_pwAlpha);
    m_pwStreakLabel = Label(m_pwImageBox, "m_pwStreakLabel", "Streak colors");
    m_pwStreak = CheckBox(m_pwImageBox, "m_pwStreak");
    pImage->addRow(m_pwStreakLabel, m_pwStreak);
    m_pwGroundShadowLabel = Label(m_pwImageBox, "m_pwGroundShadowLabel", "Draw ground");
    m_pwShadow = CheckBox(m_pwImageBox, "m_pwShadow");
    pImage->addRow(m_pwGroundShadowLabel, m_pwShadow);
    m_pwBackground = new CColorButton(m_pwImageBox, QColor(Qt::gray));
    m_pwBackground->setObjectName("m_pwBackground");
    m_pwBackground->setText("PushButton");
    m_pwBackground->setMinimumWidth(70);
    pImage->addRow(Label(m_pwImageBox, nullptr, "Background"), m_pwBackground);
    m_pwTransmissionMaskScalarLabel =
        Label(m_pwImageBox, "m_pwTransmissionMaskScalarLabel", "Transmission scalar");
    m_pwTransmissionMaskScalar =
        NumberBox(m_pwImageBox, "m_pwTransmissionMaskScalar", 0.0, 99.99, 6, 0.01, kDefaultTransmission);
    pImage->addRow(m_pwTransmissionMaskScalarLabel, m_pwTransmissionMaskScalar);
    // This text stands until Prepare replaces it, which it does in material mode when a note
    // source has been set.
    m_pwClipboardNote2 = Label(m_pwImageBox, "m_pwClipboardNote2",
                               "<html><head/><body><p><span style=\" font-weight:600;\">Note:</span> The generated "
                               "material data will be available in the clipboard for pasting into a current or new "
                               "material.</p></body></html>");
    m_pwClipboardNote2->setWordWrap(true);
    pImage->addRow(m_pwClipboardNote2);
    pMain->addWidget(m_pwImageBox);

    m_pwSequenceBox = new QGroupBox("Sequence Options", this);
    m_pwSequenceBox->setObjectName("m_pwSequenceBox");
    QFormLayout* pSequence = ImageForm(m_pwSequenceBox);
    m_pwWind = CheckBox(m_pwSequenceBox, "m_pwWind");
    pSequence->addRow(Label(m_pwSequenceBox, nullptr, "Include wind"), m_pwWind);
    m_pwFrameRateLabel = Label(m_pwSequenceBox, "m_pwFrameRateLabel", "Frame rate (fps)");
    // 0 is a possible rate, so the conversion to a length has to guard its division.
    m_pwFrameRate = NumberBox(m_pwSequenceBox, "m_pwFrameRate", 0.0, 1000.0, 3, 0.1, kDefaultFrameRate);
    pSequence->addRow(m_pwFrameRateLabel, m_pwFrameRate);
    m_pwLengthLabel = Label(m_pwSequenceBox, "m_pwLengthLabel", "Length (sec)");
    m_pwLength = NumberBox(m_pwSequenceBox, "m_pwLength", 0.0, 1000000.0, 2, 0.01, 0.0);
    pSequence->addRow(m_pwLengthLabel, m_pwLength);
    m_pwFramesLabel = Label(m_pwSequenceBox, "m_pwFramesLabel", "Frames");
    // The upper bound also limits what SetSequenceFrames can store and GetOptions returns, since
    // the count lives in this box alone.
    m_pwFrames = NumberBox(m_pwSequenceBox, "m_pwFrames", 0.0, 10000.0, 0, 1.0, 0.0);
    pSequence->addRow(m_pwFramesLabel, m_pwFrames);
    pMain->addWidget(m_pwSequenceBox);
    // Keeps the groups at the top and the buttons at the bottom when the sequence group is hidden.
    pMain->addStretch(1);

    auto* pBottom = new QHBoxLayout;
    m_pwClipboard = new QPushButton("To clipboard", this);
    m_pwClipboard->setObjectName("m_pwClipboard");
    pBottom->addWidget(m_pwClipboard);
    pBottom->addStretch(1);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pButtons->setObjectName("buttonBox");
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pBottom->addWidget(pButtons);
    pMain->addLayout(pBottom);
}

// --- the interface the exports drive ----------------------------------------------------

void CScreenshotDialog::SetOptions(const ExportImageOptions& options)
{
    // Blocked so that width and height, and rate and length, go in as given instead of the second
    // being recomputed from the first. The earlier value is put back at the end, not false,
    // because before the dialog opens the block has to stay on.
    const bool bBlocked = m_bBlockUpdates;
    m_bBlockUpdates = true;
    // The sizes are taken or refused as a pair: if one is out of range, both boxes keep what they
    // had. The remaining options are applied either way.
    if (AcceptsSize(options.nWidth, options.nHeight))
    {
        SetSizeQuietly(m_pwWidth, options.nWidth);
        SetSizeQuietly(m_pwHeight, options.nHeight);
    }
    m_pwAspect->setChecked(options.bKeepAspect);
    m_pwAntialiasing->setChecked(options.bAntialiasing);
    m_pwAlpha->setChecked(options.bAlpha);
    m_pwStreak->setChecked(options.bStreak);
    m_pwShadow->setChecked(options.bGround);
    m_pwBackground->SetColor(QColor(options.auiBackground[0], options.auiBackground[1], options.auiBackground[2]));
    m_pwTransmissionMaskScalar->setValue(options.dTransmissionScalar);
    m_pwWind->setChecked(options.bWind);
    m_pwFrameRate->setValue(options.dFrameRate);
    m_pwLength->setValue(options.dLength);
    m_bBlockUpdates = bBlocked;
    // The blocking flag does not cover the ground switch, and toggled is not sent when a switch
    // keeps its state, so the rule is applied here by hand. Options with both alpha and ground end
    // with the ground off.
    UpdateShadow(true);
}

ExportImageOptions CScreenshotDialog::GetOptions() const
{
    ExportImageOptions options;
    // The size boxes have no decimals, so the casts cut nothing off.
    options.nWidth = static_cast<int>(m_pwWidth->value());
    options.nHeight = static_cast<int>(m_pwHeight->value());
    options.bKeepAspect = m_pwAspect->isChecked();
    options.bAntialiasing = m_pwAntialiasing->isChecked();
    options.bAlpha = m_pwAlpha->isChecked();
    options.bStreak = m_pwStreak->isChecked();
    options.bGround = m_pwShadow->isChecked();
    const QColor cBackground = m_pwBackground->GetColor();
    options.auiBackground[0] = static_cast<uint8_t>(cBackground.red());
    options.auiBackground[1] = static_cast<uint8_t>(cBackground.green());
    options.auiBackground[2] = static_cast<uint8_t>(cBackground.blue());
    options.dTransmissionScalar = m_pwTransmissionMaskScalar->value();
    options.bWind = m_pwWind->isChecked();
    options.dFrameRate = m_pwFrameRate->value();
    options.dLength = m_pwLength->value();
    options.nFrames = static_cast<unsigned>(m_pwFrames->value());
    // Tells the two ways of accepting apart: true after the clipboard button, false after Ok.
    options.bToClipboard = m_bToClipboard;
    return options;
}

// Sets the kind of export from two arguments: a frame count above 0 makes it a sequence, even with
// bMaterialMode set. showEvent relies on both the mode and the count.
void CScreenshotDialog::Prepare(const std::string& strTitle, bool bMaterialMode, unsigned nSequenceFrames)
{
    setWindowTitle(QString::fromStdString(strTitle));
    // A material image is never a sequence.
    m_bMaterialMode = bMaterialMode && nSequenceFrames == 0;
    // The note is fetched anew for each export, so it can follow the current state of whoever
    // supplies it; without a source the built-in text stays.
    if (m_bMaterialMode && m_fnMaterialNote)
        m_pwClipboardNote2->setText(m_fnMaterialNote());
    m_pwSequenceBox->setVisible(nSequenceFrames > 0);
    // Single images and material images have no frames, so the clipboard
    // button comes back after a sequence.
    SetSequenceFrames(nSequenceFrames);
    // The length starts from the current rate: 90 frames at 30 a second give 3 seconds.
    if (nSequenceFrames > 0)
        UpdateLengthFromFrameRate();
}

bool CScreenshotDialog::Run()
{
    // exec() blocks until the dialog closes. The clipboard button ends in accept() too, so it also
    // returns true here, and GetOptions tells the two apart.
    return exec() == QDialog::Accepted;
}

// --- operations ------------------------------------------------------------------------------

void CScreenshotDialog::SetSequenceFrames(unsigned nCount)
{
    // The count comes from the export and not from the user, which is why the box is disabled
    // below. It is still the one place the count is stored, and the length, the rate and the
    // clipboard button depend on it.
    const bool bBlocked = m_bBlockUpdates;
    m_bBlockUpdates = true;
    // The box keeps whole numbers (it rounds to its decimals), so the count
    // goes in as it is: a half added would round up to the next frame.
    m_pwFrames->setValue(static_cast<double>(nCount));
    m_bBlockUpdates = bBlocked;
    m_pwFrames->setEnabled(false);
    m_pwFramesLabel->setEnabled(false);
}

void CScreenshotDialog::UpdateLengthFromFrameRate()
{
    // Without the block, rounding would travel back: 100 frames at 30 a second are 3.333 seconds,
    // which the box shows as 3.33, and from that the rate would be recomputed as 30.03.
    const bool bBlocked = m_bBlockUpdates;
    m_bBlockUpdates = true;
    const float fRate = static_cast<float>(m_pwFrameRate->value());
    const int nFrames = static_cast<int>(m_pwFrames->value());
    // A rate of 0 gives a length of 0 instead of a division by zero.
    m_pwLength->setValue(fRate > 0.0f ? static_cast<double>(static_cast<float>(nFrames) / fRate) : 0.0);
    m_bBlockUpdates = bBlocked;
}

void CScreenshotDialog::UpdateFrameRateFromLength()
{
    // The counterpart of the method above, blocked for the same reason: the length the user typed
    // has to stay as it is.
    const bool bBlocked = m_bBlockUpdates;
    m_bBlockUpdates = true;
    const float fLength = static_cast<float>(m_pwLength->value());
    const int nFrames = static_cast<int>(m_pwFrames->value());
    // 100 frames in 4 seconds give a rate of 25. A very short length can ask for more than the
    // box's maximum of 1000, and the box then holds 1000.
    m_pwFrameRate->setValue(fLength > 0.0f ? static_cast<double>(static_cast<float>(nFrames) / fLength) : 0.0);
    m_bBlockUpdates = bBlocked;
}

void CScreenshotDialog::UpdateWindFields()
{
    // Rate and length are greyed out without wind but keep their values, and GetOptions still
    // returns them.
    const bool bWind = m_pwWind->isChecked();
    m_pwFrameRate->setEnabled(bWind);
    m_pwFrameRateLabel->setEnabled(bWind);
    m_pwLength->setEnabled(bWind);
    m_pwLengthLabel->setEnabled(bWind);
}

void CScreenshotDialog::SetLargestSide(int nPixels)
{
    // Takes effect at the next size check; a size already in the boxes is not looked at again.
    m_nLargestSide = nPixels;
}

// The shared test for sizes from SetOptions, from typing and from the aspect ratio. It changes
// nothing itself: a refusal prints a warning, and the caller decides what stays.
bool CScreenshotDialog::AcceptsSize(double dWidth, double dHeight) const
{
    // A limit of 2048 is used as it is; one of 8192 is cut to 4096.
    const double dLargest = std::min(static_cast<double>(m_nLargestSide), kLargestBoxSide);
    // Phrased as what is accepted, so a value that is not a number fails the comparisons and is
    // refused.
    if (dWidth >= 1.0 && dHeight >= 1.0 && dWidth <= dLargest && dHeight <= dLargest)
        return true;
    ZelPrintf(ZelSysApp::Instance(),
              "<warning>An image of %g x %g pixels cannot be rendered: width and height must be 1 to %g; "
              "the size stays %g x %g.\n",
              dWidth, dHeight, dLargest, m_dGoodWidth, m_dGoodHeight);
    return false;
}

// Sets a size without starting SizeChanged, then remembers the box's value and not dValue, because
// the box rounds to whole numbers and clamps: 682.67 is remembered as 683, and 8 as 16.
void CScreenshotDialog::SetSizeQuietly(CDoubleSpinBox* pBox, double dValue)
{
    const bool bBlocked = m_bBlockUpdates;
    m_bBlockUpdates = true;
    pBox->setValue(dValue);
    m_bBlockUpdates = bBlocked;
    (pBox == m_pwWidth ? m_dGoodWidth : m_dGoodHeight) = pBox->value();
}

// --- slots -------------------------------------------------------------------------------------

void CScreenshotDialog::BackgroundPressed()
{
    // The lower left corner of the button on the screen, so the colour dialog opens just beneath
    // it.
    const QPoint position = m_pwBackground->mapToGlobal(m_pwBackground->rect().bottomLeft());
    // The slot is named by text, so renaming ColorChanged or changing its parameter still compiles
    // but breaks the connection at run time.
    m_pColorDialog->OpenFor("Background", m_pwBackground->GetColor(), this, SLOT(ColorChanged(QColor)), position);
}

void CScreenshotDialog::ColorChanged(QColor cColor)
{
    m_pwBackground->SetColor(cColor);
}

void CScreenshotDialog::WidthChanged(double dWidth)
{
    SizeChanged(true, dWidth);
}

void CScreenshotDialog::HeightChanged(double dHeight)
{
    SizeChanged(false, dHeight);
}

void CScreenshotDialog::SizeChanged(bool bWidth, double dValue)
{
    // Handles both boxes, with bWidth telling which one changed. An unacceptable size goes back to
    // the last good one; an accepted one is remembered and, if the ratio is kept, carried over to
    // the other side.
    if (m_bBlockUpdates)
        return;
    CDoubleSpinBox* pChanged = bWidth ? m_pwWidth : m_pwHeight;
    CDoubleSpinBox* pOther = bWidth ? m_pwHeight : m_pwWidth;
    double& dGood = bWidth ? m_dGoodWidth : m_dGoodHeight;
    // The arguments are swapped for a changed height, because AcceptsSize takes the width first
    // and names the sizes in that order in its warning.
    if (!(bWidth ? AcceptsSize(dValue, pOther->value()) : AcceptsSize(pOther->value(), dValue)))
    {
        SetSizeQuietly(pChanged, dGood);
        return;
    }
    // Recorded before the other side is checked, because a warning from that check prints the
    // remembered sizes as the ones that stay.
    dGood = dValue;
    const int nReference = bWidth ? m_nAspectWidth : m_nAspectHeight;
    const int nOtherReference = bWidth ? m_nAspectHeight : m_nAspectWidth;
    // The ratio applies once the dialog is on screen, as showEvent records the reference sizes;
    // the last test also keeps the division below from meeting 0. Opened at 1920 x 1080, a width
    // of 960 gives a height of 960 / 1920 x 1080 = 540.
    if (!isVisible() || !m_pwAspect->isChecked() || nReference <= 0)
        return;
    // The other side follows the ratio the dialog opened with.
    const double dOther = dValue / nReference * nOtherReference;
    // If the other side would leave the range, it stays as it is and the typed side is still kept.
    // Opened at 1080 x 1920, a width of 4000 would need a height of about 7111, which is refused.
    if (bWidth ? AcceptsSize(dValue, dOther) : AcceptsSize(dOther, dValue))
        SetSizeQuietly(pOther, dOther);
}

void CScreenshotDialog::AspectChanged(int nState)
{
    // 0 is Qt's unchecked state, and switching the ratio off leaves both sizes alone. In material
    // mode switching it on changes nothing at once, though later edits do follow the ratio.
    if (m_bMaterialMode || nState == 0)
        return;
    // The larger side is kept and the smaller recomputed from it; with equal sides the height is
    // the one kept.
    if (m_pwWidth->value() > m_pwHeight->value())
        WidthChanged(m_pwWidth->value());
    else
        HeightChanged(m_pwHeight->value());
}

void CScreenshotDialog::Clipboard()
{
    // Set before accept(), which ends the exec() in Run. showEvent clears it again, so a later Ok
    // is not mistaken for the clipboard.
    m_bToClipboard = true;
    accept();
}

void CScreenshotDialog::UpdateShadow(bool)
{
    // Looks at both switches instead of the argument, which tells about just one of them. The tick
    // is removed as well as greyed out, so GetOptions cannot report a ground together with alpha
    // or streaks; it does not come back when they are switched off.
    const bool bPossible = !m_pwAlpha->isChecked() && !m_pwStreak->isChecked();
    m_pwShadow->setEnabled(bPossible);
    m_pwGroundShadowLabel->setEnabled(bPossible);
    if (!bPossible)
        m_pwShadow->setChecked(false);
}

void CScreenshotDialog::SlotFrameRateChanged(double)
{
    // Reacts to the user's edits alone; changes made by the dialog itself run with the block set.
    if (!m_bBlockUpdates)
        UpdateLengthFromFrameRate();
}

void CScreenshotDialog::SlotLengthChanged(double)
{
    if (!m_bBlockUpdates)
        UpdateFrameRateFromLength();
}

void CScreenshotDialog::SlotWind(bool)
{
    UpdateWindFields();
}

void CScreenshotDialog::ReadSettings()
{
    // A key that is not stored leaves the rate, the wind, the aspect switch and the scalar as the
    // export set them. The material sizes differ: they are set in any case, to the default side if
    // need be, so bPresent is ignored for them.
    QSettings settings;
    bool bPresent = false;
    if (m_bMaterialMode)
    {
        const double dWidth =
            StoredNumber(settings, kMaterialWidthKey, kSmallestSide, kLargestBoxSide, kMaterialSide, bPresent);
        const double dHeight =
            StoredNumber(settings, kMaterialHeightKey, kSmallestSide, kLargestBoxSide, kMaterialSide, bPresent);
        // Ticking the switch from here moves no size, because AspectChanged returns at once in
        // material mode.
        const bool bAspect = StoredSwitch(settings, kMaterialAspectKey, false, bPresent);
        if (bPresent)
            m_pwAspect->setChecked(bAspect);
        const double dScalar = StoredNumber(settings, kMaterialTransmissionKey, m_pwTransmissionMaskScalar->minimum(),
                                            m_pwTransmissionMaskScalar->maximum(), kDefaultTransmission, bPresent);
        if (bPresent)
            m_pwTransmissionMaskScalar->setValue(dScalar);
        // Set quietly, so that the stored width does not pull the height along by the ratio before
        // the stored height goes in.
        SetSizeQuietly(m_pwWidth, dWidth);
        SetSizeQuietly(m_pwHeight, dHeight);
    }
    const double dRate = StoredNumber(settings, kFrameRateKey, m_pwFrameRate->minimum(), m_pwFrameRate->maximum(),
                                      kDefaultFrameRate, bPresent);
    if (bPresent)
    {
        const bool bBlocked = m_bBlockUpdates;
        m_bBlockUpdates = true;
        m_pwFrameRate->setValue(dRate);
        m_bBlockUpdates = bBlocked;
    }
    const bool bWind = StoredSwitch(settings, kWindKey, false, bPresent);
    // If this changes the switch, SlotWind updates the greyed fields; showEvent does so again
    // afterwards for the case that it does not.
    if (bPresent)
        m_pwWind->setChecked(bWind);
}

// Runs each time the dialog opens and brings it into step with Prepare. The order matters: the
// edit handlers are released and the reference sizes for the ratio taken first, then the stored
// settings are read, then the controls are shown or hidden, and the window is fitted last.
void CScreenshotDialog::showEvent(QShowEvent* pEvent)
{
    m_bToClipboard = false;
    m_bBlockUpdates = false;
    m_nAspectWidth = static_cast<int>(m_pwWidth->value());
    m_nAspectHeight = static_cast<int>(m_pwHeight->value());
    m_dGoodWidth = m_pwWidth->value();
    m_dGoodHeight = m_pwHeight->value();
    ReadSettings();
    // The clipboard button is offered for a single image only: a sequence has frames, and a
    // material image has its own note about the clipboard.
    m_pwClipboard->setVisible(static_cast<int>(m_pwFrames->value()) == 0 && !m_bMaterialMode);
    m_pwTransmissionMaskScalar->setVisible(m_bMaterialMode);
    m_pwTransmissionMaskScalarLabel->setVisible(m_bMaterialMode);
    m_pwClipboardNote2->setVisible(m_bMaterialMode);
    for (QWidget* pWidget : {static_cast<QWidget*>(m_pwAlpha), static_cast<QWidget*>(m_pwAlphaLabel),
                             static_cast<QWidget*>(m_pwStreak), static_cast<QWidget*>(m_pwStreakLabel),
                             static_cast<QWidget*>(m_pwShadow), static_cast<QWidget*>(m_pwGroundShadowLabel)})
        pWidget->setVisible(!m_bMaterialMode);
    UpdateWindFields();
    // Asks for less than the layout allows, so Qt shrinks the window to the smallest size that
    // holds the visible rows and no gap is left from a taller earlier use.
    resize(10, 10);
    QDialog::showEvent(pEvent);
    UpdateShadow(true);
}

QString CScreenshotDialog::GetMaterialNote() const
{
    return m_pwClipboardNote2->text();
}

std::unique_ptr<ExportOptionsDialog> MakeScreenshotDialog(QWidget* pParent,
                                                          CScreenshotDialog::MaterialNoteSource fnMaterialNote)
{
    // The caller owns the dialog through the pointer although it also has a Qt parent. It has to
    // be destroyed before that parent, which would otherwise delete it as its child and leave the
    // pointer to delete it again.
    auto pDialog = std::make_unique<CScreenshotDialog>(pParent);
    // Set before the dialog is handed out, so the source is in place by the time Prepare asks for
    // the note.
    pDialog->SetMaterialNoteSource(std::move(fnMaterialNote));
    return pDialog;
}
