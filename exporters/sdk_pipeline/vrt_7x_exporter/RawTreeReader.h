#pragma once

#include "RawXmlLoad.h"

class QDomElement;
struct SRawLod;
struct SRawTree;

// Most levels of detail a raw tree may declare or name.
const int RAW_LOD_LIMIT = 1024;

// The sections of a raw tree file, each given its root element. Absent
// sections, elements and attributes keep the defaults.
void ReadRawMaterials(const QDomElement& root, SRawTree& tree, CRawXmlLoad& load);
void ReadRawLods(const QDomElement& root, SRawTree& tree, CRawXmlLoad& load);
void ReadRawCollisionObjects(const QDomElement& root, SRawTree& tree, CRawXmlLoad& load);
void ReadRawBillboards(const QDomElement& root, SRawTree& tree, CRawXmlLoad& load);

// The lists of one "Lod" element into its level.
void ReadRawGeometries(const QDomElement& lodElement, SRawLod& lod, CRawXmlLoad& load);
void ReadRawBones(const QDomElement& lodElement, SRawLod& lod, CRawXmlLoad& load);
void ReadRawSpines(const QDomElement& lodElement, SRawLod& lod, CRawXmlLoad& load);
