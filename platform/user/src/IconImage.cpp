/*
 * Converts between icon or cursor file bytes and IconImage, a row-major colour array with one
 * transparency flag per pixel, and draws such images. DecodeIconFile reads the first directory
 * entry's colour DIB and 1-bit mask; MakeSystemIcon paints a 32-pixel picture for a system id;
 * GetIconImage picks between them for an HICON. EncodeIconFile writes a one-entry file with a
 * 32-bit colour DIB and a mask in the bottom-up row order DecodeIconFile reads back. DrawIconImage
 * rebuilds an AND mask and an XOR image from the flags and stretches both onto a DC.
 */
#include "IconImage.h"

#include "PackedDib.h"
#include "WinCursor.h"
#include "WinDrawing.h"

#include <cstddef>
#include <cstring>

namespace
{
constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr int kMaxIconSide = 512;
constexpr COLORREF kKeyColor = RGB(255, 0, 255);

// Copies through memcpy so that fields can be read at any byte offset in the file, aligned or not.
template <typename T> T ReadAt(const BYTE* p)
{
    T value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

// Appends the raw bytes of value in the machine's byte order, growing the vector by sizeof(T).
template <typename T> void Append(std::vector<BYTE>& bytes, T value)
{
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof(value));
    std::memcpy(bytes.data() + at, &value, sizeof(value));
}

// Draws a system icon's shape on a key-coloured square.
void DrawSystemShape(HDC hdc, WORD nSystemId)
{
    struct Look
    {
        COLORREF fill;
        COLORREF outline;
        COLORREF glyphColor;
        const char* glyph;
    };
    // Ids 32513 to 32516 each get their own colours and glyph; every other id gets a white window
    // shape with a navy title bar and no glyph.
    const Look look =
        nSystemId == 32513   ? Look{RGB(220, 30, 30), RGB(128, 0, 0), RGB(255, 255, 255), "X"}
        : nSystemId == 32514 ? Look{RGB(40, 90, 200), RGB(0, 0, 128), RGB(255, 255, 255), "?"}
        : nSystemId == 32515 ? Look{RGB(250, 210, 0), RGB(0, 0, 0), RGB(0, 0, 0), "!"}
        : nSystemId == 32516 ? Look{RGB(255, 255, 255), RGB(0, 0, 160), RGB(0, 0, 160), "i"}
                             : Look{RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 128), ""};
    // The brush and pen are selected now, and the old objects are put back at 69 and 70 before
    // deletion, so nothing is deleted while still selected into the DC.
    HBRUSH hFill = CreateSolidBrush(look.fill);
    HPEN hOutline = CreatePen(PS_SOLID, 2, look.outline);
    HGDIOBJ hOldBrush = SelectObject(hdc, hFill);
    HGDIOBJ hOldPen = SelectObject(hdc, hOutline);
    // The coordinates assume the 32 by 32 canvas made by MakeSystemIcon.
    if (nSystemId == 32515)
    {
        const POINT triangle[] = {{16, 2}, {30, 29}, {2, 29}};
        Polygon(hdc, triangle, 3);
    }
    else if (nSystemId >= 32513 && nSystemId <= 32516)
    {
        Ellipse(hdc, 2, 2, 30, 30);
    }
    else
    {
        Rectangle(hdc, 3, 5, 29, 27);
        const RECT title{4, 6, 28, 11};
        HBRUSH hTitle = CreateSolidBrush(look.glyphColor);
        FillRect(hdc, &title, hTitle);
        DeleteObject(hTitle);
    }
    SelectObject(hdc, hOldPen);
    SelectObject(hdc, hOldBrush);
    DeleteObject(hOutline);
    DeleteObject(hFill);
    // The default look has an empty glyph, so no font is made for it.
    if (look.glyph[0] == '\0')
        return;
    // The negative height asks for a character height of 20 logical units, not a cell height.
    HFONT hFont = CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ hOldFont = SelectObject(hdc, hFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, look.glyphColor);
    // For the triangle the text box starts 6 pixels lower, centring the glyph in the triangle's
    // wider lower part.
    RECT rect{2, nSystemId == 32515 ? 8 : 2, 30, 30};
    DrawTextA(hdc, look.glyph, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(hdc, hOldFont);
    DeleteObject(hFont);
}
} // namespace

