#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

// Value rules of the raw tree file: an attribute that is absent or empty
// leaves its target unchanged. Numbers are read strictly (ExporterUtilities.h):
// a number attribute holds one number, a list entry is one number, and a
// number must fit its target (floats finite). A text that breaks this is
// noted into the thread's CRawNumberFaults (RawNumberFaults.h), which fails
// the load; the attribute's target keeps its value.

// The attribute's text (UTF-8).
void ReadStringAttribute(const pugi::xml_node& element, const char* strName, std::string& strTarget);
// True exactly when the text is "true" in any letter case.
void ReadBoolAttribute(const pugi::xml_node& element, const char* strName, bool& bTarget);
// A bool attribute into one bit of a flag word.
void ReadFlagAttribute(const pugi::xml_node& element, const char* strName, uint32_t uiBit, uint32_t& uiFlags);
void ReadIntAttribute(const pugi::xml_node& element, const char* strName, int& nTarget);
// An integer attribute read as its 32-bit pattern (packed colours arrive
// as unsigned decimal text).
void ReadUnsignedAttribute(const pugi::xml_node& element, const char* strName, uint32_t& uiTarget);
void ReadFloatAttribute(const pugi::xml_node& element, const char* strName, float& fTarget);
// The attributes "X", "Y" and "Z" of the first child element of that name
// into afTarget[0..2]; nothing changes without such a child.
void ReadVec3Element(const pugi::xml_node& element, const char* strChild, float* afTarget);

// Up to nCount numbers of the element's text into targets nStride bytes
// apart (ParseFloatArrayStrict / ParseIntArrayStrict); the list stops at the
// first entry that fails. The text is all the element's character data, as
// one string.
void ReadFloatText(const pugi::xml_node& element, float* pFirst, size_t nStride, int nCount);
void ReadIntText(const pugi::xml_node& element, int* pFirst, size_t nStride, int nCount);
// Up to nCount floats from the text of the child element strChild; nothing
// changes without such a child.
void ReadFloatList(const pugi::xml_node& element, const char* strChild, float* pFirst, int nCount);
