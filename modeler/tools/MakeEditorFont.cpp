// Renders the generation editor's bitmap font from a TrueType file into the
// system's font format (see zelcommon_source/ZelBitmapFont.h):
//   make_editor_font <font.ttf> <out.fnt>
// The shipped app_data/verdana_large.fnt is made from DejaVu Sans:
//   make_editor_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf app_data/verdana_large.fnt
// Codes 32 to 126 are drawn, each in a cell as wide as its advance and as
// high as the font; the other codes are absent.

#include "ZelBitmapFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// With the gaps, seven rows of cells fit: they start at 2, 36, 70 and so on to 206, and an eighth
// at 240 would need 274 rows of the 256.
const int kTextureWidth = 512;
const int kTextureHeight = 256;
const int kFontHeight = 32;
const int kGap = 2;

// One glyph record. A code that is never drawn keeps these zeros and so is written as not present.
// Rows count from the bottom of the texture, which makes uiTop larger than uiBottom.
struct Cell
{
    uint32_t uiTop = 0;
    uint32_t uiLeft = 0;
    uint32_t uiBottom = 0;
    uint32_t uiRight = 0;
    uint32_t uiPresent = 0;
    // In multiples of the font height: 16 pixels give 0.5.
    float fAdvance = 0.0f;
};

// Appends the low byte first whatever the machine's byte order: 512 becomes 00 02 00 00.
void PutU32(std::vector<unsigned char>& out, uint32_t uiValue)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(uiValue >> (8 * i)));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_editor_font <font.ttf> <out.fnt>\n");
        return 2;
    }
    // Must come before the application object, which picks its platform plugin when constructed.
    // Offscreen lets the tool run without a display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int nId = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    if (nId < 0 || QFontDatabase::applicationFontFamilies(nId).isEmpty())
    {
        std::fprintf(stderr, "cannot read the font %s\n", argv[1]);
        return 1;
    }
    QFont font(QFontDatabase::applicationFontFamilies(nId).front());
    font.setHintingPreference(QFont::PreferNoHinting);
    // The largest pixel size whose ascent and descent fit the cell height.
    int nPixelSize = kFontHeight;
    while (nPixelSize > 4)
    {
        font.setPixelSize(nPixelSize);
        const QFontMetricsF metrics(font);
        // Each part is rounded up by itself because the baseline sits on a whole row: 29.2 and 7.1
        // count as 30 + 8 = 38, too high for 32.
        if (std::ceil(metrics.ascent()) + std::ceil(metrics.descent()) <= kFontHeight)
            break;
        --nPixelSize;
    }
    const QFontMetricsF metrics(font);

    // Drawn upright, stored with the picture's bottom row first (texture row 0).
    QImage image(kTextureWidth, kTextureHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the alpha of the whole picture goes into the
    // file.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    Cell cells[ZelBitmapFont::GLYPH_COUNT];
    int nX = kGap;
    int nY = kGap;
    for (int nCode = 32; nCode < 127; ++nCode)
    {
        const QChar character(static_cast<char16_t>(nCode));
        // Rounded up to whole pixels and at least 1, so no cell has zero width.
        const int nAdvance = std::max(1, static_cast<int>(std::ceil(metrics.horizontalAdvance(character))));
        // A 20 pixel cell still fits at 490 (490 + 20 + 2 = 512) but wraps at 491.
        if (nX + nAdvance + kGap > kTextureWidth)
        {
            nX = kGap;
            nY += kFontHeight + kGap;
        }
        if (nY + kFontHeight + kGap > kTextureHeight)
        {
            std::fprintf(stderr, "the glyphs do not fit the texture\n");
            return 1;
        }
        // drawText takes the baseline, not the top of the cell, hence the added ascent.
        painter.drawText(QPointF(nX, nY + std::ceil(metrics.ascent())), QString(character));
        Cell& cell = cells[nCode];
        cell.uiLeft = static_cast<uint32_t>(nX);
        cell.uiRight = static_cast<uint32_t>(nX + nAdvance);
        // Flips to bottom-up rows: a cell drawn at nY = 2 gets top 254 and bottom 222.
        cell.uiTop = static_cast<uint32_t>(kTextureHeight - nY);
        cell.uiBottom = static_cast<uint32_t>(kTextureHeight - nY - kFontHeight);
        cell.uiPresent = 1;
        cell.fAdvance = static_cast<float>(nAdvance) / static_cast<float>(kFontHeight);
        nX += nAdvance + kGap;
    }
    painter.end();

    std::vector<unsigned char> out;
    PutU32(out, ZelBitmapFont::MAGIC);
    PutU32(out, kTextureWidth);
    PutU32(out, kTextureHeight);
    PutU32(out, kFontHeight);
    // Records carry no code of their own; their position, counted from 0, is the code, so absent
    // ones are written too.
    for (const Cell& cell : cells)
    {
        PutU32(out, cell.uiTop);
        PutU32(out, cell.uiLeft);
        PutU32(out, cell.uiBottom);
        PutU32(out, cell.uiRight);
        PutU32(out, cell.uiPresent);
        uint32_t uiBits = 0;
        std::memcpy(&uiBits, &cell.fAdvance, sizeof(uiBits));
        PutU32(out, uiBits);
    }
    for (int nRow = kTextureHeight - 1; nRow >= 0; --nRow)
    {
        // Only alpha is kept, one byte a pixel, so the pen's colour never reaches the file.
        for (int nColumn = 0; nColumn < kTextureWidth; ++nColumn)
            out.push_back(static_cast<unsigned char>(qAlpha(image.pixel(nColumn, nRow))));
    }

    ZelBitmapFont check;
    // Checked before the output is opened, so a failure here leaves an existing file untouched.
    if (check.Parse(out.data(), out.size()) != ZelBitmapFont::PARSE_OK)
    {
        std::fprintf(stderr, "the written font does not read back\n");
        return 1;
    }
    FILE* pFile = std::fopen(argv[2], "wb");
    if (pFile == nullptr || std::fwrite(out.data(), 1, out.size(), pFile) != out.size())
    {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        if (pFile != nullptr)
            std::fclose(pFile);
        return 1;
    }
    // Closing flushes buffered bytes, so a late write error shows up only here.
    return std::fclose(pFile) == 0 ? 0 : 1;
}