bool DecodeIconFile(std::span<const BYTE> bytes, IconImage& image)
{
    // Needs the 6-byte directory and one 16-byte entry, a zero first word and a non-zero image
    // count; the type word is not checked, so icons and cursors both pass.
    if (bytes.size() < kDirectoryBytes + kEntryBytes || ReadAt<WORD>(bytes.data()) != 0 ||
        ReadAt<WORD>(bytes.data() + 4) == 0)
        return false;
    const BYTE* entry = bytes.data() + kDirectoryBytes;
    const DWORD nOffset = ReadAt<DWORD>(entry + 12);
    // The offset must leave room for a full BITMAPINFOHEADER, which also makes the two-byte check
    // below stay inside the buffer.
    if (nOffset >= bytes.size() || bytes.size() - nOffset < sizeof(BITMAPINFOHEADER))
        return false;
    const BYTE* data = bytes.data() + nOffset;
    const std::size_t nAvailable = bytes.size() - nOffset;
    // Data that starts with these two bytes is refused rather than read as a BITMAPINFOHEADER.
    if (data[0] == 0x89 && data[1] == 'P')
        return false;
    const auto header = ReadAt<BITMAPINFOHEADER>(data);
    const int nWidth = header.biWidth;
    // The stated height covers the colour rows plus the mask rows, so the image is half of it.
    const int nHeight = header.biHeight / 2;
    const int nBits = header.biBitCount;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || nWidth <= 0 || nHeight <= 0 ||
        nWidth > kMaxIconSide || nHeight > kMaxIconSide ||
        (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 16 && nBits != 24 && nBits != 32))
        return false;
    // Palettes exist only up to 8 bits; a zero biClrUsed means the full 2^bits entries.
    const std::size_t nColors =
        nBits <= 8 ? (header.biClrUsed != 0 ? header.biClrUsed : std::size_t(1) << nBits) : 0;
    // Rows are padded to 4 bytes. Example: 32 pixels at 4 bits gives (128+31)/32 = 4 dwords, 16
    // bytes; the 1-bit mask row is ((32+31)/32)*4 = 4 bytes.
    const std::size_t nStride = ((std::size_t(nWidth) * nBits + 31) / 32) * 4;
    const std::size_t nMaskStride = ((std::size_t(nWidth) + 31) / 32) * 4;
    const std::size_t nTable = header.biSize;
    const std::size_t nColorBits = nTable + nColors * 4;
    // Offset of the mask from data. Example: 32x32 at 32 bits, biSize 40: 40 + 0 + 128*32 = 4136,
    // and with 4*32 mask bytes the entry needs 4264 available.
    const std::size_t nMaskBits = nColorBits + nStride * nHeight;
    if (nColors > 256 || nMaskBits + nMaskStride * nHeight > nAvailable)
        return false;
    // The colours are a DIB of half the stated height; the mask follows it.
    std::vector<BYTE> dib(data, data + nMaskBits);
    // Patches the copy's biHeight to the colour height so ParsePackedDib and DecodePackedDib see
    // only the colour rows.
    const LONG nColorHeight = nHeight;
    std::memcpy(dib.data() + offsetof(BITMAPINFOHEADER, biHeight), &nColorHeight,
                sizeof(nColorHeight));
    PackedDibLayout layout;
    if (!ParsePackedDib(dib.data(), dib.size(), layout))
        return false;
    image.nWidth = nWidth;
    image.nHeight = nHeight;
    image.colors.assign(std::size_t(nWidth) * nHeight, 0);
    if (!DecodePackedDib(dib.data(), layout, image.colors.data()))
        return false;
    image.transparent.assign(image.colors.size(), false);
    bool bAlpha = false;
    std::vector<BYTE> alpha(image.colors.size(), 0);
    for (int y = 0; y < nHeight; ++y)
    {
        // Rows are stored bottom-up, so row y from the top is stored row nHeight-1-y; with 32
        // rows, y = 0 reads stored row 31.
        const std::size_t nStored = std::size_t(nHeight - 1 - y);
        const BYTE* row = dib.data() + layout.nBitsOffset + nStored * nStride;
        const BYTE* mask = data + nMaskBits + nStored * nMaskStride;
        for (int x = 0; x < nWidth; ++x)
        {
            const std::size_t i = std::size_t(y) * nWidth + x;
            // In a 32-bit row the fourth byte of each pixel is its alpha.
            alpha[i] = nBits == 32 ? row[x * 4 + 3] : 0;
            // The mask is 1 bit per pixel, most significant bit first; x = 10 reads byte 1 at
            // shift 5, and a set bit means transparent.
            image.transparent[i] = ((mask[x / 8] >> (7 - x % 8)) & 1) != 0;
            bAlpha = bAlpha || alpha[i] != 0;
        }
    }
    // A 32-bit image with an alpha channel says itself what shows.
    for (std::size_t i = 0; bAlpha && i < alpha.size(); ++i)
        image.transparent[i] = alpha[i] < 128;
    return true;
}

