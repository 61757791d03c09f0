/*
 * Builds a tree document whose saved file also carries a tree window's view settings. The
 * constructor registers the inherited model and its parts with the display, WriteXml appends the
 * display's state and the restore keys to the model's own output, and the destructor withdraws the
 * registrations.
 */
#include "tools/gl/SampleWindowDocument.h"

#include "ZelMasterXMLInterface.h"
#include "document/WindowRestoreKeys.h"
#include "model/CAxis.h"
#include "wind/CFan.h"

#include "ZelLight.h"

std::unique_ptr<SampleWindow> SampleWindow::Make()
{
    return std::make_unique<SampleWindowDocument>();
}

SampleWindowDocument::SampleWindowDocument()
{
    m_display.SetModel(&m_cTreeModel);
    m_display.AddDisplayObject(m_cTreeModel.GetLight());
    m_display.AddDisplayObject(m_cTreeModel.GetFan());
    m_display.AddDisplayObject(m_cTreeModel.GetAxis());
    m_display.AddDisplayObject(&m_cTreeModel);
}

SampleWindowDocument::~SampleWindowDocument()
{
    // The display is a member and the model belongs to a base class, so both are still alive here,
    // and the display drops its pointers before either is destroyed.
    m_display.ForgetObject(m_cTreeModel.GetLight());
    m_display.ForgetObject(m_cTreeModel.GetFan());
    m_display.ForgetObject(m_cTreeModel.GetAxis());
    m_display.ForgetObject(&m_cTreeModel);
}

void SampleWindowDocument::FrameTree()
{
    m_display.ZoomAll(true);
}

void SampleWindowDocument::WriteXml(ZelMasterXMLInterface& xml)
{
    m_cTreeModel.WriteXml(xml);
    m_display.WriteXml(xml);
    // The restore keys get the fixed kNew values, not state read back from the display.
    xml.WriteBool(WindowRestoreKeys::kLowDetail, WindowRestoreKeys::kNewLowDetail);
    xml.WriteBool(WindowRestoreKeys::kInteractive, WindowRestoreKeys::kNewInteractive);
    xml.WriteBool(WindowRestoreKeys::kDegradation, WindowRestoreKeys::kNewDegradation);
    xml.WriteInt(WindowRestoreKeys::kExtras, static_cast<int>(WindowRestoreKeys::kNewExtras));
}
