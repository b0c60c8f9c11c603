// The model's tables: their sizes and the values a new JWW drawing starts from, which the
// conversions of files without tables of their own (JWS, JWC, JWK) begin with.

#include "model/JwData.h"

#include <array>

namespace qelt {

namespace {

constexpr int kGroups = 16;
constexpr int kLayers = 256;
constexpr int kPens = 10;
constexpr int kMojiTypes = 10;
constexpr int kColorsEx = 257;
constexpr int kLineTypesEx = 33;

// Width, spacing and colour number of text types 1..10 (width and height alike).
constexpr std::array<TEntJwwMojiType, kMojiTypes> kMojiTypeDefaults{{
    {2.0, 2.0, 0, 1},
    {2.5, 2.5, 0, 1},
    {3.0, 3.0, 0.5, 2},
    {4.0, 4.0, 0.5, 2},
    {5.0, 5.0, 0.5, 3},
    {6.0, 6.0, 1.0, 3},
    {7.0, 7.0, 1.0, 4},
    {8.0, 8.0, 1.0, 4},
    {9.0, 9.0, 1.0, 5},
    {10.0, 10.0, 1.0, 5},
}};

// Screen colour, screen width, printer colour, printer width, printed point radius; colours are
// Windows colour references 0x00BBGGRR.
constexpr std::array<TEntJwwColorNo, kPens> kPenDefaults{{
    {0xFFFFFF, 1, 0xFFFFFF, 1, 0.1}, // background
    {0xC0C000, 1, 0xFFFF00, 8, 0.2},
    {0x000000, 1, 0x000000, 17, 0.3},
    {0x00C000, 1, 0x00FF00, 25, 0.4},
    {0x00C0C0, 1, 0x00FFFF, 34, 0.5},
    {0xC000C0, 1, 0xFF00FF, 42, 0.5},
    {0xFF0000, 2, 0xFF0000, 51, 0.5},
    {0x808000, 3, 0x808000, 59, 0.5},
    {0x8000FF, 5, 0x0000FF, 68, 0.5},
    {0xC0C0C0, 1, 0x808080, 1, 0.1}, // auxiliary
}};

// Pattern, dots per unit, screen pitch, printer pitch. Patterns are 32-bit values, written as
// the unsigned bits.
constexpr std::array<std::array<uint32_t, 4>, 8> kLineTypeDefaults{{
    {0x99999999u, 4, 1, 10},
    {0xC3C3C3C3u, 8, 1, 10},
    {0xE7E7E7E7u, 8, 1, 10},
    {0xF99FF99Fu, 16, 1, 10},
    {0xFFF99FFFu, 32, 1, 10},
    {0xF24FF24Fu, 16, 1, 10},
    {0xFFF24FFFu, 32, 1, 10},
    {0x22222222u, 4, 1, 10},
}};
// Screen amplitude, screen pitch, printer amplitude, printer pitch of the random lines.
constexpr std::array<std::array<int32_t, 4>, 5> kRandomLineDefaults{{
    {1, 3, 1, 5},
    {1, 4, 1, 10},
    {2, 5, 2, 15},
    {2, 6, 2, 20},
    {2, 7, 2, 25},
}};
constexpr uint32_t kRandomLinePattern = 0xCCB2B32Au;
constexpr std::array<std::array<uint32_t, 4>, 4> kLongLineDefaults{{
    {0xFFF99FFFu, 32, 2, 20},
    {0xFFF24FFFu, 32, 2, 20},
    {0xFFFE7FFFu, 32, 2, 20},
    {0xFFFE7FFFu, 32, 4, 40},
}};

// SXF colours 0..16: name and colour reference; entries 17..256 are light grey.
struct SxfColor {
    const char16_t* name;
    uint32_t color;
};
constexpr std::array<SxfColor, 17> kSxfColors{{
    {u"Color_0", 0x000000},
    {u"black", 0x000000},
    {u"red", 0x0000FF},
    {u"green", 0x00FF00},
    {u"blue", 0xFF0000},
    {u"yellow", 0x00FFFF},
    {u"magenta", 0xFF00FF},
    {u"cyan", 0xFFFF00},
    {u"white", 0xFFFFFF},
    {u"deeppink", 0x8000C0},
    {u"brown", 0x4080C0},
    {u"orange", 0x0080FF},
    {u"lightgreen", 0x80C080},
    {u"lightblue", 0xFF8000},
    {u"lavender", 0xFF4080},
    {u"lightgray", 0xC0C0C0},
    {u"darkgray", 0x808080},
}};
constexpr uint32_t kSxfColorOther = 0xC0C0C0;
// Jw_cad stores 400 as the printer colour of the unused SXF colour 0.
constexpr int32_t kSxfColor0Printer = 400;

// SXF line types 0..16: name and segment lengths in mm (dash, gap, dash, …); entries 17..32
// are solid. No bit pattern: nothing reads one for a file that brings no tables.
struct SxfLineType {
    const char16_t* name;
    std::array<double, 10> pitch;
    int32_t segments;
};
constexpr std::array<SxfLineType, 17> kSxfLineTypes{{
    {u"Ltype_0", {}, 0},
    {u"continuous", {}, 0},
    {u"dashed", {6, 1.5}, 2},
    {u"dashed spaced", {6, 6}, 2},
    {u"long dashed dotted", {12, 1.5, 0.25, 1.5}, 4},
    {u"long dashed double-dotted", {12, 1.5, 0.25, 1.5, 0.25, 1.5}, 6},
    {u"long dashed triplicate-dotted", {12, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}, 8},
    {u"dotted", {0.25, 1.5}, 2},
    {u"chain", {12, 1.5, 3.5, 1.5}, 4},
    {u"chain double dash", {12, 1.5, 3.5, 1.5, 3.5, 1.5}, 6},
    {u"dashed dotted", {6, 1.5, 0.25, 1.5}, 4},
    {u"double-dashed dotted", {6, 1.5, 6, 1.5, 0.25, 1.5}, 6},
    {u"dashed double-dotted", {6, 1.5, 0.25, 1.5, 0.25, 1.5}, 6},
    {u"double-dashed double-dotted", {6, 1.5, 6, 1.5, 0.25, 1.5, 0.25, 1.5}, 8},
    {u"dashed triplicate-dotted", {6, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}, 8},
    {u"double-dashed triplicate-dotted", {6, 1.5, 6, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}, 10},
    {u"undefined", {}, 0},
}};

TEntJwwLineTypeNo LineType(const std::array<uint32_t, 4>& v) {
    return {static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]),
            static_cast<int32_t>(v[3])};
}

} // namespace

