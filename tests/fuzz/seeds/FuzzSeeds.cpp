// Writes the seed corpus of every fuzz target, one folder per target below
// the folder given, from the same fixtures and golden files the tests use:
// the run-time trees of the reader tests, the frozen DDS and Targa files,
// test fonts, and files the system's own writers produce (XML documents,
// skins, node blocks, model files, undo snapshots, templates, wind data,
// settings files, raw tree files).
//
// Usage: fuzz_seeds <output folder>

#include "FuzzHost.h"
#include "FuzzInput.h"
#include "RawTreeFixture.h"
#include "TestBitmapFont.h"
#include "HostServices.h"
#include "UnownedHostServices.h"
#include "VrtTestTrees.h"
#include "VrtTestWriter.h"
#include "ZelBase64.h"
#include "ZelMasterXMLInterface.h"
#include "ZelSysApp.h"
#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/CNode.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeSkin.h"
#include "nodes/start/StartNode.h"
#include "raw/RawTreeWriteFixture.h"
#include "settings/CSettingsDocument.h"
#include "wind/FileDialogs.h"
#include "wind/CFan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Set once in main before the seed writers run. The target folders and the temporary files both
// live below it, so nothing here works until it holds the output folder.
fs::path g_root;
// Counts the seeds handed to Put; main prints it and bases its exit code on it.
int g_nWritten = 0;

// Creating a folder that is already there does nothing, so each seed can ask for its target's
// folder again. An existing file of the same name is replaced, while files under other names from
// an earlier run stay in the folder.
void Put(const char* pTarget, const char* pName, const std::string& strBytes)
{
    const fs::path folder = g_root / pTarget;
    fs::create_directories(folder);
    std::ofstream out(folder / pName, std::ios::binary | std::ios::trunc);
    out.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
    ++g_nWritten;
}

// The iterator pair carries the length along, so zero bytes inside binary seeds survive the change
// to a string.
void Put(const char* pTarget, const char* pName, const Bytes& bytes)
{
    Put(pTarget, pName, std::string(bytes.begin(), bytes.end()));
}

// Binary mode keeps line ends as they are. A file that can't be opened reads as an empty string,
// the same as an empty file, so callers can't tell the two apart.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The document as a plain text file holds it.
std::string PlainText(ZelMasterXMLInterface& xml)
{
    // Goes through a file because SaveFile writes to a path. The name is the same for each call,
    // so the file has to be read and removed before the next one, and callers must use other names
    // for their own temporary files. A failed save gives an empty string.
    const fs::path path = g_root / "plain.tmp";
    if (!xml.SaveFile(path.string().c_str(), false))
        return std::string();
    std::string strText = ReadFile(path);
    fs::remove(path);
    return strText;
}

// Lowest byte first, whatever the host's byte order: 124 at offset 4 becomes 7C 00 00 00. The
// caller must have sized the buffer to at least nOffset + 4 bytes, as nothing is grown here.
void PutU32(Bytes& bytes, size_t nOffset, uint32_t uiValue)
{
    for (int i = 0; i < 4; ++i)
        bytes[nOffset + i] = static_cast<unsigned char>(uiValue >> (8 * i));
}

// ---- run-time trees ----------------------------------------------------------

void CoreTreeSeeds()
{
    Put("core_tree", "small.vrt", VrtTest::Write(VrtTest::SmallTree(), false).m_vBytes);
    Put("core_tree", "standard.vrt", VrtTest::Write(VrtTest::StandardTree(), false).m_vBytes);
    // The same tree as the seed above with the other byte order, so that the corpus starts with
    // both orders of one content.
    Put("core_tree", "standard_big_endian.vrt", VrtTest::Write(VrtTest::StandardTree(), true).m_vBytes);
}

// ---- DDS: the reader tests' header layout ---------------------------------------

