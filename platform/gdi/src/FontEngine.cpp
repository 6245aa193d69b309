/*
 * Turns a logical font request into a sized FreeType face, then measures and renders its glyphs.
 * Realize sorts the requested face name into sans, serif, mono or CJK and asks fontconfig for an
 * installed file of that kind. It opens the file through a process-wide face table and derives
 * Windows-style text metrics from the face and its OS/2 table. Each result is kept under the
 * request bytes and device size, and the latest request is also remembered on its own. GetAdvance
 * and GetGlyph pick a face through FaceForChar, which can fall back to another installed face for
 * non-ASCII characters, and they set size and transform before each load because one FreeType face
 * may serve several realised fonts.
 */
#include "FontEngine.h"

#include "GdiGlyphCache.h"
#include "WinCodePage.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;
// Per font: a few alphabets at every subpixel offset the labels use.
constexpr std::size_t kMaxCachedGlyphs = 4096;

// Lowercases byte by byte through unsigned char, so bytes above 0x7F never reach tolower as
// negative values. It works on the raw name bytes, not on decoded characters.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// ResolveFace indexes its table of family choices by this enum's value, so the order here must
// match the rows of that table.
enum class enFamily
{
    Sans,
    Serif,
    Mono,
    Cjk,
};

// The lowercased face name must equal a list entry exactly, so a longer name such as "arial
// narrow" falls through to sans. The serif list is checked first, then mono, then CJK.
enFamily Classify(const LOGFONTA& font)
{
    const std::string name = Lower(font.lfFaceName);
    static const char* const serif[] = {"times", "times new roman", "georgia", "roman"};
    static const char* const mono[] = {"courier new", "courier",        "fixedsys",
                                       "terminal",    "lucida console", "consolas"};
    static const char* const cjk[] = {"\xe5\xae\x8b\xe4\xbd\x93",
                                      "simsun",
                                      "nsimsun",
                                      "simhei",
                                      "ms song",
                                      "mingliu",
                                      "ms gothic",
                                      "gulim"};
    for (const char* n : serif)
        if (name == n)
            return enFamily::Serif;
    for (const char* n : mono)
        if (name == n)
            return enFamily::Mono;
    for (const char* n : cjk)
        if (name == n)
            return enFamily::Cjk;
    // Only an empty name consults lfPitchAndFamily. The high nibble is the family and the low
    // nibble the pitch, so FF_MODERN with variable pitch, or FF_DONTCARE with FIXED_PITCH, both
    // give Mono.
    if (name.empty())
    {
        const int family = font.lfPitchAndFamily & 0xF0;
        if (family == FF_ROMAN)
            return enFamily::Serif;
        if (family == FF_MODERN || (font.lfPitchAndFamily & 0x0F) == FIXED_PITCH)
            return enFamily::Mono;
    }
    // "Arial", "MS Sans Serif", "MS Shell Dlg", "System", "Marlett" and every
    // other name take the sans-serif face.
    return enFamily::Sans;
}

// A fontconfig match: the file path, the face index inside it (a collection file holds several
// faces), the family fontconfig reports, and whether the matched face is itself bold or italic.
// Realize uses those two flags to decide whether to synthesise styles.
struct FaceFile
{
    std::string file;
    int index = 0;
    std::string family;
    bool bold = false;
    bool italic = false;
};

