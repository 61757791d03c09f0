#pragma once

#include "document/TreeDocument.h"
#include "tools/SampleWindow.h"
#include "view/gl/3dDisplaySystem.h"

// A tree document with the view a tree window keeps: the model's light, fan
// and axis and the model itself are its scene, and it writes the window's
// part of the model file as the tree window does. Nothing is drawn.
class SampleWindowDocument : public CTreeDocument, public SampleWindow
{
public:
    SampleWindowDocument();
    ~SampleWindowDocument() override;

    CTreeDocument& GetDocument() override { return *this; }
    void FrameTree() override;

    std::vector<ZelDisplayObject*>* GetDisplayObjects() override { return m_display.GetDisplayObjects(); }
    void AddDisplayObject(ZelDisplayObject* pObject) override { m_display.AddDisplayObject(pObject); }
    void RemoveDisplayObject(ZelDisplayObject* pObject) override { m_display.RemoveDisplayObject(pObject); }
    void WriteXml(ZelMasterXMLInterface& xml) override;

private:
    C3dDisplaySystem m_display;
};
