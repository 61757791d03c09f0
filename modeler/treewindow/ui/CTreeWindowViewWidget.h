#pragma once

#include "view/ui/CDisplaySystemGroupWidget.h"

class CTreeWindow;

// A hosted tree window's view in its sub-window: the GL widget draws the
// window and the ribbon above it is the window's. The window is owned by
// whoever made it, not by this widget, and outlives it.
class CTreeWindowViewWidget : public CDisplaySystemGroupWidget
{
public:
    explicit CTreeWindowViewWidget(CTreeWindow& window, QWidget* pParent = nullptr);
    ~CTreeWindowViewWidget() override;

    CTreeWindowViewWidget(const CTreeWindowViewWidget&) = delete;
    CTreeWindowViewWidget& operator=(const CTreeWindowViewWidget&) = delete;
};
