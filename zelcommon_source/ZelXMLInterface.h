#pragma once

// Abstract base of the XML documents of the framework.
class ZelXMLInterface
{
public:
    virtual ~ZelXMLInterface();
};
