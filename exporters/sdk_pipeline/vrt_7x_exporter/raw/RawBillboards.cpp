/*
 * Reads a raw tree's billboards from XML: the vertical images, the horizontal one, then the
 * distances, material and cutout. The fade distances first get values derived from the tree's far
 * distance, so that distance must be read beforehand, as must the materials that the billboard's
 * ID is looked up in. A tree without the element keeps the derived distances.
 */
#include "ExporterUtilities.h"
#include "raw/RawTree.h"
#include "raw/RawTreeReader.h"
#include "raw/RawXmlValues.h"


namespace
{
// u and v of the four corners from the children "TexcoordU" and "TexcoordV".
void ReadCorners(const pugi::xml_node& element, float (&aafTexcoords)[4][2])
{
    // The texts hold all u values and all v values apart, while the array pairs them. The stride
    // of one corner (two floats) puts the u values at index 0 and the v values at index 1 of each
    // pair.
    const pugi::xml_node u = element.child(RawTreeElement::kTexcoordU);
    if (u)
        ReadFloatText(u, &aafTexcoords[0][0], sizeof(aafTexcoords[0]), 4);
    const pugi::xml_node v = element.child(RawTreeElement::kTexcoordV);
    if (v)
        ReadFloatText(v, &aafTexcoords[0][1], sizeof(aafTexcoords[0]), 4);
}

void ReadCutout(const pugi::xml_node& cutout, SRawBillboards& billboards, CRawXmlLoad& load)
{
    const pugi::xml_node vertices = cutout.child(RawTreeElement::kVertices);
    int nCount = 0;
    // The count must be positive before the vertices are sized, because the reads below take the
    // address of element 0.
    if (vertices && load.ReadListCount(vertices, nCount) && nCount > 0)
    {
        billboards.m_vCutoutVertices.assign(static_cast<size_t>(nCount), SRawCutoutVertex());
        // x and y come as separate lists and are woven into the vertices, with the vertex size as
        // the stride.
        const pugi::xml_node x = vertices.child(RawTreeElement::kInterpolateX);
        if (x)
            ReadFloatText(x, &billboards.m_vCutoutVertices[0].m_fX, sizeof(SRawCutoutVertex), nCount);
        const pugi::xml_node y = vertices.child(RawTreeElement::kInterpolateY);
        if (y)
            ReadFloatText(y, &billboards.m_vCutoutVertices[0].m_fY, sizeof(SRawCutoutVertex), nCount);
    }

    const pugi::xml_node indices = cutout.child(RawTreeElement::kIndices);
    if (indices && load.ReadListCount(indices, nCount) && nCount > 0)
    {
        billboards.m_vCutoutIndices.assign(static_cast<size_t>(nCount), 0);
        ReadIntText(indices, billboards.m_vCutoutIndices.data(), sizeof(int32_t), nCount);
    }
}
} // namespace

void ReadRawBillboards(const pugi::xml_node& root, SRawTree& tree, CRawXmlLoad& load)
{
    // A far distance of 50 gives a start of 150 and an end of 250.
    tree.m_fBillboardStart = tree.m_fFar + 100.0f;
    tree.m_fBillboardEnd = tree.m_fBillboardStart + 100.0f;

    const pugi::xml_node element = root.child(RawTreeElement::kBillboards);
    if (!element)
        return;
    SRawBillboards& billboards = tree.m_sBillboards;

    const pugi::xml_node vertical = element.child(RawTreeElement::kVertical);
    int nCount = 0;
    if (vertical && load.ReadCount(vertical, nCount))
    {
        // The count only sizes the reservation; the list grows by the child elements actually
        // found, so a wrong count does not change the result.
        billboards.m_vVertical.reserve(load.EntriesToReserve(nCount, RawTreeElement::kBillboard));
        const char* const strBillboard = RawTreeElement::kBillboard;
        for (pugi::xml_node child = vertical.child(strBillboard); child;
             child = child.next_sibling(strBillboard))
        {
            SRawBillboard billboard;
            ReadBoolAttribute(child, "Rotated", billboard.m_bRotated);
            ReadCorners(child, billboard.m_afTexcoords);
            billboards.m_vVertical.push_back(billboard);
        }
        // The shared size is read only when at least one vertical billboard was found.
        if (!billboards.m_vVertical.empty())
        {
            ReadFloatAttribute(vertical, "Width", billboards.m_fWidth);
            ReadFloatAttribute(vertical, "Height", billboards.m_fHeight);
            ReadFloatAttribute(vertical, "Base", billboards.m_fBase);
        }
    }

    const pugi::xml_node horizontal = element.child(RawTreeElement::kHorizontal);
    if (horizontal)
    {
        // The element's presence alone switches the horizontal billboard on.
        billboards.m_bHorizontal = true;
        ReadFloatAttribute(horizontal, "Width", billboards.m_fHorizontalWidth);
        ReadFloatAttribute(horizontal, "Z", billboards.m_fHorizontalZ);
        ReadBoolAttribute(horizontal, "Rotated", billboards.m_bHorizontalRotated);
        ReadCorners(horizontal, billboards.m_afHorizontalTexcoords);
    }

    // With only a horizontal billboard the derived distances stand, and no material or cutout is
    // read.
    if (billboards.m_vVertical.empty() && billboards.m_bHorizontal)
        return;
    ReadFloatAttribute(element, "Near", tree.m_fBillboardStart);
    ReadFloatAttribute(element, "Far", tree.m_fBillboardEnd);
    ReadIntAttribute(element, "MaterialID", billboards.m_nMaterialID);
    billboards.m_uiMaterialIndex = RawMaterialIndex(load.m_mapMaterialIndices, billboards.m_nMaterialID);
    const pugi::xml_node cutout = element.child(RawTreeElement::kCutout);
    if (cutout)
        ReadCutout(cutout, billboards, load);
    // A cutout needs both lists. With 8 vertices but no indices the vertices are dropped as well,
    // so later code finds either a full cutout or none.
    if (billboards.m_vCutoutVertices.empty() || billboards.m_vCutoutIndices.empty())
    {
        billboards.m_vCutoutVertices.clear();
        billboards.m_vCutoutIndices.clear();
    }
}