// Asks fontconfig for a family; empty when the match is another family.
bool MatchFamily(const char* family, bool bold, bool italic, FaceFile& out,
                 const char* lang = nullptr)
{
    // Only scalable faces are requested, because glyphs are later sized freely with
    // FT_Set_Char_Size. Config and default substitution run before matching, so aliases and
    // default properties take part in the choice.
    FcPattern* pattern = FcPatternCreate();
    if (family != nullptr)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (lang != nullptr)
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return false;
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
              FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch;
    if (ok)
    {
        // If the match lacks an index, weight or slant, the defaults 0, regular and roman stand.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        out.file = reinterpret_cast<const char*>(file);
        out.index = index;
        out.family = reinterpret_cast<const char*>(matchedFamily);
        // Weights from demibold up count as bold, so Realize does not embolden such a face again.
        // Any slant other than roman, italic or oblique, counts as italic.
        out.bold = weight >= FC_WEIGHT_DEMIBOLD;
        out.italic = slant != FC_SLANT_ROMAN;
        // fontconfig returns its closest font even for a family it does not have, so the reported
        // family is compared case-insensitively with the one asked for. On a mismatch the call
        // reports false, and ResolveFace moves on to its next choice.
        if (family != nullptr && Lower(out.family) != Lower(family))
            ok = false;
    }
    FcPatternDestroy(match);
    return ok;
}

// The installed face fontconfig prefers for a character; empty when no
// face has it.
std::string FileWithChar(char32_t ch, const char* lang, std::string* family)
{
    // The match is checked again for the character itself, because fontconfig can return its best
    // font even when that font lacks the character. A path is returned only when the matched
    // charset holds ch. The family is written only then, and only when the pointer is non-null.
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* set = FcCharSetCreate();
    FcCharSetAddChar(set, ch);
    FcPatternAddCharSet(pattern, FC_CHARSET, set);
    if (lang != nullptr)
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result))
    {
        FcCharSet* matchSet = nullptr;
        FcChar8* path = nullptr;
        FcChar8* name = nullptr;
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &matchSet) == FcResultMatch &&
            FcCharSetHasChar(matchSet, ch) &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        {
            file = reinterpret_cast<const char*>(path);
            if (family != nullptr &&
                FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
                *family = reinterpret_cast<const char*>(name);
        }
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(set);
    FcPatternDestroy(pattern);
    return file;
}

FaceFile ResolveFace(const LOGFONTA& font)
{
    // A request counts as bold from FW_SEMIBOLD up, which lines up with the demibold threshold
    // MatchFamily applies to the matched face.
    const bool bold = font.lfWeight >= FW_SEMIBOLD;
    const bool italic = font.lfItalic != 0;
    FaceFile face;
    const enFamily family = Classify(font);
    if (family == enFamily::Cjk)
    {
        // Any installed face with Chinese characters (Noto Sans CJK,
        // WenQuanYi, ...); without one the sans-serif face stands in and
        // characters come from fallback faces one by one.
        face.file = FileWithChar(0x4E2D, "zh-cn", &face.family);
        if (!face.file.empty())
            return face;
    }
    // The rows follow enFamily's order: Sans, Serif, Mono, Cjk. The Cjk row repeats Sans and is
    // used when no face with Chinese characters exists. Both names in a row are tried in turn.
    static const char* const choices[][2] = {
        {"Liberation Sans", "DejaVu Sans"},
        {"Liberation Serif", "DejaVu Serif"},
        {"Liberation Mono", "DejaVu Sans Mono"},
        {"Liberation Sans", "DejaVu Sans"},
    };
    for (const char* name : choices[int(family)])
        if (MatchFamily(name, bold, italic, face))
            return face;
    // If neither name of the row is installed, fontconfig's default match for the weight and slant
    // is taken, with no family check.
    MatchFamily(nullptr, bold, italic, face);
    return face;
}

long Round26(double v)
{
    return std::lround(v * 64.0);
}
} // namespace

RealFont::~RealFont()
{
    // Faces live as long as the engine; nothing to release per font.
}

// A function-local static, so the engine, its fontconfig and FreeType setup, and every realised
// font are created on first use and live until exit.
FontEngine& FontEngine::Get()
{
    static FontEngine engine;
    return engine;
}

FontEngine::FontEngine()
{
    FcInit();
    // Releases fontconfig's configuration at exit, so leak checkers see a
    // clean process.
    std::atexit(FcFini);
    // If FreeType fails to start, m_library stays null. OpenFace then returns null for every file,
    // and Realize returns nullptr.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0)
        m_library = library;
}

