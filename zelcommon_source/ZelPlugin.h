#pragma once

#include "ZelGuid.h"
#include "ZelSandboxIcon.h"

#include <string>

class ZelMasterXMLInterface;

// Adds the persistence hooks of every saved object: class GUID, type name,
// description, and writing to and reading from XML below the document's cursor.
class ZelPlugin : public ZelSandboxIcon
{
public:
    ZelPlugin();
    ~ZelPlugin() override;

    // The text of GetTypeName.
    std::string GetTypeNameString() const override;

    // A constant GUID per concrete class.
    virtual ZelGuid GetClassId() const = 0;
    // The class's type name ("Spine", "Assets", "Collision" ...).
    virtual const char* GetTypeName() const = 0;
    virtual const char* GetDescription() const { return ""; }
    // Advances the object's animations; true while they go on (the host keeps
    // redrawing meanwhile). False here.
    virtual bool Animate() { return false; }
    // Every saved class writes its state below the XML cursor; nothing here.
    virtual void WriteXml(ZelMasterXMLInterface& xml) { (void)xml; }
    // The reverse of WriteXml; nothing here.
    virtual void ReadXml(ZelMasterXMLInterface& xml) { (void)xml; }
    // The name of the object's help file; "" here.
    virtual const char* GetHelpFileName() const { return ""; }
};
