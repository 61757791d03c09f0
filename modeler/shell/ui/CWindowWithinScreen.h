#pragma once

#include <QObject>

class QWidget;

// Keeps a top-level window within its screen's available area: its minimum
// is what its layout needs, but never more than the screen has, so a pane
// or the document area asking for more squeezes the window's contents
// instead of pushing the window past the screen's edges.
class CWindowWithinScreen : public QObject
{
    Q_OBJECT

public:
    // Watches the window; owned by it.
    explicit CWindowWithinScreen(QWidget& window);

    // Sets the window's bounds for its screen now.
    void Apply();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QWidget& m_window;
    bool m_bFollowsScreen = false;
};