// Faces are cached by (file, index) for the whole process and shared by all realised fonts. A
// failed open is stored as null, so a bad file is tried only once. Nothing here closes a face, so
// the raw pointers that RealFont holds stay usable.
FT_FaceRec_* FontEngine::OpenFace(const std::string& file, int index)
{
    static std::map<std::pair<std::string, int>, FT_Face> faces;
    auto key = std::make_pair(file, index);
    auto it = faces.find(key);
    if (it != faces.end())
        return it->second;
    FT_Face face = nullptr;
    if (m_library == nullptr ||
        FT_New_Face(static_cast<FT_Library>(m_library), file.c_str(), index, &face) != 0)
        face = nullptr;
    faces[key] = face;
    return face;
}

// Runs the same resolution as Realize but never opens or sizes the face.
std::string FontEngine::MapFaceName(const LOGFONTA& font)
{
    return ResolveFace(font).family;
}

// The size is set at 72 dpi, where points equal pixels, so the em sizes in pixels go in directly
// as 26.6 values.
bool FontEngine::SetSize(RealFont& font, FT_FaceRec_* face)
{
    if (face == nullptr)
        return false;
    if (FT_Set_Char_Size(face, Round26(font.m_emX), Round26(font.m_emY), 72, 72) != 0)
        return false;
    FT_Matrix matrix{0x10000, 0, 0, 0x10000};
    // A 16.16 rotation matrix. For escapement 900 (pi/2), c=0 and s=1 give {0, -65536, 65536, 0},
    // which turns the x axis to point up. With no escapement the identity is set, clearing a
    // rotation that another font left on the shared face.
    if (font.m_escapement != 0)
    {
        const double c = std::cos(font.m_escapement);
        const double s = std::sin(font.m_escapement);
        matrix = FT_Matrix{FT_Fixed(std::lround(c * 65536)), FT_Fixed(std::lround(-s * 65536)),
                           FT_Fixed(std::lround(s * 65536)), FT_Fixed(std::lround(c * 65536))};
    }
    FT_Set_Transform(face, &matrix, nullptr);
    return true;
}