bool MakeSystemIcon(WORD nSystemId, IconImage& image)
{
    constexpr int kSide = 32;
    PixelCanvas canvas(kSide, kSide);
    if (!canvas.IsValid())
        return false;
    // Everything the shape does not cover keeps the key colour and becomes transparent below.
    canvas.Fill(kKeyColor);
    DrawSystemShape(canvas.GetDC(), nSystemId);
    const std::uint32_t* pixels = canvas.Pixels();
    image.nWidth = kSide;
    image.nHeight = kSide;
    image.colors.assign(pixels, pixels + kSide * kSide);
    image.transparent.assign(image.colors.size(), false);
    // Magenta has equal red and blue, so the key is the same value whether the canvas stores
    // pixels as RGB or BGR.
    const std::uint32_t key = 0x00FF00FF;
    for (std::size_t i = 0; i < image.colors.size(); ++i)
    {
        // Clears the top byte so only the three colour bytes are compared with the key.
        image.colors[i] &= 0x00FFFFFF;
        image.transparent[i] = image.colors[i] == key;
    }
    return true;
}

std::vector<BYTE> EncodeIconFile(const IconImage& image, bool bCursor, POINT hotSpot)
{
    const std::size_t nStride = std::size_t(image.nWidth) * 4;
    const std::size_t nMaskStride = ((std::size_t(image.nWidth) + 31) / 32) * 4;
    // One 40-byte header plus 32-bit colour rows and padded mask rows; for 32x32 that is 40 + (128
    // + 4) * 32 = 4264 bytes.
    const std::size_t nImageBytes =
        sizeof(BITMAPINFOHEADER) + (nStride + nMaskStride) * std::size_t(image.nHeight);
    std::vector<BYTE> bytes;
    Append<WORD>(bytes, 0);
    // Type 2 marks a cursor file, 1 an icon file, and the entry count is 1.
    Append<WORD>(bytes, bCursor ? 2 : 1);
    Append<WORD>(bytes, 1);
    // Sides of 256 or more are written as 0, the directory's value for 256.
    bytes.push_back(static_cast<BYTE>(image.nWidth >= 256 ? 0 : image.nWidth));
    bytes.push_back(static_cast<BYTE>(image.nHeight >= 256 ? 0 : image.nHeight));
    bytes.push_back(0);
    bytes.push_back(0);
    // Cursors store the hot spot here; icons store 1 plane and 32 bits per pixel.
    Append<WORD>(bytes, bCursor ? static_cast<WORD>(hotSpot.x) : 1);
    Append<WORD>(bytes, bCursor ? static_cast<WORD>(hotSpot.y) : 32);
    Append<DWORD>(bytes, static_cast<DWORD>(nImageBytes));
    // The image data starts right after the directory and its single entry, at byte 22.
    Append<DWORD>(bytes, static_cast<DWORD>(kDirectoryBytes + kEntryBytes));
    // The colours as a 32-bit DIB, its header stating the mask's rows too.
    PackedDibFormat format;
    format.nWidth = image.nWidth;
    format.nHeight = image.nHeight;
    format.nBitCount = 32;
    const std::size_t nStart = bytes.size();
    bytes.resize(nStart + std::size_t(GetPackedDibSize(format)));
    WritePackedDib(format, bytes.data() + nStart,
                   [&image](int y, std::uint8_t* row)
                   {
                       for (int x = 0; x < image.nWidth; ++x, row += 4)
                       {
                           const std::size_t i = std::size_t(y) * image.nWidth + x;
                           // Transparent pixels get zero alpha and opaque ones full alpha, so
                           // DecodeIconFile's alpha test gives back the same flags.
                           const std::uint32_t color =
                               image.transparent[i] ? 0 : (image.colors[i] | 0xFF000000u);
                           std::memcpy(row, &color, sizeof(color));
                       }
                   });
    // Doubled after writing, so the header covers the colour rows and the mask rows that follow
    // them.
    const LONG nStatedHeight = image.nHeight * 2;
    std::memcpy(bytes.data() + nStart + offsetof(BITMAPINFOHEADER, biHeight), &nStatedHeight,
                sizeof(nStatedHeight));
    // Mask rows go bottom row first, the order DecodeIconFile reads them in.
    for (int y = image.nHeight - 1; y >= 0; --y)
    {
        std::vector<BYTE> row(nMaskStride, 0);
        for (int x = 0; x < image.nWidth; ++x)
        {
            if (image.transparent[std::size_t(y) * image.nWidth + x])
                row[std::size_t(x) / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    return bytes;
}

bool GetIconImage(HICON hIcon, IconImage& image)
{
    CursorImageInfo info{};
    if (!GetCursorImageInfo(hIcon, &info))
        return false;
    // Bytes from a file take precedence; otherwise only a non-zero system id gives an image.
    if (info.pFileBytes != nullptr)
        return DecodeIconFile(std::span<const BYTE>(info.pFileBytes, info.cbFileBytes), image);
    return info.nSystemId != 0 && MakeSystemIcon(info.nSystemId, image);
}

bool DrawIconImage(HDC hdc, const IconImage& image, int x, int y, int cx, int cy, UINT diFlags)
{
    PixelCanvas colors(image.nWidth, image.nHeight);
    PixelCanvas mask(image.nWidth, image.nHeight);
    if (!colors.IsValid() || !mask.IsValid())
        return false;
    // Where a pixel is transparent the AND mask is white and the colour black, so AND keeps the
    // DC's pixel and XOR with black leaves it; opaque pixels are blackened by the mask and then
    // take the colour by XOR.
    for (std::size_t i = 0; i < image.colors.size(); ++i)
    {
        // An AND mask of white keeps the DC's pixel; an XOR image of black
        // leaves it as it is.
        colors.Pixels()[i] = image.transparent[i] ? 0 : image.colors[i];
        mask.Pixels()[i] = image.transparent[i] ? 0x00FFFFFF : 0;
    }
    // Pixels are dropped or repeated rather than blended, so mask pixels stay pure black or white
    // when stretched.
    SetStretchBltMode(hdc, COLORONCOLOR);
    if (diFlags & DI_MASK)
        StretchBlt(hdc, x, y, cx, cy, mask.GetDC(), 0, 0, image.nWidth, image.nHeight, SRCAND);
    if (diFlags & DI_IMAGE)
        StretchBlt(hdc, x, y, cx, cy, colors.GetDC(), 0, 0, image.nWidth, image.nHeight,
                   (diFlags & DI_MASK) ? SRCINVERT : SRCCOPY);
    return true;
}
