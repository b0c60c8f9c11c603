#pragma once
// The built-in attribute tables: what a drawing without its own colour or line-type tables
// (JWS, JWC, JWK) is drawn with, and what a JWW drawing starts from before its tables are
// loaded. Only TgraAttribute reads these.

#include <array>
#include <cstdint>

namespace qelt::GraDefaults {

struct Rgb {
    uint8_t r, g, b;
};

// Screen colours of the first 25 table entries: the nine Jw_cad pens (jn 1..9) and the
// 16 named SXF colours (jn 101..116), for the light and the dark background. SXF "white"
// is black on the light background, or it would vanish. Later entries take the foreground.
struct PenColor {
    Rgb light, dark;
};
inline constexpr std::array<PenColor, 25> kPenColors{{
    {{0, 192, 192}, {0, 255, 255}},     // jn 1
    {{0, 0, 0}, {255, 255, 255}},       // jn 2
    {{0, 192, 0}, {0, 255, 0}},         // jn 3
    {{192, 192, 0}, {255, 255, 0}},     // jn 4
    {{192, 0, 192}, {192, 0, 192}},     // jn 5
    {{0, 0, 255}, {32, 32, 255}},       // jn 6
    {{0, 128, 128}, {0, 128, 128}},     // jn 7
    {{255, 0, 128}, {160, 0, 0}},       // jn 8
    {{255, 128, 255}, {192, 128, 128}}, // jn 9
    {{0, 0, 0}, {255, 255, 255}},       // jn 101 black
    {{255, 0, 0}, {255, 0, 0}},         // jn 102 red
    {{0, 255, 0}, {0, 255, 0}},         // jn 103 green
    {{0, 0, 255}, {0, 0, 255}},         // jn 104 blue
    {{255, 255, 0}, {255, 255, 0}},     // jn 105 yellow
    {{255, 0, 255}, {255, 0, 255}},     // jn 106 magenta
    {{0, 255, 255}, {0, 255, 255}},     // jn 107 cyan
    {{0, 0, 0}, {255, 255, 255}},       // jn 108 white
    {{192, 0, 128}, {192, 0, 128}},     // jn 109 deeppink
    {{192, 128, 64}, {192, 128, 64}},   // jn 110 brown
    {{255, 128, 0}, {255, 128, 0}},     // jn 111 orange
    {{128, 192, 128}, {128, 192, 128}}, // jn 112 lightgreen
    {{0, 128, 255}, {0, 128, 255}},     // jn 113 lightblue
    {{128, 64, 255}, {128, 64, 255}},   // jn 114 lavender
    {{192, 192, 192}, {192, 192, 192}}, // jn 115 lightgray
    {{128, 128, 128}, {128, 128, 128}}, // jn 116 darkgray
}};

// Pen widths and point-marker radii in paper mm: every entry gets the general value, the nine
// Jw_cad pens their own.
inline constexpr double kWidth = 0.18;
inline constexpr std::array<double, 9> kPenWidths{0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.5, 0.01};
inline constexpr double kTenR = 0.2;
inline constexpr std::array<double, 9> kPenTenR{0.2, 0.3, 0.4, 0.5, 0.5, 0.5, 0.5, 0.5, 0.2};

// Dash patterns: element k is unit × factor[k]. The Jw_cad types 2..9 are built on a 0.36 mm
// step; the long types and the SXF types are plain millimetres. Types not listed stay solid.
inline constexpr double kJwStep = 0.36;
struct DashPattern {
    int jn;
    double unit;
    int seg;
    std::array<double, 10> factor;
};
inline constexpr std::array<DashPattern, 26> kDashPatterns{{
    {2, kJwStep, 3, {1, -2, 1}},
    {3, kJwStep, 3, {2, -4, 2}},
    {4, kJwStep, 3, {3, -2, 3}},
    {5, kJwStep, 5, {5, -2, 2, -2, 5}},
    {6, kJwStep, 5, {13, -2, 2, -2, 13}},
    {7, kJwStep, 7, {4, -2, 1, -2, 1, -2, 4}},
    {8, kJwStep, 7, {12, -2, 1, -2, 1, -2, 12}},
    {9, kJwStep, 3, {0.5, -3, 0.5}},
    {16, 1, 5, {8.4, -1.2, 1.6, -1.2, 8.4}},
    {17, 1, 7, {10.6, -1.6, 1.2, -1.6, 1.2, -1.6, 10.6}},
    {18, 1, 3, {13.6, -1.6, 13.6}},
    {19, 1, 3, {22, -3, 22}},
    {32, 1, 2, {6, -1.5}},                                      // dashed
    {33, 1, 2, {6, -6}},                                        // dashed spaced
    {34, 1, 4, {12, -1.5, 0.25, -1.5}},                         // long dashed dotted
    {35, 1, 6, {12, -1.5, 0.25, -1.5, 0.25, -1.5}},             // long dashed double-dotted
    {36, 1, 8, {12, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5}}, // long dashed triplicate-dotted
    {37, 1, 2, {0.25, -1.5}},                                   // dotted
    {38, 1, 4, {12, -1.5, 3.5, -1.5}},                          // chain
    {39, 1, 6, {12, -1.5, 3.5, -1.5, 3.5, -1.5}},               // chain double dash
    {40, 1, 4, {6, -1.5, 0.25, -1.5}},                          // dashed dotted
    {41, 1, 6, {6, -1.5, 6, -1.5, 0.25, -1.5}},                 // double-dashed dotted
    {42, 1, 6, {6, -1.5, 0.25, -1.5, 0.25, -1.5}},              // dashed double-dotted
    {43, 1, 8, {6, -1.5, 6, -1.5, 0.25, -1.5, 0.25, -1.5}},     // double-dashed double-dotted
    {44, 1, 8, {6, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5}},  // dashed triplicate-dotted
    {45,
     1,
     10,
     {6, -1.5, 6, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5}}, // double-dashed trip.-dotted
}};

// Zig-zag types jn 11..15: 32 vertices alternating sides in this rhythm ('2' one side, '0' the
// other), each element one step long.
inline constexpr char kZigZagSides[] = "22002200202200202022002200202020";
struct ZigZag {
    int jn;
    double amp;
    double step;
};
inline constexpr std::array<ZigZag, 5> kZigZags{{
    {11, 0.3, 0.6},
    {12, 0.3, 1.2},
    {13, 0.6, 1.8},
    {14, 0.6, 2.4},
    {15, 0.6, 3.0},
}};

} // namespace qelt::GraDefaults