// The last request is compared byte for byte first, so repeated draws with one font skip building
// a key. Otherwise the key is the raw LOGFONTA bytes followed by both device sizes. Any differing
// byte, including bytes after the face name's terminator, gives a separate RealFont.
RealFont* FontEngine::Realize(const LOGFONTA& font, int deviceHeight, int deviceWidth)
{
    if (m_pLastFont != nullptr && deviceHeight == m_nLastHeight && deviceWidth == m_nLastWidth &&
        std::memcmp(&font, &m_lastFont, sizeof(LOGFONTA)) == 0)
        return m_pLastFont;
    std::string key(reinterpret_cast<const char*>(&font), sizeof(LOGFONTA));
    key.append(reinterpret_cast<const char*>(&deviceHeight), sizeof(int));
    key.append(reinterpret_cast<const char*>(&deviceWidth), sizeof(int));
    auto it = m_fonts.find(key);
    if (it != m_fonts.end())
        return Remember(font, deviceHeight, deviceWidth, it->second.get());

    const FaceFile file = ResolveFace(font);
    FT_Face face = OpenFace(file.file, file.index);
    // A face without units per em cannot be scaled. A request that yields no usable face returns
    // nullptr and is not stored in m_fonts, so the next call resolves it again.
    if (face == nullptr || face->units_per_EM == 0)
        return nullptr;
    auto real = std::make_unique<RealFont>();
    real->m_face = face;
    real->m_faceName = file.family;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const double units = face->units_per_EM;
    // Ascent and descent come from the OS/2 usWin values, or else from the face's ascender and
    // negated descender. If these sum to nothing, 0.9 and 0.2 em are assumed.
    double ascent = os2 ? os2->usWinAscent : face->ascender;
    double descent = os2 ? os2->usWinDescent : -face->descender;
    if (ascent + descent <= 0)
    {
        ascent = units * 0.9;
        descent = units * 0.2;
    }
    // Positive heights are cell heights (ascent plus descent) and are scaled down to an em;
    // negative heights are the em itself. For example, with 2048 units, ascent 1854 and descent
    // 434 (sum 2288), height 16 gives emY = 16*2048/2288 ≈ 14.32 px, while height -16 gives 16.
    int height = deviceHeight == 0 ? 16 : deviceHeight;
    const double emY = height < 0 ? -height : height * units / (ascent + descent);
    const double scale = emY / units;
    // emX is chosen so that xAvgCharWidth, or half an em when it is missing, scales to
    // deviceWidth. For example, an average of 904 units out of 2048 with width 8 gives emX =
    // 8*2048/904 ≈ 18.1 px. A zero or negative width keeps the em square.
    const double avgUnits = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : units / 2;
    real->m_emY = emY;
    real->m_emX = deviceWidth > 0 ? deviceWidth * units / avgUnits : emY;
    const double scaleX = real->m_emX / units;
    // lfEscapement is in tenths of degrees, so 900 becomes pi/2.
    real->m_escapement = font.lfEscapement * kPi / 1800.0;
    // Styles are synthesised only when requested and the matched face lacks them.
    real->m_bSynthBold = font.lfWeight >= FW_SEMIBOLD && !file.bold;
    real->m_bSynthItalic = font.lfItalic != 0 && !file.italic;
    real->m_bUnderline = font.lfUnderline != 0;
    real->m_bStrikeOut = font.lfStrikeOut != 0;

    TEXTMETRICA& tm = real->m_metrics;
    // Ascent and descent are rounded separately and then summed. Internal leading is the part of
    // that cell above the em, clamped at zero.
    tm.tmAscent = LONG(std::lround(ascent * scale));
    tm.tmDescent = LONG(std::lround(descent * scale));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - LONG(std::lround(emY)));
    // External leading is the line gap that FreeType's height leaves beyond ascender minus
    // descender, in font units, scaled and clamped at zero.
    const double lineGap = face->height - (face->ascender - face->descender);
    tm.tmExternalLeading = std::max<LONG>(0, LONG(std::lround(lineGap * scale)));
    tm.tmAveCharWidth = std::max<LONG>(1, LONG(std::lround(avgUnits * scaleX)));
    // The maximum width comes from the face's bounding box, so it covers every glyph in the face,
    // not only the reported character range.
    tm.tmMaxCharWidth = LONG(std::lround((face->bbox.xMax - face->bbox.xMin) * scaleX));
    tm.tmWeight = font.lfWeight == 0 ? FW_NORMAL : font.lfWeight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    // The range, default and break characters are fixed values; none of them is read from the
    // face.
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = ' ';
    tm.tmItalic = font.lfItalic ? 1 : 0;
    tm.tmUnderlined = font.lfUnderline ? 1 : 0;
    tm.tmStruckOut = font.lfStrikeOut ? 1 : 0;
    // Bit 0 set means variable pitch, as the Windows structure has it.
    const bool fixed = FT_IS_FIXED_WIDTH(face);
    // The family nibble follows the requested name's class, not the matched face. The 0x04 bit is
    // the TrueType flag (TMPF_TRUETYPE).
    const BYTE family = Classify(font) == enFamily::Serif  ? FF_ROMAN
                        : Classify(font) == enFamily::Mono ? FF_MODERN
                                                           : FF_SWISS;
    tm.tmPitchAndFamily = BYTE(family | (fixed ? 0 : 1) | 0x04);
    tm.tmCharSet = font.lfCharSet;

    // FreeType gives the underline position as a negative offset below the baseline, so it is
    // negated to get pixels below. Both underline values are at least one pixel. Without an OS/2
    // table, the strikeout sits at 30% of the ascent.
    real->m_nLineThickness = std::max(1, int(std::lround(face->underline_thickness * scale)));
    real->m_nUnderlinePos = std::max(1, int(std::lround(-face->underline_position * scale)));
    real->m_nStrikePos = os2 ? int(std::lround(os2->yStrikeoutPosition * scale))
                             : int(std::lround(tm.tmAscent * 0.3));
    RealFont* result = real.get();
    // m_fonts owns the font, and nothing here erases its entries, so the returned pointer and the
    // last-font shortcut stay valid.
    m_fonts.emplace(std::move(key), std::move(real));
    return Remember(font, deviceHeight, deviceWidth, result);
}

