#include "PngFile.h"

#include "DibFormat.h"
#include "PackedDib.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

namespace
{
// Larger pictures are refused before any memory is taken for them.
constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 28;
// The pictures go to programs on the same desktop at once, so speed counts
// for more than size: zlib's fastest level with the cheap Up filter writes
// a 2048 x 2048 picture about ten times as fast as the default settings,
// the file at most about twice as large.
constexpr int kCompressionLevel = 1;

// Appends what libpng writes to the file; lack of memory is an error of
// the write.
void AppendToFile(png_structp png, png_bytep pData, png_size_t nCount)
{
    auto* pFile = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bool bFull = false;
    try
    {
        pFile->insert(pFile->end(), pData, pData + nCount);
    }
    catch (const std::bad_alloc&)
    {
        bFull = true;
    }
    if (bFull)
        png_error(png, "no memory for the PNG file");
}

void FlushNothing(png_structp) {}

// Writes the DIB's rows as 8-bit RGB through pRow, one row decoded at a
// time; false when libpng failed. libpng leaves an error by a jump to here,
// so this frame holds nothing that needs destroying.
bool WriteRgbRows(png_structp png, png_infop info, const DibLayout& layout, DibReader& reader,
                  std::uint8_t* pRow)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.nWidth),
                 static_cast<png_uint_32>(layout.nHeight), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_set_compression_level(png, kCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    const auto nWidth = static_cast<std::size_t>(layout.nWidth);
    for (int y = 0; y < layout.nHeight; ++y)
    {
        const std::uint32_t* pPixels = reader.GetRow(y);
        for (std::size_t x = 0; x < nWidth; ++x)
        {
            pRow[3 * x] = static_cast<std::uint8_t>(pPixels[x] >> 16);
            pRow[3 * x + 1] = static_cast<std::uint8_t>(pPixels[x] >> 8);
            pRow[3 * x + 2] = static_cast<std::uint8_t>(pPixels[x]);
        }
        png_write_row(png, pRow);
    }
    png_write_end(png, info);
    return true;
}
} // namespace

std::vector<std::uint8_t> PngFileOfPackedDib(std::span<const std::uint8_t> dib)
{
    PackedDibLayout packed;
    DibLayout layout;
    if (!ParsePackedDib(dib.data(), dib.size(), packed) ||
        std::uint64_t(packed.nWidth) * std::uint64_t(packed.nHeight) > kMaxPixels ||
        !ParseDibLayout(reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, layout))
        return {};
    DibReader reader(layout, dib.data() + packed.nBitsOffset);
    std::vector<std::uint8_t> row(std::size_t(layout.nWidth) * 3);
    std::vector<std::uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool bWritten = false;
    if (info != nullptr)
    {
        png_set_write_fn(png, &file, AppendToFile, FlushNothing);
        bWritten = WriteRgbRows(png, info, layout, reader, row.data());
    }
    png_destroy_write_struct(&png, &info);
    if (!bWritten)
        return {};
    return file;
}

std::vector<std::uint8_t> PackedDibOfPngFile(std::span<const std::uint8_t> png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png.empty() || !png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return {};
    PackedDibFormat format;
    format.nWidth = static_cast<int>(image.width);
    format.nHeight = static_cast<int>(image.height);
    format.nBitCount = 24;
    const std::uint64_t nDibSize = GetPackedDibSize(format);
    if (std::uint64_t(image.width) * image.height > kMaxPixels || nDibSize == 0)
    {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> dib(nDibSize);
    WritePackedDib(format, dib.data(), {});
    PackedDibLayout layout;
    ParsePackedDib(dib.data(), dib.size(), layout);
    // The DIB's rows run bottom-up in BGR order, each padded to four bytes:
    // libpng writes them so when the stride is negative.
    image.format = PNG_FORMAT_BGR;
    const png_color white{255, 255, 255};
    const auto nStride = static_cast<png_int_32>(layout.nStride);
    if (!png_image_finish_read(&image, &white, dib.data() + layout.nBitsOffset, -nStride, nullptr))
    {
        png_image_free(&image);
        return {};
    }
    return dib;
}

bool ReadPngPixels(std::span<const std::uint8_t> png, int& nWidth, int& nHeight,
                   std::vector<std::uint32_t>& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png.empty() || !png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return false;
    if (std::uint64_t(image.width) * image.height > kMaxPixels)
    {
        png_image_free(&image);
        return false;
    }
    // BGRA bytes are 0xAARRGGBB words on this little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    pixels.assign(std::size_t(image.width) * image.height, 0);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    {
        png_image_free(&image);
        return false;
    }
    nWidth = static_cast<int>(image.width);
    nHeight = static_cast<int>(image.height);
    return true;
}
