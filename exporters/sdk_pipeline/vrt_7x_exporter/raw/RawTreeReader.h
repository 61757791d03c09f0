#pragma once

#include "raw/RawXmlLoad.h"

#include <pugixml.hpp>

struct SRawLod;
struct SRawTree;

// Most levels of detail a raw tree may declare or name.
const int RAW_LOD_LIMIT = 1024;

// The sections of a raw tree file, each given its root element. Absent
// sections, elements and attributes keep the defaults.
void ReadRawMaterials(const pugi::xml_node& root, SRawTree& tree, CRawXmlLoad& load);
void ReadRawLods(const pugi::xml_node& root, SRawTree& tree, CRawXmlLoad& load);
void ReadRawCollisionObjects(const pugi::xml_node& root, SRawTree& tree, CRawXmlLoad& load);
void ReadRawBillboards(const pugi::xml_node& root, SRawTree& tree, CRawXmlLoad& load);

// The lists of one "Lod" element into its level.
void ReadRawGeometries(const pugi::xml_node& lodElement, SRawLod& lod, CRawXmlLoad& load);
void ReadRawBones(const pugi::xml_node& lodElement, SRawLod& lod, CRawXmlLoad& load);
void ReadRawSpines(const pugi::xml_node& lodElement, SRawLod& lod, CRawXmlLoad& load);