RealFont* FontEngine::Remember(const LOGFONTA& font, int deviceHeight, int deviceWidth,
                               RealFont* real)
{
    m_lastFont = font;
    m_nLastHeight = deviceHeight;
    m_nLastWidth = deviceWidth;
    m_pLastFont = real;
    return real;
}

FT_FaceRec_* FontEngine::FaceForChar(RealFont& font, char32_t ch, std::uint32_t& glyphIndex)
{
    // Index 0 is FreeType's missing glyph. ASCII characters never fall back, so a face without
    // them draws its missing glyph.
    glyphIndex = FT_Get_Char_Index(font.m_face, ch);
    if (glyphIndex != 0 || ch < 0x80)
        return font.m_face;
    // A character missing from the face: a face that has it, CJK faces first.
    auto found = m_fallbackFiles.find(ch);
    // The fontconfig answer is stored per character for the whole engine, including an empty one,
    // so each character is asked about once. The opened face is kept per font in m_fallbacks.
    if (found == m_fallbackFiles.end())
        found = m_fallbackFiles.emplace(ch, FileWithChar(ch, nullptr, nullptr)).first;
    if (found->second.empty())
        return font.m_face;
    FT_Face& face = font.m_fallbacks[found->second];
    if (face == nullptr)
        face = OpenFace(found->second, 0);
    if (face == nullptr)
        return font.m_face;
    glyphIndex = FT_Get_Char_Index(face, ch);
    // If the fallback face also lacks the glyph, the primary face is returned with index 0, its
    // missing glyph.
    return glyphIndex != 0 ? face : font.m_face;
}

std::int64_t FontEngine::GetAdvance(RealFont& font, char32_t ch)
{
    // Advances are cached per font: ASCII in the flat array, all characters in the map. A glyph
    // that fails to load is stored as 0 and not measured again.
    if (ch < font.m_asciiAdvances.size() && font.m_asciiAdvances[ch] >= 0)
        return font.m_asciiAdvances[ch];
    auto it = font.m_advances.find(ch);
    if (it != font.m_advances.end())
        return it->second;
    std::uint32_t index = 0;
    FT_Face face = FaceForChar(font, ch, index);
    std::int64_t advance = 0;
    FT_Matrix identity{0x10000, 0, 0, 0x10000};
    if (SetSize(font, face))
    {
        // SetSize may have set a rotation, so the identity transform is set again. This way a
        // rotated font still reports its unhinted advance along the baseline in 26.6 pixels.
        FT_Set_Transform(face, &identity, nullptr);
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
            advance = face->glyph->advance.x;
        // Synthetic bold widens the advance by em/24, the same strength Rasterize emboldens with.
        // For example, emY 16 adds Round26(0.667) = 43, about two thirds of a pixel.
        if (font.m_bSynthBold)
            advance += Round26(font.m_emY / 24.0);
    }
    font.m_advances.emplace(ch, advance);
    if (ch < font.m_asciiAdvances.size())
        font.m_asciiAdvances[ch] = advance;
    return advance;
}

