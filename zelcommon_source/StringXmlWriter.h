#pragma once

#include <pugixml.hpp>

#include <string>

// Collects the serialised document in memory (buffers and plain files).
class StringXmlWriter : public pugi::xml_writer
{
public:
    void write(const void* data, size_t size) override;

    std::string m_strText;
};
