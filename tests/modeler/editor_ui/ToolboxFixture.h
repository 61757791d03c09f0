#pragma once

#include "CScrollableToolbox.h"
#include "EditorUiFixture.h"
#include "RecordingEditorHost.h"

#include <QScrollBar>
#include <QTest>

// A shown toolbox with a recording editor host, and builders of its tree.
class ToolboxTest : public EditorUiTest
{
protected:
    void ShowToolbox(int nWidth, int nHeight)
    {
        m_toolbox.resize(nWidth, nHeight);
        m_toolbox.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_toolbox));
    }
    // A top-level group of plain rows "<label> 1" .. "<label> n".
    CScrollableToolboxItem* AddRowGroup(const QString& strLabel, int nRows)
    {
        CScrollableToolboxItem* pGroup = m_toolbox.TakeItem<CScrollableToolboxItem>();
        pGroup->SetLabel(strLabel);
        for (int i = 1; i <= nRows; ++i)
        {
            CScrollableToolboxItem* pRow = m_toolbox.TakeItem<CScrollableToolboxItem>();
            pRow->SetLabel(QString("%1 %2").arg(strLabel).arg(i));
            pGroup->AddChild(pRow);
        }
        m_toolbox.AddItem(pGroup);
        return pGroup;
    }
    // Scrolls and lays out at once, as the next paint would.
    void ScrollTo(int nPosition)
    {
        m_toolbox.verticalScrollBar()->setValue(nPosition);
        Paint();
    }
    void Paint() { m_toolbox.viewport()->repaint(); }

    RecordingEditorHost m_host;
    CScrollableToolbox m_toolbox;
};