CachedGlyph FontEngine::Rasterize(RealFont& font, char32_t ch, int subX, int subY)
{
    // Runs only on cache misses, or on every draw when caching is off, so the count measures real
    // rasterisation.
    ++m_nRasterized;
    CachedGlyph glyph;
    std::uint32_t index = 0;
    FT_Face face = FaceForChar(font, ch, index);
    if (!SetSize(font, face) ||
        FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return glyph;
    FT_GlyphSlot slot = face->glyph;
    // FT_LOAD_NO_BITMAP excludes embedded bitmap strikes. Any glyph that is not an outline yields
    // an empty glyph.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return glyph;
    if (font.m_bSynthItalic)
    {
        // Shears x by 0x3800/0x10000 ≈ 0.22 of y, leaning the tops of glyphs to the right.
        FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
    }
    if (font.m_bSynthBold)
        FT_Outline_Embolden(&slot->outline, Round26(font.m_emY / 24.0));
    // Subpixel pen position moves the outline before rendering.
    FT_Outline_Translate(&slot->outline, FT_Pos(subX), FT_Pos(-subY));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 || slot->bitmap.buffer == nullptr)
        return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = int(slot->bitmap.width);
    glyph.height = int(slot->bitmap.rows);
    const std::size_t size = std::size_t(glyph.width) * std::size_t(glyph.height);
    // Rows are copied one by one to drop FreeType's pitch, which can be wider than the bitmap or
    // negative. Slack is added only when there are pixels, so an empty glyph keeps an empty vector
    // and Render skips it.
    glyph.coverage.resize(size == 0 ? 0 : size + CachedGlyph::kCoverageSlack);
    for (int row = 0; row < glyph.height; ++row)
        std::memcpy(glyph.coverage.data() + std::size_t(row) * std::size_t(glyph.width),
                    slot->bitmap.buffer + std::ptrdiff_t(row) * slot->bitmap.pitch,
                    std::size_t(glyph.width));
    return glyph;
}

const CachedGlyph& FontEngine::GetGlyph(RealFont& font, char32_t ch, int subX, int subY)
{
    // With caching off, the result lives in m_uncached, and the next call overwrites it.
    if (!m_bCacheGlyphs)
    {
        m_uncached = Rasterize(font, ch, subX, subY);
        return m_uncached;
    }
    // Packs the character above bit 12, subX into bits 6 to 11 and subY into bits 0 to 5. For
    // example, 'A' (0x41) at subX 32 and subY 0 gives 0x41000 | 0x800 = 0x41800.
    const std::uint64_t key =
        (std::uint64_t(ch) << 12) | std::uint64_t(subX << 6) | std::uint64_t(subY);
    auto found = font.m_glyphs.find(key);
    if (found != font.m_glyphs.end())
        return found->second;
    // Text in many sizes and places would grow the cache without end.
    if (font.m_glyphs.size() >= kMaxCachedGlyphs)
        font.m_glyphs.clear();
    return font.m_glyphs.emplace(key, Rasterize(font, ch, subX, subY)).first->second;
}

// Pure ASCII is widened byte for byte and never reaches the converter.
std::u32string DecodeAnsi(const char* text, int length)
{
    std::u32string out;
    if (text == nullptr || length <= 0)
        return out;
    // ASCII is the same characters in every code page the layer converts.
    if (std::all_of(text, text + length,
                    [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
        return std::u32string(text, text + length);
    // If the converter reports no output, each byte becomes the character of its own value.
    const int wide = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    if (wide <= 0)
    {
        for (int i = 0; i < length; ++i)
            out.push_back(static_cast<unsigned char>(text[i]));
        return out;
    }
    std::vector<WCHAR> buffer(std::size_t(wide) + 1);
    MultiByteToWideChar(CP_ACP, 0, text, length, buffer.data(), wide);
    for (int i = 0; i < wide; ++i)
    {
        // A high surrogate followed by a low one is joined into one character. For example, D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone surrogate passes through
        // unchanged.
        char32_t c = buffer[std::size_t(i)];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide && buffer[std::size_t(i) + 1] >= 0xDC00 &&
            buffer[std::size_t(i) + 1] < 0xE000)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (buffer[std::size_t(i) + 1] - 0xDC00);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

// Plain functions that forward to the engine singleton, so callers need not include the engine.
std::uint64_t GdiGetRasterizedGlyphCount()
{
    return FontEngine::Get().GetRasterizedCount();
}

void GdiSetGlyphCacheEnabled(bool bEnabled)
{
    FontEngine::Get().SetGlyphCacheEnabled(bEnabled);
}
