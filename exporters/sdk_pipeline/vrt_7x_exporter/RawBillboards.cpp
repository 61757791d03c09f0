/*
 * Reads the "Billboards" element of a raw tree into the tree's billboard record and its two
 * billboard distances. Defaults are set first and attributes overwrite them, so a missing element
 * or attribute leaves usable values. The vertical and horizontal parts are read before the shared
 * distances, material and cutout, because what they contain decides whether the shared part is
 * read at all.
 */
#include "ExporterUtilities.h"
#include "RawTree.h"
#include "RawTreeReader.h"
#include "RawXmlValues.h"

#include <QDomElement>
#include <QString>

namespace
{
QString Name(const char* strName)
{
    return QString::fromLatin1(strName);
}

// u and v of the four corners from the children "TexcoordU" and "TexcoordV".
void ReadCorners(const QDomElement& element, float (&aafTexcoords)[4][2])
{
    const QDomElement u = element.firstChildElement(Name("TexcoordU"));
    // The stride is one corner of two floats, so number i lands in aafTexcoords[i][0]: "0 1 1 0"
    // gives corners 0 to 3 the u values 0, 1, 1 and 0. A shorter list leaves the remaining corners
    // unchanged. The v list below does the same one float further on.
    if (!u.isNull())
        ParseFloatArray(u.text(), &aafTexcoords[0][0], sizeof(aafTexcoords[0]), 4);
    const QDomElement v = element.firstChildElement(Name("TexcoordV"));
    if (!v.isNull())
        ParseFloatArray(v.text(), &aafTexcoords[0][1], sizeof(aafTexcoords[0]), 4);
}

// Fills the cutout's vertex and index lists, each sized by its own count before parsing. A list
// whose element is missing, or whose count is unreadable or not positive, is left alone; the
// caller checks that both were filled.
void ReadCutout(const QDomElement& cutout, SRawBillboards& billboards, CRawXmlLoad& load)
{
    const QDomElement vertices = cutout.firstChildElement(Name("Vertices"));
    int nCount = 0;
    if (!vertices.isNull() && load.ReadCount(vertices, nCount) && nCount > 0)
    {
        // The parsers write straight into the array and do not grow it, so it must have its full
        // size first. Vertices that a short x or y list does not reach keep their default values.
        billboards.m_vCutoutVertices.assign(static_cast<size_t>(nCount), SRawCutoutVertex());
        const QDomElement x = vertices.firstChildElement(Name("InterpolateX"));
        if (!x.isNull())
            ParseFloatArray(x.text(), &billboards.m_vCutoutVertices[0].m_fX, sizeof(SRawCutoutVertex), nCount);
        const QDomElement y = vertices.firstChildElement(Name("InterpolateY"));
        if (!y.isNull())
            ParseFloatArray(y.text(), &billboards.m_vCutoutVertices[0].m_fY, sizeof(SRawCutoutVertex), nCount);
    }

    const QDomElement indices = cutout.firstChildElement(Name("Indices"));
    if (!indices.isNull() && load.ReadCount(indices, nCount) && nCount > 0)
    {
        billboards.m_vCutoutIndices.assign(static_cast<size_t>(nCount), 0);
        ParseIntArray(indices.text(), billboards.m_vCutoutIndices.data(), sizeof(int32_t), nCount);
    }
}
} // namespace

// tree.m_fFar and load.m_mapMaterialIndices must be filled before this call, since the default
// distances and the material index are derived from them.
void ReadRawBillboards(const QDomElement& root, SRawTree& tree, CRawXmlLoad& load)
{
    // With m_fFar at 50, the billboards start at 150 and end at 250 unless "Near" and "Far" say
    // otherwise.
    tree.m_fBillboardStart = tree.m_fFar + 100.0f;
    tree.m_fBillboardEnd = tree.m_fBillboardStart + 100.0f;

    const QDomElement element = root.firstChildElement(Name("Billboards"));
    if (element.isNull())
        return;
    SRawBillboards& billboards = tree.m_sBillboards;

    const QDomElement vertical = element.firstChildElement(Name("Vertical"));
    int nCount = 0;
    if (!vertical.isNull() && load.ReadCount(vertical, nCount))
    {
        // The count just reserves space; the number of "Billboard" children found decides the
        // length of the list.
        billboards.m_vVertical.reserve(static_cast<size_t>(nCount));
        const QString strBillboard = Name("Billboard");
        for (QDomElement child = vertical.firstChildElement(strBillboard); !child.isNull();
             child = child.nextSiblingElement(strBillboard))
        {
            SRawBillboard billboard;
            ReadBoolAttribute(child, Name("Rotated"), billboard.m_bRotated);
            ReadCorners(child, billboard.m_afTexcoords);
            billboards.m_vVertical.push_back(billboard);
        }
        // Without a single vertical billboard the size attributes are skipped and keep their
        // defaults.
        if (!billboards.m_vVertical.empty())
        {
            ReadFloatAttribute(vertical, Name("Width"), billboards.m_fWidth);
            ReadFloatAttribute(vertical, Name("Height"), billboards.m_fHeight);
            ReadFloatAttribute(vertical, Name("Base"), billboards.m_fBase);
        }
    }

    const QDomElement horizontal = element.firstChildElement(Name("Horizontal"));
    if (!horizontal.isNull())
    {
        // The presence of the element alone turns the horizontal billboard on, even if it has no
        // attributes.
        billboards.m_bHorizontal = true;
        ReadFloatAttribute(horizontal, Name("Width"), billboards.m_fHorizontalWidth);
        ReadFloatAttribute(horizontal, Name("Z"), billboards.m_fHorizontalZ);
        ReadBoolAttribute(horizontal, Name("Rotated"), billboards.m_bHorizontalRotated);
        ReadCorners(horizontal, billboards.m_afHorizontalTexcoords);
    }

    // A tree with just a horizontal billboard keeps the default distances and gets no material or
    // cutout from this element.
    if (billboards.m_vVertical.empty() && billboards.m_bHorizontal)
        return;
    ReadFloatAttribute(element, Name("Near"), tree.m_fBillboardStart);
    ReadFloatAttribute(element, Name("Far"), tree.m_fBillboardEnd);
    ReadIntAttribute(element, Name("MaterialID"), billboards.m_nMaterialID);
    billboards.m_uiMaterialIndex = RawMaterialIndex(load.m_mapMaterialIndices, billboards.m_nMaterialID);
    const QDomElement cutout = element.firstChildElement(Name("Cutout"));
    if (!cutout.isNull())
        ReadCutout(cutout, billboards, load);
    // Vertices and indices are useful just as a pair, so if either list is empty both are cleared
    // and later code finds both or neither.
    if (billboards.m_vCutoutVertices.empty() || billboards.m_vCutoutIndices.empty())
    {
        billboards.m_vCutoutVertices.clear();
        billboards.m_vCutoutIndices.clear();
    }
}
