#pragma once

#include <QColor>
#include <QPushButton>

class QMenu;

// A push button showing a colour swatch. It accepts dropped colours, and its
// right-button menu copies and pastes colours through one clipboard shared
// by every colour button of the process.
class CColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CColorButton(QWidget* pParent = nullptr, const QColor& cColor = QColor());

    QColor GetColor() const { return m_cColor; }
    void SetColor(const QColor& cColor);
    // Packed colours are 0xAABBGGRR, the framework's layout.
    void SetPackedColor(unsigned int uiPacked);
    unsigned int GetPackedColor() const;

    static unsigned int PackColor(const QColor& cColor);
    static QColor UnpackColor(unsigned int uiPacked);

    // The right-button menu, with "Paste color" enabled once any button
    // copied; the caller runs it.
    QMenu* CreateContextMenu();

signals:
    void colorChanged(QColor cColor);
    void pasteColor(QColor cColor);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    QColor m_cColor;

    static QColor s_cClipboard;
    static bool s_bClipboardFilled;
};