void TJwData::SizeTables() {
    EntLgrp.resize(kGroups);
    EntLay.resize(kLayers);
    EntCol.resize(kPens);
    EntLtp1.resize(8);
    EntLtp2.resize(5);
    EntLtp3.resize(4);
    EntColS.resize(kColorsEx);
    EntLtpS.resize(kLineTypesEx);
    EntMoj.resize(kMojiTypes);
}

void TJwData::JwwToInit() {
    SizeTables();
    for (int g = 0; g < kGroups; ++g)
        EntLgrp[g] = TEntJwwLayerGroup{g == 0 ? 3 : 2, 0, 1.0, 0, QString()};
    for (int i = 0; i < kLayers; ++i)
        EntLay[i] = TEntJwwLayer{i % 16 == 0 ? 3 : 2, 0, QString()};
    for (int k = 0; k < kMojiTypes; ++k)
        EntMoj[k] = kMojiTypeDefaults[k];
    for (int k = 0; k < kPens; ++k)
        EntCol[k] = kPenDefaults[k];
    for (int k = 0; k < 8; ++k)
        EntLtp1[k] = LineType(kLineTypeDefaults[k]);
    for (int k = 0; k < 5; ++k) {
        const auto& r = kRandomLineDefaults[k];
        EntLtp2[k] = {static_cast<int32_t>(kRandomLinePattern), r[0], r[1], r[2], r[3]};
    }
    for (int k = 0; k < 4; ++k)
        EntLtp3[k] = LineType(kLongLineDefaults[k]);

    for (int k = 0; k < kColorsEx; ++k) {
        TEntJwwColorExNo& c = EntColS[k];
        const bool named = k < int(kSxfColors.size());
        const auto color = static_cast<int32_t>(named ? kSxfColors[k].color : kSxfColorOther);
        c.astrUDColorName =
            named ? QString::fromUtf16(kSxfColors[k].name) : QStringLiteral("Color_%1").arg(k);
        c.aPenColor = color;
        c.aPrtPenColor = k == 0 ? kSxfColor0Printer : color;
        c.anPenWidth = c.anPrtPenWidth = 18;
        c.adPrtTenHankei = 0.18;
    }
    for (int k = 0; k < kLineTypesEx; ++k) {
        TEntJwwLineTypeExNo& t = EntLtpS[k];
        t = TEntJwwLineTypeExNo{};
        if (k >= int(kSxfLineTypes.size())) {
            t.astrUDLTypeName = QStringLiteral("LType_%1").arg(k);
            continue;
        }
        const SxfLineType& d = kSxfLineTypes[k];
        t.astrUDLTypeName = QString::fromUtf16(d.name);
        t.anUDLTypeSegment = d.segments;
        for (int i = 0; i < d.segments; ++i)
            t.aadUDLTypePitch[i + 1] = d.pitch[i];
    }
}

} // namespace qelt