Bytes Dds(uint32_t uiWidth, uint32_t uiHeight, uint32_t uiMips, uint32_t uiPixelFlags, const char* pFourCC,
          uint32_t uiBits, size_t nData)
{
    // Four bytes of magic and the 124-byte header make 128; the pixel data follows directly.
    // Fields not written below stay zero.
    Bytes bytes(128 + nData, 0);
    std::memcpy(bytes.data(), "DDS ", 4);
    PutU32(bytes, 4, 124);
    // 0x1007 flags the caps, height, width and pixel format fields as present. 0x20000 flags the
    // mip count and is added just for more than one level.
    PutU32(bytes, 8, 0x1007 | (uiMips > 1 ? 0x20000u : 0u));
    // Height comes before width in a DDS header, the reverse of this function's parameters.
    PutU32(bytes, 12, uiHeight);
    PutU32(bytes, 16, uiWidth);
    PutU32(bytes, 28, uiMips);
    // The pixel format block starts at 76 with its own size, 32; its flags, FourCC, bit count and
    // four channel masks follow up to offset 108.
    PutU32(bytes, 76, 32);
    PutU32(bytes, 80, uiPixelFlags);
    // Exactly four characters are copied, without the terminator. Uncompressed forms pass null and
    // keep a zero code.
    if (pFourCC != nullptr)
        std::memcpy(bytes.data() + 84, pFourCC, 4);
    PutU32(bytes, 88, uiBits);
    // Red, green, blue and alpha masks of a 32-bit pixel stored as B, G, R, A in memory. They are
    // written for the compressed and luminance forms too.
    PutU32(bytes, 92, 0x00FF0000u);
    PutU32(bytes, 96, 0x0000FF00u);
    PutU32(bytes, 100, 0x000000FFu);
    PutU32(bytes, 104, 0xFF000000u);
    // A repeating pattern makes neighbouring bytes differ: offset 128 gives 896, cut to 128, and
    // offset 129 gives 135.
    for (size_t i = 128; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    return bytes;
}

void DdsSeeds()
{
    // The standard pixel format flag values, named here so that the seeds need no Direct3D header.
    const uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_FOURCC = 0x4, DDPF_RGB = 0x40, DDPF_LUMINANCE = 0x20000;
    // The last argument is the exact data size. DXT1 takes 8 bytes for each 4x4 block, and a 4x4
    // image is one block.
    Put("dds_file", "dxt1_4x4.dds", Dds(4, 4, 1, DDPF_FOURCC, "DXT1", 0, 8));
    // DXT5 takes 16 bytes a block. 8x8 is four blocks, 64 bytes; the 4x4, 2x2 and 1x1 levels each
    // still need a whole block, hence 16 three times.
    Put("dds_file", "dxt5_8x8_mips.dds", Dds(8, 8, 4, DDPF_FOURCC, "DXT5", 0, 64 + 16 + 16 + 16));
    Put("dds_file", "dxt3_8x4.dds", Dds(8, 4, 1, DDPF_FOURCC, "DXT3", 0, 32));
    // Four bytes a pixel over three levels: 4x2 is 32 bytes, 2x1 is 8 and 1x1 is 4. A side that
    // has reached 1 stays 1.
    Put("dds_file", "bgra_4x2_mips.dds", Dds(4, 2, 3, DDPF_RGB | DDPF_ALPHAPIXELS, nullptr, 32, 32 + 8 + 4));
    // Nine pixels of three bytes, 27 in all, with no padding at the end of a row. The odd width
    // would show a reader that expects rows aligned to four bytes.
    Put("dds_file", "bgr_3x3.dds", Dds(3, 3, 1, DDPF_RGB, nullptr, 24, 27));
    Put("dds_file", "luminance_alpha_2x2.dds", Dds(2, 2, 1, DDPF_LUMINANCE | DDPF_ALPHAPIXELS, nullptr, 16, 8));
    Put("dds_file", "luminance_2x2.dds", Dds(2, 2, 1, DDPF_LUMINANCE, nullptr, 8, 4));
}

// ---- Targa: the reader tests' frozen files and layouts ----------------------------

Bytes Tga(uint8_t uiType, int nWidth, int nHeight, uint8_t uiBits, uint8_t uiDescriptor, const Bytes& data)
{
    // The 18-byte Targa header: no ID field and no colour map, then width and height as 16-bit
    // values, low byte first, so 300 would be written as 2C 01. The pixel depth and the descriptor
    // close it.
    Bytes bytes = {0, 0, uiType, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                   static_cast<unsigned char>(nWidth), static_cast<unsigned char>(nWidth >> 8),
                   static_cast<unsigned char>(nHeight), static_cast<unsigned char>(nHeight >> 8), uiBits, uiDescriptor};
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

void TgaSeeds()
{
    // Twelve bytes are exactly 2x2 pixels of three bytes, so the raw seeds that use them end with
    // their last pixel.
    const Bytes raw = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Put("tga_image", "raw_2x2.tga", Tga(2, 2, 2, 24, 0, raw));
    // Type 10 is run-length coded colour. 0x81 repeats the next pixel twice and 0x01 is followed
    // by two literal pixels, which adds up to the four pixels of the image.
    Put("tga_image", "rle_2x2.tga", Tga(10, 2, 2, 24, 0, {0x81, 0xAA, 0xBB, 0xCC, 0x01, 1, 2, 3, 4, 5, 6}));
    // Descriptor bits 0x20 and 0x10 put the first pixel at the top and at the right. With the
    // pixel bytes of raw_2x2.tga, the two seeds differ just in where each pixel lands.
    Put("tga_image", "top_down_right_left.tga", Tga(2, 2, 2, 24, 0x30, raw));
    // The low four descriptor bits give the number of alpha bits, 8 here, to go with the 32-bit
    // depth.
    Put("tga_image", "alpha_1x1.tga", Tga(2, 1, 1, 32, 0x08, {1, 2, 3, 4}));
    Put("tga_image", "grey_2x1.tga", Tga(3, 2, 1, 8, 0, {0x10, 0x20}));
    // Type 11 is run-length coded grey: 0x82 repeats the one byte after it three times, filling
    // the 3x1 image.
    Put("tga_image", "rle_grey_3x1.tga", Tga(11, 3, 1, 8, 0, {0x82, 0x7F}));
    Put("tga_image", "rle_alpha_2x1.tga", Tga(10, 2, 1, 32, 0x08, {0x01, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// ---- bitmap fonts ---------------------------------------------------------------

void FontSeeds()
{
    // The two glyphs below split the width of eight between them: 'A' covers columns 0 to 4 over
    // the full height, 'b' columns 4 to 8 in rows 1 to 3. Both reach an edge of the bitmap without
    // crossing it.
    TestBitmapFont font(8, 4, 12);
    TestGlyph& a = font.Glyph('A');
    a.uiTop = 0;
    a.uiLeft = 0;
    a.uiBottom = 4;
    a.uiRight = 4;
    a.uiPresent = 1;
    a.fAdvance = 0.5f;
    TestGlyph& b = font.Glyph('b');
    b.uiTop = 1;
    b.uiLeft = 4;
    b.uiBottom = 3;
    b.uiRight = 8;
    b.uiPresent = 1;
    b.fAdvance = 0.75f;
    for (size_t i = 0; i < font.Bitmap().size(); ++i)
        font.Bitmap()[i] = static_cast<unsigned char>(i * 9);
    Put("bitmap_font", "font_8x4.fnt", font.Bytes());
    // The smallest bitmap, with its glyphs left as the constructor makes them.
    Put("bitmap_font", "font_1x1.fnt", TestBitmapFont(1, 1, 1).Bytes());
}

// ---- XML documents ------------------------------------------------------------------

std::string WithByte(uint8_t uiFirst, const std::string& strRest)
{
    // Several harnesses read the first input byte as a mode and the rest as data. The count
    // constructor is used so that mode 0 is stored as a real zero byte instead of ending the
    // string.
    return std::string(1, static_cast<char>(uiFirst)) + strRest;
}

void XmlSeeds()
{
    ZelMasterXMLInterface xml;
    xml.New("Model", "written by the seed generator");
    // The attribute names Version and Type are among those the XML harness asks for on each
    // element it visits, so its typed attribute reads find real values in this seed.
    xml.WriteAttributeFloat("Version", 7.0f);
    xml.WriteAttributeString("Type", "Oak");
    xml.WriteInt("Count", 42);
    xml.WriteFloat("Scale", 0.125f);
    xml.WriteDouble("Precise", 1.0 / 3.0);
    xml.WriteBool("Visible", true);
    // The ampersand and angle brackets have to be escaped on writing and restored on reading.
    xml.WriteString("Name", "Oak & <Ash>");
    const unsigned char aBlock[] = {0, 1, 2, 3, 250, 251, 252, 253, 254, 255};
    xml.WriteBinary("Block", aBlock, sizeof(aBlock));
    // AddChild moves the cursor into the new element, so Generator ends up inside Generators, and
    // the writes after it go to Generator. ToTop then brings the cursor back for the next list.
    xml.AddChild("Generators");
    xml.AddChild("Generator");
    xml.WriteAttributeInt("Level", 2);
    xml.WriteString("GUID", "{01234567-89AB-CDEF-0123-456789ABCDEF}");
    xml.ToTop();
    // A list of nodes, as model files hold, for the reads that split one.
    xml.AddChild("Nodes");
    // The names Nodes and Node are the ones the harness's split check looks for. That check runs
    // on road 3 alone, so packed_text.xml is the seed that brings this list to it.
    for (int i = 0; i < 4; ++i)
    {
        xml.AddChild("Node");
        xml.WriteAttributeString("Type", i == 0 ? "Tree" : "Leaf");
        xml.WriteString("GUID", "id" + std::to_string(i));
        xml.AddChild("Extra");
        xml.WriteBool("m_bHasSkin", i % 2 == 0);
        // Two steps up, from Extra to Node and from Node to Nodes. With one fewer, the next Node
        // would be nested in this one and the list would have a single item.
        xml.ToParent();
        xml.ToParent();
    }
    xml.ToTop();

    const std::string strPlain = PlainText(xml);
    // The leading byte is the road the harness takes: 0 loads the bytes as a file, 2 compresses
    // the text into a file first and 3 packs it into a buffer first. One text thus serves three
    // roads.
    Put("xml_interface", "plain_file.xml", WithByte(0, strPlain));
    Put("xml_interface", "gzip_text.xml", WithByte(2, strPlain));
    Put("xml_interface", "packed_text.xml", WithByte(3, strPlain));

    const fs::path gz = g_root / "gzip.tmp";
    if (xml.SaveFile(gz.string().c_str(), true))
    {
        // Road 0 again, this time with bytes that are already gzip, since LoadFile tells the two
        // forms apart by itself.
        Put("xml_interface", "gzip_file.xml", WithByte(0, ReadFile(gz)));
        fs::remove(gz);
    }
    int nCount = 0;
    // SaveToBuffer hands over an array, which the unique_ptr frees. Its length comes back in
    // nCount and must be passed on, because compressed bytes can contain zeros.
    std::unique_ptr<unsigned char[]> pBuffer(xml.SaveToBuffer(nCount));
    if (pBuffer)
        Put("xml_interface", "buffer.bin", WithByte(1, std::string(reinterpret_cast<char*>(pBuffer.get()), nCount)));
}

// ---- base64 -----------------------------------------------------------------------------

void Base64Seeds()
{
    // Lengths 0 to 6 go through each remainder of a division by three, and so through each amount
    // of base64 padding. The last payload gives its length explicitly because it starts with a
    // zero byte.
    const std::string aPayloads[] = {"", "f", "fo", "foo", "foob", "fooba", "foobar",
                                     std::string("\x00\xff\x10\x80\x7f", 5)};
    int i = 0;
    for (const std::string& strPayload : aPayloads)
    {
        std::string strText;
        Base64Encode(strPayload.data(), static_cast<int>(strPayload.size()), strText);
        const size_t n = strPayload.size();
        std::string strSeed;
        // The seed opens with the payload's length in two bytes, high byte first: "foobar" gives
        // 00 06. The encoded text follows.
        strSeed += static_cast<char>(n >> 8);
        strSeed += static_cast<char>(n & 0xFF);
        strSeed += strText;
        Put("base64", ("payload_" + std::to_string(i++)).c_str(), strSeed);
    }
}

// ---- text scanner ---------------------------------------------------------------------------

void TextScannerSeeds()
{
    // Mixes what the scanner has to tell apart: both line ends, a quoted comma, a signed exponent,
    // hexadecimal and colour words, a line of blanks, empty space between words and a quote that
    // is never closed.
    const std::string strCsv = "Name,Value,Color\r\nOak,12,#FF8800\n\"quoted, text\",-3.5e2,0x1F\n\t \n"
                               "a b  c,  7 ,\"unterminated\n1.0,2,3\n";
    // The harness takes the bits as numbers as reals (1), space separates (2), quoted strings (4),
    // words only (8) and classify (16). 0x07 sets the three options while still reading by line,
    // 0x1F sets all five bits, and 0x0A takes words alone with spaces separating. File names use
    // the decimal value, so 0x1F becomes mode_31.txt.
    for (uint8_t uiMode : {0x00, 0x07, 0x10, 0x1F, 0x0A})
        Put("text_scanner", ("mode_" + std::to_string(uiMode) + ".txt").c_str(), WithByte(uiMode, strCsv));
}

// ---- text mesh files ------------------------------------------------------------------------

void TextMeshSeeds()
{
    // The first line is the triangle count and each later line one corner, so two triangles need
    // six lines, with the shared corners written out twice.
    Put("text_mesh", "two_triangles.vqm",
        std::string("2\n0 0 0 0 0 1 0 0\n1 0 0 0 0 1 1 0\n1 1 0 0 0 1 1 1\n"
                    "0 0 0 0 0 1 0 0\n1 1 0 0 0 1 1 1\n0 1 0 0 0 1 0 1\n"));
    // Number forms and line lengths a strict reader would not expect: a fractional count,
    // exponents, a missing leading zero, a letter after a digit, commas between values, extra
    // values at the end, an empty line and a quoted number.
    Put("text_mesh", "optional_numbers.vqm",
        std::string("2.9\r\n1e2,-.5,3x,0,0,2,0.5,0.5\r\n0 0 0 0 0 0 0 0 0.25 0.75 0.1 0.2 0.3\r\n\r\n"
                    "7 8 9 1 1 1 1e-3 2E2\n\"1\" 2 3 4 5 6 7\n1 0 0 0 0 1 1 0\n"));
    // The count promises far more than the two lines that follow, so reading has to end with the
    // input and not with the count.
    Put("text_mesh", "ends_early.vqm", std::string("1000000000\n0 0 0 0 0 1 0 0\n1 0 0 0 0 1 1 0\n"));
}

// ---- OBJ files ---------------------------------------------------------------------------------

void ObjMeshSeeds()
{
    // The faces take the three index forms: position, texture and normal; position and normal with
    // an empty texture place; and negative indices. With five vertices read, -5 to -1 name the
    // first to the last of them.
    Put("obj_mesh", "triangle_quad_pentagon.obj",
        std::string("# pot\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 1.5 0\nvt 0 0\nvt 1 0\nvt 1 1\n"
                    "vn 0 0 1\nusemtl a\nf 1/1/1 2/2/1 3/3/1\nf 1//1 2//1 3//1 4//1\nf -5 -4 -3 -2 -1\n"));
    // No normals are given. The faces also hold a texture index past the single vt line, a face of
    // two corners and the index 0, which is not valid in OBJ because its counting starts at 1.
    Put("obj_mesh", "generated_normals.obj",
        std::string("V 1,0,0\r\nV 0,1,0\r\nv 0 0 0 1\r\nvt 0.5\r\nf 1/1 2/9 3\r\nf 1 2\r\nf 0 1 2\r\n"));
    // The six-sided face doubles back across itself, which makes it harder to cut into triangles
    // than a convex one. The second face names vertex 9 of six and ends in a comment.
    Put("obj_mesh", "self_crossing.obj",
        std::string("v 0 0 0\nv 4 0 0\nv 4 1 0\nv 0 3.5 0\nv 0 4 0\nv 4 4 0\nf 1 2 3 4 5 6\nf 1 2 9 # c\n"));
}

// ---- the asset library's element ----------------------------------------------------------

void AssetsXmlSeeds()
{
    CAssets assets(nullptr);
    assets.AddMaterial("Bark", 1);
    // AddMesh returns an index that GetMeshAt turns into the mesh. The reference is used before
    // another mesh is added.
    SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh("Card", 2));
    mesh.Embedded = true;
    for (int n = 0; n < SMeshAsset::kLodCount; ++n)
    {
        SMeshLod& lod = mesh.Lods[n];
        lod.Vertices.resize(4);
        lod.Vertices[1].Position.x = 1.0f;
        lod.Vertices[2].Position.x = 1.0f;
        lod.Vertices[2].Position.y = 1.0f;
        lod.Vertices[3].Position.y = 1.0f;
        // Two triangles sharing the edge from 0 to 2 cover the same square as the quad 0, 1, 2, 3
        // below. Level 2 goes without the quad list, so that the corpus also has a level with
        // triangles alone.
        lod.Indices = {0, 1, 2, 0, 2, 3};
        lod.QuadIndices = n == 2 ? std::vector<uint32_t>() : std::vector<uint32_t>{0, 1, 2, 3};
    }
    assets.AddDisplacement("Ridges", 3);
    assets.AddEmitter("Sparks", 4);
    assets.RebuildIdMaps();
    ZelMasterXMLInterface xml;
    xml.New("Assets");
    xml.SetBookmark();
    assets.WriteXml(xml, false);
    xml.ReturnToBookmark();
    Put("assets_xml", "library.xml", PlainText(xml));
    // Written by hand to bring in element forms next to those of library.xml, such as
    // EmbeddedData_v6. Its Lod_1 declares one vertex and three indices but holds a short vertex
    // text and no index element, so the declared counts and the data disagree.
    Put("assets_xml", "earlier_forms.xml",
        std::string("<Assets><ColorSet ID=\"1\" Name=\"A\"><SkyInfluence>0.3</SkyInfluence></ColorSet>"
                    "<Mesh ID=\"1\" Name=\"M\"><Embedded>true</Embedded>"
                    "<EmbeddedData_v6 NumVertices=\"1\" NumIndices=\"3\"><Vertices>"
                    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
                    "</Vertices><Indices>AAAAAAAAAAAAAAAA</Indices></EmbeddedData_v6>"
                    "<Lod_1><EmbeddedData NumVertices=\"1\" NumIndices=\"3\"><Vertices>AAAA</Vertices>"
                    "</EmbeddedData></Lod_1></Mesh></Assets>"));
}

// ---- node skins ----------------------------------------------------------------------------

void NodeSkinSeeds()
{
    NodeSkin skin;
    skin.ResizeVertices(4);
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        NodeSkinVertex& v = skin.GetVertices()[i];
        v.InitComplete();
        float* p = v.Floats();
        // Gives each float its own readable value: vertex 2, float 3 becomes 2.03, so a value that
        // ends up in the wrong place can be traced to where it came from.
        for (int k = 0; k < NodeSkinVertex::kNumFloats; ++k)
            p[k] = static_cast<float>(i) + 0.01f * static_cast<float>(k);
        skin.GetExtras()[i] = NodeSkinVertexExtra();
    }
    // Two triangles that share the edge between vertices 1 and 2. The copy below takes the array's
    // full size, so the count given to ResizeIndices has to match its six entries.
    const std::uint32_t auiIndices[] = {0, 1, 2, 2, 1, 3};
    skin.ResizeIndices(6);
    std::memcpy(skin.GetIndices(), auiIndices, sizeof(auiIndices));

    // Bit 0 of the form picks the full skin and bit 1 the name, Frond or Branch, which makes four
    // combinations. Form 3 is a full Frond. The seed's first byte repeats the full choice, 1 or 0.
    for (int nForm = 0; nForm < 4; ++nForm)
    {
        const bool bFull = (nForm & 1) != 0;
        ZelMasterXMLInterface xml;
        xml.New("Tree");
        skin.WriteXml(UnownedHostServices(), bFull, xml, (nForm & 2) != 0 ? "Frond" : "Branch", 3, true, true, bFull);
        xml.ToTop();
        Put("node_skin", ("skin_" + std::to_string(nForm) + ".xml").c_str(),
            WithByte(bFull ? 1 : 0, PlainText(xml)));
    }
}

// ---- node persistence blocks -----------------------------------------------------------------

void NodePersistenceSeeds()
{
    CTreeModel model;
    CGenerator* pGenerator = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    CNode* pNode = pGenerator->CreateNode();
    // The node is tied in from three sides: its own pointer to the generator, the generator's list
    // and the root node's children.
    pNode->m_pGenerator = pGenerator;
    pGenerator->AddNode(pNode);
    model.GetRootNode()->AddChild(pNode, true);

    ZelMasterXMLInterface plain;
    plain.New("Extra");
    pNode->WriteXml(plain);
    plain.ToTop();
    Put("node_persistence", "flags.xml", PlainText(plain));

    // The same node is written a second time with a hand-drawn record, so the two seeds differ by
    // what that record adds.
    pNode->m_pHandDrawn = std::make_unique<HandDrawnRecord>();
    HandDrawnRecord& record = *pNode->m_pHandDrawn;
    // Steps through zero, negative and very small values. For i = 3 the point is about 0.3, -9.9
    // and 3e-7, which tests how floats are written as text and read back.
    for (int i = 0; i < 5; ++i)
        record.m_vPathPoints.emplace_back(0.1f * i, -3.3f * i, 1e-7f * i);
    // The four control point lists run in parallel, four entries each, and should be changed
    // together. The path points above have a count of their own, five.
    record.m_vControlPoints = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    record.m_vTransformedControlPoints = {{-1, 0.5f, 2}, {3, 4, 5}, {6, 7, 8.25f}, {9, 10, 11}};
    record.m_vControlPointOffsets = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0.5f, 0.5f, 0.5f}};
    record.m_vControlPointStyles = {1, -2, 3, 0};
    ZelMasterXMLInterface drawn;
    drawn.New("Extra");
    pNode->WriteXml(drawn);
    drawn.ToTop();
    Put("node_persistence", "hand_drawn.xml", PlainText(drawn));
}

// ---- model files and undo snapshots ------------------------------------------------------------

// The node kinds below the trunk's spine generator, with their generators' names.
const std::pair<int, const char*> kBranchKinds[] = {{CTreeModel::kTemplateLeaf, "Leaves"},
                                                    {CTreeModel::kTemplateZone, "Zone"},
                                                    {CTreeModel::kTemplateProxy, "Proxy"},
                                                    {CTreeModel::kTemplateCage, "Cage"},
                                                    {CTreeModel::kTemplateSubDiv, "Subdivision"}};

// A model of every object kind: a spine generator linked below the tree
// generator and a generator of each of the given kinds linked below it, a
// force, a collision object, two spine nodes and a node of each kind on each.
void BuildModel(CTreeDocument& document, const std::vector<std::pair<int, const char*>>& kinds)
{
    CTreeModel& model = document.GetTreeModel();
    CGenerator* pTrunk = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    pTrunk->SetName("Trunk");
    pTrunk->SetLevel(1);
    CreateLink(&model, model.GetTreeGenerator(), pTrunk);
    // Kept aside because the nodes are made afterwards: each spine node gets one child from each
    // of these generators. With all five kinds that is 2 spine nodes and 10 children.
    std::vector<CGenerator*> branches;
    for (const auto& kind : kinds)
    {
        CGenerator* pGenerator = CreateGenerator(&model, model.GetNodeTemplates().Get(kind.first));
        pGenerator->SetName(kind.second);
        pGenerator->SetLevel(2);
        CreateLink(&model, pTrunk, pGenerator);
        branches.push_back(pGenerator);
    }
    CreateForceObject(&model);
    CCollisionObject* pCollision = CreateCollisionObject(&model);
    pCollision->SetName("Trunk Sphere 1");
    for (int i = 0; i < 2; ++i)
    {
        CNode* pSpine = pTrunk->CreateNode();
        pSpine->m_pGenerator = pTrunk;
        // Seed ids 10 and 11 keep the two spine nodes distinct.
        pSpine->m_uiSeedId = static_cast<uint32_t>(10 + i);
        pTrunk->AddNode(pSpine);
        model.GetRootNode()->AddChild(pSpine, true);
        for (CGenerator* pGenerator : branches)
        {
            CNode* pNode = pGenerator->CreateNode();
            pNode->m_pGenerator = pGenerator;
            pGenerator->AddNode(pNode);
            pSpine->AddChild(pNode, true);
        }
    }
    // Comes last, once generators, links and nodes are in place, so that nothing computed before
    // those changes is taken as current.
    model.GetCompute().InvalidateTree();
}

void BuildModel(CTreeDocument& document)
{
    BuildModel(document, {std::begin(kBranchKinds), std::end(kBranchKinds)});
}

// What a property record exercises in the reader: a curve, a table, or a
// value that reads as a boolean, a number or text (colours, paths).
std::string RecordShape(const std::string& strText, size_t nStart, size_t nEnd)
{
    // The record starts at its opening '<', which is what lets the curve test compare at position
    // 0. "<SplineProperty>" is 16 characters long.
    const std::string strRecord = strText.substr(nStart, nEnd - nStart);
    if (strRecord.compare(0, 16, "<SplineProperty>") == 0)
        return "curve";
    // Tested before the value, because a table's children can hold Value elements of their own and
    // the first of them would otherwise decide the shape.
    if (strRecord.find("<MultiPropertyChildren>") != std::string::npos)
        return "table";
    const size_t nValue = strRecord.find("<Value>");
    if (nValue == std::string::npos)
        return "none";
    // Skips the seven characters of "<Value>"; the value runs up to the next '<'.
    const size_t nFirst = nValue + 7;
    const std::string strValue = strRecord.substr(nFirst, strRecord.find('<', nFirst) - nFirst);
    if (strValue == "true" || strValue == "false")
        return "bool";
    // A test of the characters, not of the number's form: "-3.5e2" is a number, "#FF8800" is text,
    // and an empty value counts as a number because it has no character outside the set.
    if (strValue.find_first_not_of("-+.0123456789e") == std::string::npos)
        return "number";
    return "text";
}

// The text with each property block cut to the first record of each shape.
// Most of a model file's bytes are property records that all read through
// the same code; a seed without the repeats covers as much and lets the
// fuzzer try many times more inputs.
std::string WithOneRecordOfEachShape(const std::string& strText)
{
    static const std::string kBlock = "<Properties>";
    static const std::string kBlockEnd = "</Properties>";
    std::string strOut;
    size_t nPos = 0;
    for (;;)
    {
        const size_t nBlock = strText.find(kBlock, nPos);
        // A block without an end is treated like no block at all: the loop stops and the rest of
        // the text is copied unchanged after it.
        const size_t nBlockEnd = nBlock == std::string::npos ? nBlock : strText.find(kBlockEnd, nBlock);
        if (nBlockEnd == std::string::npos)
            break;
        strOut.append(strText, nPos, nBlock + kBlock.size() - nPos);
        nPos = nBlock + kBlock.size();
        // A new set for each block, so each block keeps its own first record of a shape even if an
        // earlier block had one.
        std::set<std::string> shapes;
        for (;;)
        {
            // A record runs from its opening tag to the end of its closing one.
            const size_t nRecord = strText.find('<', nPos);
            // The first '<' after the last record is the block's own closing tag, which sits at
            // nBlockEnd and ends the scan.
            if (nRecord >= nBlockEnd)
                break;
            const size_t nNameEnd = strText.find('>', nRecord);
            // The length taken includes the '>', so "<Name>" gives "</Name>". This needs opening
            // tags without attributes; a tag that has some finds no matching end and stops the
            // scan of its block.
            const std::string strClose = "</" + strText.substr(nRecord + 1, nNameEnd - nRecord);
            const size_t nClose = strText.find(strClose, nRecord);
            if (nClose == std::string::npos || nClose > nBlockEnd)
                break;
            const size_t nEnd = nClose + strClose.size();
            // insert reports true for a shape's first record alone. With records of shape bool,
            // number, bool, the first two are copied and the third is dropped. The copy starts at
            // nPos, so the white space before a kept record comes along.
            if (shapes.insert(RecordShape(strText, nRecord, nEnd)).second)
                strOut.append(strText, nPos, nEnd - nPos);
            // Moves on for dropped records too, which drops the white space before them as well.
            nPos = nEnd;
        }
        // The block's closing tag on its own line.
        const size_t nLineStart = strText.find_last_of('\n', nBlockEnd);
        // Starting no earlier than nPos keeps text that was already copied or dropped from being
        // added again when the last record shares the closing tag's line.
        strOut.append(strText, std::max(nPos, nLineStart), nBlockEnd + kBlockEnd.size() - std::max(nPos, nLineStart));
        nPos = nBlockEnd + kBlockEnd.size();
    }
    strOut.append(strText, nPos, std::string::npos);
    return strOut;
}

// The model's file as plain text, each property block cut to one record of each shape.
std::string SmallModelText(CTreeDocument& document, const char* pName)
{
    const fs::path path = g_root / pName;
    std::string strText;
    // The saved file is loaded and written again through PlainText, so the result is plain text
    // whichever form Save wrote. If saving or loading fails, the text is empty.
    if (document.Save(path.string(), false).Report(ZelSysApp::Instance()))
    {
        ZelMasterXMLInterface xml;
        if (xml.LoadFile(path.string().c_str()))
            strText = WithOneRecordOfEachShape(PlainText(xml));
    }
    // Also reached when the save failed; removing a file that isn't there is not an error.
    fs::remove(path);
    return strText;
}

void ModelFileSeeds()
{
    FuzzHost& host = FuzzHost::Get();
    {
        CTreeDocument empty;
        // The host points at the document for as long as it is worked on, and is cleared before
        // the scope ends and the document is destroyed.
        host.m_pDocument = &empty;
        Put("model_file", "empty.vpm", SmallModelText(empty, "empty.vpm.tmp"));
        host.m_pDocument = nullptr;
    }
    // One model per node kind: an input holds a few generators, not all.
    for (const auto& kind : kBranchKinds)
    {
        CTreeDocument single;
        host.m_pDocument = &single;
        BuildModel(single, {kind});
        const std::string strModel = SmallModelText(single, "model.vpm.tmp");
        const std::string strName = std::string("model_") + kind.second;
        Put("model_file", (strName + ".vpm").c_str(), strModel);
        // One gzip copy is enough to start the fuzzer on the compressed form, so the other kinds
        // are written as plain text alone.
        if (kind.first == CTreeModel::kTemplateLeaf)
            Put("model_file", (strName + "_gzip.vpm").c_str(),
                fuzz::GzipBytes(reinterpret_cast<const uint8_t*>(strModel.data()), strModel.size()));
        host.m_pDocument = nullptr;
    }

    CTreeDocument document;
    host.m_pDocument = &document;
    BuildModel(document);
    // Undo snapshots of the same model: a rename, a deletion and a creation.
    CGenerator* pTrunk = document.GetTreeModel().GetGenerators()[1];
    // The record is added before the name changes, so the snapshot holds the state that an undo
    // returns to.
    document.AddToUndo(pTrunk, "rename", false);
    pTrunk->SetName("Renamed");
    document.EndUndoStep();
    // Two records inside one step, a collision object and a link, so the history holds a step with
    // several records besides the single one above.
    document.AddToUndo(document.GetTreeModel().GetCollisionObjects().front(), "move", false);
    document.AddToUndo(document.GetTreeModel().GetLinks().front(), "relink", false);
    document.EndUndoStep();
    int nIndex = 0;
    for (const SUndoRecord& record : document.GetUndoRecords())
    {
        // Records without a compressed snapshot are passed over and take no number in the file
        // names.
        if (!record.m_pCompressed)
            continue;
        ZelMasterXMLInterface xml;
        if (xml.LoadFromBuffer(record.m_pCompressed.get(), record.m_nCompressedSize))
        {
            const std::string strText = WithOneRecordOfEachShape(PlainText(xml));
            // The first byte follows the undo harness: even means the rest is XML text that the
            // harness packs itself, odd means the rest is already packed. Both seeds hold the same
            // cut-down text.
            Put("undo_snapshot", ("text_" + std::to_string(nIndex) + ".xml").c_str(), WithByte(0, strText));
            Put("undo_snapshot", ("packed_" + std::to_string(nIndex) + ".bin").c_str(),
                WithByte(1, fuzz::PackXmlBuffer(reinterpret_cast<const uint8_t*>(strText.data()), strText.size())));
        }
        ++nIndex;
    }
    host.m_pDocument = nullptr;
    host.ClearRecords();
}
// ---- templates and wind data ------------------------------------------------------------------

// Dialogs that answer one path.
class SeedFileDialogs : public FileDialogs
{
public:
    // Unlike the wind harness's dialogs, this one answers the save question with a path, because
    // the export below is what writes the seed.
    std::string GetSaveFileName(const char*, const char*) override { return m_strPath; }
    std::string GetOpenFileName(const char*, const char*) override { return m_strPath; }
    std::string GetOpenFileNameIn(const char*, const char*, const std::string&) override { return m_strPath; }

    std::string m_strPath;
};

void TemplateAndWindSeeds()
{
    FuzzHost& host = FuzzHost::Get();
    CTreeDocument document;
    host.m_pDocument = &document;
    BuildModel(document, {{CTreeModel::kTemplateLeaf, "Leaves"}});

    // The leaf generator alone as a template, as one is added below a
    // branch: every generator a seed holds is built and read again for every
    // input the fuzzer derives from it. The first byte picks the load's form
    // (see the harness).
    for (CGenerator* pGenerator : document.GetTreeModel().GetGenerators())
        pGenerator->SetSelected(std::string(pGenerator->GetName()) == "Leaves");
    // SaveAsTemplate depends on the selection made just above.
    const fs::path path = g_root / "template.vtp.tmp";
    if (document.SaveAsTemplate(path.string()).Report(ZelSysApp::Instance()))
    {
        const std::string strPlain = ReadFile(path);
        // The harness reads bit 0 as a quiet load and bit 1 as leaving the added generators
        // unselected, so 0 to 3 give each combination on the same template.
        for (uint8_t uiForm = 0; uiForm < 4; ++uiForm)
            Put("template_file", ("template_" + std::to_string(uiForm) + ".vtp").c_str(), WithByte(uiForm, strPlain));
        Put("template_file", "template_gzip.vtp",
            WithByte(0, fuzz::GzipBytes(reinterpret_cast<const uint8_t*>(strPlain.data()), strPlain.size())));
    }
    fs::remove(path);

    // The fan's export, as the menu writes it.
    SeedFileDialogs dialogs;
    // The path must be set before the export, which has no path argument and gets it from the
    // installed dialogs.
    dialogs.m_strPath = (g_root / "wind.vqd.tmp").string();
    FileDialogs::Install(&dialogs);
    host.m_pActiveDisplaySystem = &document;
    document.GetTreeModel().GetFan()->ExportWindData();
    host.m_pActiveDisplaySystem = nullptr;
    // The dialogs are a local object, so they are taken out again before the function returns and
    // the pointer would outlive them.
    FileDialogs::Install(nullptr);
    const std::string strWind = ReadFile(dialogs.m_strPath);
    fs::remove(dialogs.m_strPath);
    // An export that wrote nothing reads as an empty string and leaves no seeds. The wind harness
    // takes its whole input as the file, so neither seed gets a leading byte.
    if (!strWind.empty())
    {
        Put("wind_data", "fan.vqd", strWind);
        Put("wind_data", "fan_gzip.vqd",
            fuzz::GzipBytes(reinterpret_cast<const uint8_t*>(strWind.data()), strWind.size()));
    }
    host.m_pDocument = nullptr;
    host.ClearRecords();
}

// ---- the Compiler's files ------------------------------------------------------------------------

void SettingsFileSeeds()
{
    std::error_code ec;
    // With the error code given, a folder that can't be opened makes an empty loop instead of an
    // exception, and the seed made below is still written.
    for (const auto& entry : fs::directory_iterator(VERDAXION_SETTINGS_FIXTURES, ec))
    {
        if (entry.is_regular_file(ec))
            Put("settings_file", entry.path().filename().string().c_str(), ReadFile(entry.path()));
    }
    // Two atlases, one with a tree whose model is not there.
    CSettingsDocument document;
    document.InsertNewAtlas();
    // Nothing here writes missing.vpm, so the tree entry names a model that can't be loaded from
    // there.
    document.InsertNewTree(1, (g_root / "missing.vpm").string());
    const fs::path path = g_root / "settings.vqs.tmp";
    if (document.SaveFile(path.string()))
        Put("settings_file", "two_atlases.vqs", ReadFile(path));
    fs::remove(path);
    FuzzHost::Get().ClearRecords();
}

void CompilerModelFileSeeds()
{
    // A model with embedded geometry, and the model files the Modeler writes.
    Put("compiler_model_file", "branch_ribbon.vpm", ReadFile(VERDAXION_COMPILER_MODEL_FIXTURE));
    std::error_code ec;
    // Copies what ModelFileSeeds has put into the output folder, so it has to run after it; before
    // it, on a new folder, the loop would find nothing.
    for (const auto& entry : fs::directory_iterator(g_root / "model_file", ec))
    {
        if (entry.is_regular_file(ec))
            Put("compiler_model_file", entry.path().filename().string().c_str(), ReadFile(entry.path()));
    }
}

void DescriptorSeeds()
{
    // The same descriptor twice, plain and then gzip. The extra arguments contain a quoted pair of
    // words, so the quotes have to pass through the XML as well.
    for (int nForm = 0; nForm < 2; ++nForm)
    {
        ZelMasterXMLInterface xml;
        xml.New("VerdaxionMeshExporter");
        xml.WriteString("Name", "Engine");
        xml.WriteString("Executable", "engine_tool");
        xml.WriteString("FileFilter", "Engine files (*.eng)");
        xml.WriteString("ExtraArguments", "-a \"two words\"");
        xml.WriteInt("Rank", 5);
        const fs::path path = g_root / "descriptor.vme.tmp";
        if (xml.SaveFile(path.string().c_str(), nForm == 1))
            Put("exporter_descriptor", nForm == 1 ? "gzip.vme" : "plain.vme", ReadFile(path));
        fs::remove(path);
    }
}

// ---- raw tree files ----------------------------------------------------------------------------

void RawTreeSeeds()
{
    // The Compiler's writer on its tests' fixture tree.
    {
        // A block of its own, so that the fixture and what it holds are gone before the small tree
        // is made.
        CRawTreeWriteFixture fixture;
        fixture.BuildFixtureTree();
        if (WriteRawTree(fixture.m_tree, fixture.AtlasFolder(), fixture.m_document))
            Put("raw_tree_xml", "oak.xml", ReadFile(fixture.FilePath()));
    }
    // A small tree of every geometry kind.
    std::vector<VerdaxionExporter::SGeometry> vGeometries;
    // Material 5 is the one the small tree's material list declares, and also the one in the LOD
    // harness's fixed tree, so the blocks name a material that exists in both.
    for (ERawGeometryKind eKind : {RAW_GEOMETRY_BRANCH, RAW_GEOMETRY_FROND, RAW_GEOMETRY_LEAF})
        vGeometries.push_back(MakeRawGeometry(eKind, 5, 4));
    Put("raw_tree_xml", "small.xml",
        RawTreeXml(RawMaterialsXml({5}) + "<Lods Count=\"1\">" + RawLodXml(0, vGeometries) + "</Lods>",
                   "UsedAsGrass=\"false\""));

    // LOD geometry files: blocks of each kind, and one cut short.
    CRawLodFileBuilder builder;
    for (const VerdaxionExporter::SGeometry& geometry : vGeometries)
        builder.Block(geometry);
    const std::vector<unsigned char>& vBytes = builder.Data();
    Put("raw_lod_file", "three_blocks.bin", vBytes);
    // Half the bytes, rounded down, so the file ends before its last block is complete.
    Put("raw_lod_file", "cut.bin", Bytes(vBytes.begin(), vBytes.begin() + static_cast<std::ptrdiff_t>(vBytes.size() / 2)));
    CRawLodFileBuilder leaf;
    leaf.Block(MakeRawGeometry(RAW_GEOMETRY_LEAF, 5, 3));
    Put("raw_lod_file", "leaf.bin", leaf.Data());
}

// ---- scene files ------------------------------------------------------------------------------

// The hand-written fixtures of the scene reader's tests, whole and cut in half.
void SceneFileSeeds()
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(VERDAXION_SCENE_FIXTURES, ec))
    {
        if (!entry.is_regular_file(ec))
            continue;
        const std::string strBytes = ReadFile(entry.path());
        const std::string strName = entry.path().filename().string();
        Put("scene_file", strName.c_str(), strBytes);
        // The cut copy keeps the start of the file and so its format, but ends in the middle of
        // the content: a file of 7 bytes keeps 3.
        Put("scene_file", ("cut_" + strName).c_str(), strBytes.substr(0, strBytes.size() / 2));
    }
}
} // namespace

// Takes the output folder as its one argument. Returns 2 for a wrong call, 0 once seeds were put
// out and 1 if there were none.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    std::error_code ec;
    // The folder must exist before the seed functions run, as several of them save temporary files
    // directly into it before their first Put.
    fs::create_directories(g_root, ec);

    CoreTreeSeeds();
    DdsSeeds();
    TgaSeeds();
    FontSeeds();
    XmlSeeds();
    Base64Seeds();
    TextScannerSeeds();
    TextMeshSeeds();
    ObjMeshSeeds();
    AssetsXmlSeeds();
    NodeSkinSeeds();
    NodePersistenceSeeds();
    // Has to stay ahead of CompilerModelFileSeeds, which reads the model_file folder this fills.
    ModelFileSeeds();
    SceneFileSeeds();
    TemplateAndWindSeeds();
    SettingsFileSeeds();
    CompilerModelFileSeeds();
    DescriptorSeeds();
    RawTreeSeeds();

    std::printf("wrote %d seed files below %s\n", g_nWritten, g_root.string().c_str());
    return g_nWritten > 0 ? 0 : 1;
}
