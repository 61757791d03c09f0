#pragma once

class CFan;
class ZelMasterXMLInterface;

// The side of a tree document that wind data files and the wind clipboard
// need: the wind object written and read in the document's object element
// form ("Fan"). The tree document implements it; the wind object finds it
// as the active display system.
class WindDocument
{
public:
    virtual ~WindDocument() = default;

    // Appends the wind object's element at the cursor; the cursor stays.
    virtual void WriteWindObject(CFan& fan, ZelMasterXMLInterface& xml) = 0;
    // Reads the "Fan" element at the cursor into the wind object in place
    // (name, hidden state, properties); false, nothing read, when the wind
    // object is not this document's.
    virtual bool ReadWindObject(CFan& fan, ZelMasterXMLInterface& xml) = 0;
};
