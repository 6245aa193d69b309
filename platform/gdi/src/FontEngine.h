// Fonts through FreeType and fontconfig: maps a requested face name to an
// installed face, realises it at a pixel size, measures and renders glyphs.
// Glyph outlines are unhinted, so metrics depend only on the font files.
#pragma once

#include "WinGdi.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;

// A glyph as rendered once for a font and a subpixel pen offset: its
// coverage rows (pitch = width) and where they sit relative to the pen.
// Blending reads coverage eight bytes at a time, so kCoverageSlack bytes
// follow the last row.
struct CachedGlyph
{
    static constexpr std::size_t kCoverageSlack = 7;

    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

// One font realised at a size: the face, its synthesised styles and its
// metrics in device pixels.
class RealFont
{
public:
    ~RealFont();
    static std::array<std::int64_t, 128> MakeUnmeasured()
    {
        std::array<std::int64_t, 128> advances{};
        advances.fill(-1);
        return advances;
    }

    TEXTMETRICA m_metrics{};
    std::string m_faceName;  // the installed family used
    double m_emY = 0;        // em size in pixels, vertical
    double m_emX = 0;        // em size in pixels, horizontal
    double m_escapement = 0; // radians, counter-clockwise
    bool m_bSynthBold = false;
    bool m_bSynthItalic = false;
    bool m_bUnderline = false;
    bool m_bStrikeOut = false;
    int m_nUnderlinePos = 0; // pixels below the baseline
    int m_nLineThickness = 1;
    int m_nStrikePos = 0; // pixels above the baseline
    FT_FaceRec_* m_face = nullptr;
    std::map<std::string, FT_FaceRec_*> m_fallbacks;       // file -> face for missing glyphs
    std::unordered_map<char32_t, std::int64_t> m_advances; // 26.6 pixels
    // The advances of ASCII characters, which labels are made of, by
    // character; negative until measured.
    std::array<std::int64_t, 128> m_asciiAdvances = MakeUnmeasured();
    // By character and subpixel pen offset: labels repainted at the same
    // places take their glyphs from here instead of rasterising again.
    std::unordered_map<std::uint64_t, CachedGlyph> m_glyphs;
};

// A rendered glyph's coverage (0..255), placed relative to the pen position.
struct GlyphImage
{
    int left = 0; // pixels right of the pen
    int top = 0;  // pixels above the pen (baseline)
    int width = 0;
    int height = 0;
    int pitch = 0;
    const std::uint8_t* pCoverage = nullptr;
};

class FontEngine
{
public:
    static FontEngine& Get();

    // The font for a logical font at device em height (signed as lfHeight:
    // negative = character height, positive = cell height, 0 = default) and
    // device average width (0 = natural).
    RealFont* Realize(const LOGFONTA& font, int deviceHeight, int deviceWidth);
    // The advance of a character in 26.6 pixels along the baseline.
    std::int64_t GetAdvance(RealFont& font, char32_t ch);
    // Renders a character with the pen at (penX, penY) in 26.6 pixels; draw
    // receives the coverage of the glyph and the pen's pixel (originX,
    // originY). A glyph is rasterised once per font, character and subpixel
    // offset of the pen.
    template <typename DrawFn>
    void Render(RealFont& font, char32_t ch, std::int64_t penX, std::int64_t penY, DrawFn&& draw)
    {
        const CachedGlyph& glyph = GetGlyph(font, ch, int(penX & 63), int(penY & 63));
        if (glyph.coverage.empty())
            return;
        const GlyphImage image{glyph.left,   glyph.top,   glyph.width,
                               glyph.height, glyph.width, glyph.coverage.data()};
        draw(image, int(penX >> 6), int(penY >> 6));
    }
    // How many glyphs were rasterised so far (the rest came from the cache).
    std::uint64_t GetRasterizedCount() const { return m_nRasterized; }
    // Off: every glyph is rasterised each time it is drawn, for comparison.
    void SetGlyphCacheEnabled(bool bEnabled) { m_bCacheGlyphs = bEnabled; }
    // The family an installed face of this request would use.
    std::string MapFaceName(const LOGFONTA& font);

private:
    FontEngine();
    // Keeps the font as the last one realised.
    RealFont* Remember(const LOGFONTA& font, int deviceHeight, int deviceWidth, RealFont* real);
    FT_FaceRec_* FaceForChar(RealFont& font, char32_t ch, std::uint32_t& glyphIndex);
    FT_FaceRec_* OpenFace(const std::string& file, int index);
    bool SetSize(RealFont& font, FT_FaceRec_* face);
    CachedGlyph Rasterize(RealFont& font, char32_t ch, int subX, int subY);
    const CachedGlyph& GetGlyph(RealFont& font, char32_t ch, int subX, int subY);

    void* m_library = nullptr;
    std::map<std::string, std::unique_ptr<RealFont>> m_fonts;
    // The last font realised, which drawing asks for again and again.
    LOGFONTA m_lastFont{};
    int m_nLastHeight = 0;
    int m_nLastWidth = 0;
    RealFont* m_pLastFont = nullptr;
    std::unordered_map<char32_t, std::string> m_fallbackFiles;
    std::uint64_t m_nRasterized = 0;
    bool m_bCacheGlyphs = true;
    CachedGlyph m_uncached; // the last glyph drawn with the cache off
};

// Bytes in the process ANSI code page to characters.
std::u32string DecodeAnsi(const char* text, int length);
