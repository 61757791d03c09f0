#pragma once

#include <QObject>

class QMdiArea;
class QMdiSubWindow;

// How the tree windows share the document area: maximized (at the start and
// whenever the user maximizes one), tiled or cascaded by the Window menu.
// The window a tab click or a close brings to the front takes that
// arrangement again, and cascaded windows stay inside the area.
class CSubWindowArrangement : public QObject
{
    Q_OBJECT

public:
    explicit CSubWindowArrangement(QMdiArea& area);

    // Follows the window's own maximize button.
    void Track(QMdiSubWindow* pSubWindow);
    void Tile();
    void Cascade();
    // After a window was closed: the rest take the arrangement again.
    void Rearrange();

private:
    enum class EMode
    {
        kMaximized,
        kTiled,
        kCascaded
    };

    void Activated(QMdiSubWindow* pSubWindow);
    void FitInsideArea();

    QMdiArea& m_area;
    EMode m_eMode = EMode::kMaximized;
    // Set while this class moves windows: the activations it causes are its own.
    bool m_bArranging = false;
};
