#pragma once

#include "MiniColorSelectorForm.h"

#include <QColor>
#include <QWidget>

class QAction;

// The small floating colour picker. OpenFor shows it for one caller and
// connects colorChanged to the caller's slot; every change the user makes
// is sent there until the picker loses activation, which disconnects every
// receiver and hides it. Three pages present the same colour: a wheel with
// luminance and alpha bars, colour bars, and numbers with a hexadecimal field.
class CMiniColorDialog : public QWidget
{
    Q_OBJECT
public:
    static const char* const kTypeKey;
    static const char* const kWidthKey;
    static const char* const kHeightKey;

    explicit CMiniColorDialog(QWidget* pParent = nullptr);
    ~CMiniColorDialog() override;

    // Connects after the controls show the colour, so the receiver does not
    // hear the starting colour; returns whether the connection was made.
    bool OpenFor(const QString& strTitle, const QColor& cColor, QObject* pReceiver, const char* pSlot,
                 const QPoint& position);
    // Removes every connection from the picker's signals to that slot.
    void Detach(QObject* pReceiver, const char* pSlot);

    QColor GetColor() const { return m_cColor; }
    bool IsPicking() const { return m_bPicking; }
    const MiniColorSelectorForm& GetForm() const { return m_form; }
    // The "Wheel", "Bars" and "Numbers" actions of the type menu.
    QAction* GetTypeAction(int nPage) const;

signals:
    void colorChanged(QColor cColor);
    void doneEditing();

public slots:
    void SetRed(int nRed);
    void SetGreen(int nGreen);
    void SetBlue(int nBlue);
    void SetHue(int nHue);
    void SetSaturation(int nSaturation);
    void SetValue(int nValue);
    void SetAlpha(int nAlpha);
    void SetLuminance(int nLuminance);
    void SetRed(double dRed);
    void SetGreen(double dGreen);
    void SetBlue(double dBlue);
    void SetHue(double dHue);
    void SetSaturation(double dSaturation);
    void SetValue(double dValue);
    void SetAlpha(double dAlpha);
    void SetColor(QColor cColor);
    void IntegerEditingFinished();
    void Drag();
    void EyeDropper();
    void LastClicked();
    void SlotTypeChange();

protected:
    bool event(QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void SyncControls();
    void ShowPage(int nPage);
    void DisconnectReceivers();
    void EndPick();
    // Runs a colour change unless the controls are being written.
    template <typename TChange>
    void Change(TChange change);

    MiniColorSelectorForm m_form;
    QColor m_cColor;
    bool m_bUpdating = false;
    bool m_bPicking = false;
    QAction* m_apTypeActions[3] = {};
};
