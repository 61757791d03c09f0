/*
 * Joins a toolbox and a grouping pass in one widget. A new object list clears the toolbox, runs
 * the pass with an empty filter and lays out the resulting rows, while a value refresh repeats
 * only the layout.
 */
#include "CPropertyContainerWidget.h"

#include "CScrollableToolbox.h"

#include <QFrame>
#include <QVBoxLayout>

// m_grouping is built from m_pToolbox, so the toolbox has to stay declared before it in the class.
CPropertyContainerWidget::CPropertyContainerWidget(QWidget* pParent)
    : QWidget(pParent),
      m_pToolbox(new CScrollableToolbox(this)),
      m_grouping(m_pToolbox, CPropertyGrouping::EVariant::Container)
{
    setFocusPolicy(Qt::StrongFocus);
    setMaximumWidth(1000);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setSpacing(0);
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pToolbox->setFrameShape(QFrame::NoFrame);
    m_pToolbox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pToolbox->SetGroupStacking(false);
    pLayout->addWidget(m_pToolbox);
}

CPropertyContainerWidget::~CPropertyContainerWidget() = default;

void CPropertyContainerWidget::SetObjects(const std::vector<ZelPropertyContainer*>& objects, bool bForce)
{
    // An empty list skips the comparison and always goes on to Rebuild, forced or not, which
    // leaves the toolbox without rows.
    if (objects.empty())
    {
        m_vSelectedPlugins.clear();
        m_pToolbox->Clear();
    }
    else if (objects == m_vSelectedPlugins && !bForce)
        return;
    else
        m_vSelectedPlugins = objects;
    Rebuild();
}

void CPropertyContainerWidget::Rebuild()
{
    // Rows of an earlier pass go back to the pools first.
    m_pToolbox->Clear();
    m_grouping.Run(m_vSelectedPlugins, QString());
    m_pToolbox->Relayout();
}

void CPropertyContainerWidget::RefreshValues()
{
    m_pToolbox->Relayout();
}
