#pragma once
// The attribute tables that turn the numbers stored in a Jw_cad entity — pen colour, line
// type, layer group and layer — into something drawable: colours with pen widths and point
// radii, dash patterns, and the state, name and scale of every layer group and layer.
//
// Entities carry Jw_cad numbers (jn): colours 1..9 and the SXF colours 101..356, line types
// 1..9, 11..19 and the SXF types 31..62. The methods without a trailing underscore take jn;
// those with one take the table index. Numbers come straight from drawing files, so every
// accessor absorbs any int: setters ignore what is out of range, getters answer a neutral
// value (unknown colours paint in the background colour, unknown line types draw solid).
//
// Colours are opaque ARGB 0xAARRGGBB; lengths are paper millimetres.

#include <QString>
#include <array>
#include <cstdint>
#include <span>

namespace qelt {

struct TjwvColor {
    uint32_t color = 0;
    double width = 0; // pen width
    double ten_r = 0; // radius of a point marker drawn in this colour
};

struct TjwvLtype {
    static constexpr int kMaxSeg = 32;
    int32_t seg = 0; // elements in use, 0..kMaxSeg; 0 draws solid
    double amp = 0;  // zig-zag amplitude; 0 for ordinary dash patterns
    // > 0 a dash, < 0 a gap of that length, 0 a dot; on a zig-zag the sign picks the side.
    std::array<double, kMaxSeg> pa{};
    double pit = 0; // period: sum of |pa[j]| for j < seg, kept by SetAttrTypPit
    // One bit of the 32-bit pattern the elements were built from; 0 for types given in lengths.
    double bit = 0;
};

// Jw_cad numbers of the 32 SXF line types, whose lengths are millimetres rather than dots.
inline constexpr int kSxfTypeFirst = 31, kSxfTypeLast = 62;

// States of layer groups and layers.
inline constexpr int32_t kLayHidden = 0;    // painted in the background colour, or skipped
inline constexpr int32_t kLayReference = 1; // shown in the grey colour only
inline constexpr int32_t kLayNormal = 2;    // shown in its own colours

struct TjwvGLayer {
    int32_t sta = kLayNormal;
    double sca = 1.0; // scale value given by the model; always positive
    QString nam;      // "[" group digit "] " + name
    int32_t lno = 0;  // the group's current layer, 0..15
};

struct TjwvLayer {
    int32_t sta = kLayNormal;
    QString nam;     // "(" layer digit ") " + name
    int32_t num = 0; // entities of the open drawing on this layer
};

class TgraAttribute {
public:
    static constexpr int jwvColN = 265;
    static constexpr int jwvTypN = 50;
    static constexpr int jwvGLayN = 16;
    static constexpr int jwvLayN = 256; // group × 16 + layer

    // Starts with the default tables and current layer 0; the backup holds the default layers.
    TgraAttribute();

    // Light background, display mode off, all default tables. Leaves jwvCLay alone.
    void DataInit();

    // --- Modes and colours ---
    void SetDisplayMode(bool m) { DispMode = m; }
    bool GetDisplayMode() const { return DispMode; }
    // 0 light, 1 dark background; other numbers are ignored. The colour table does not follow
    // until SetDefaultColor is called.
    void SetBackColor(int n);
    int GetBackColorNo() const { return BkColor; }
    uint32_t GetBackColor() const { return BackColor; }
    uint32_t GetForeColor() const { return ForeColor; }
    void SetGrayColor(uint32_t n) { GrayColor = n; }
    uint32_t GetGrayColor() const { return GrayColor; }
    void SetDispHojo(int n) { DispHojo = n != 0; }
    int GetDispHojo() const { return DispHojo ? 1 : 0; }

    // --- Colour table by Jw_cad number ---
    void SetAttrCol(int jn, uint32_t col, double wid, double ten);
    void SetAttrCol(int jn, uint32_t col, double wid);
    void SetAttrCol(int jn, uint32_t col);
    void SetAttrCol(int jn, double wid, double ten);
    void SetAttrCol(int jn, double wid);
    uint32_t GetAttrColcol(int jn) const;
    double GetAttrColwid(int jn) const;
    double GetAttrColten(int jn) const;

    // --- Colour table by index 0..jwvColN-1 ---
    void SetAttrCol_(int n, uint32_t col, double wid, double ten);
    void SetAttrCol_(int n, uint32_t col, double wid);
    void SetAttrCol_(int n, uint32_t col);
    void SetAttrCol_(int n, double wid, double ten);
    void SetAttrCol_(int n, double wid);
    uint32_t GetAttrColcol_(int n) const; // the background colour out of range
    double GetAttrColwid_(int n) const;   // 0 out of range
    double GetAttrColten_(int n) const;   // 0.1 out of range

    // --- Line-type table by Jw_cad number ---
    void SetAttrTypseg(int jn, int sn);
    void SetAttrTypamp(int jn, double am);
    void SetAttrTyppat(int jn, std::span<const double> pat);
    void SetAttrTyppa1(int jn, int pn, double pa);
    void SetAttrTypPit(int jn);
    void SetAttrTypbit(int jn, double bit);
    int GetAttrTypseg(int jn) const;
    double GetAttrTypamp(int jn) const;
    int GetAttrTyppat(int jn, std::span<double> pat) const;
    double GetAttrTyppa1(int jn, int pn) const;
    double GetAttrTyppit(int jn) const;
    double GetAttrTypbit(int jn) const; // 0 out of range

    // --- Line-type table by index 0..jwvTypN-1 ---
    // A count outside 0..kMaxSeg is ignored.
    void SetAttrTypseg_(int n, int sn);
    void SetAttrTypamp_(int n, double am);
    void SetAttrTypbit_(int n, double bit);
    // Clears all elements, then copies the first seg ones (as many as pat holds). Set seg first.
    void SetAttrTyppat_(int n, std::span<const double> pat);
    // Only 0 <= pn < seg is stored, so loaders set seg before the elements.
    void SetAttrTyppa1_(int n, int pn, double pa);
    // Recomputes the period from the elements; loaders call it once the elements are set.
    void SetAttrTypPit_(int n);
    int GetAttrTypseg_(int n) const;    // 0 (solid) out of range
    double GetAttrTypamp_(int n) const; // 0 out of range
    // Copies the seg elements (as many as pat has room for) and returns seg; 0 out of range.
    int GetAttrTyppat_(int n, std::span<double> pat) const;
    double GetAttrTyppa1_(int n, int pn) const; // 0 unless 0 <= pn < seg
    double GetAttrTyppit_(int n) const;         // 0 out of range

    // --- Layer groups and layers; an index outside the table is ignored by the setters ---
    // A state outside 0..2 becomes 2, a current layer outside 0..15 becomes 0, a scale that is
    // not a positive finite number becomes 1. The name gets the "[digit] " prefix.
    void SetAttrGLayer(int n, int st, int ln, double sc, const QString& na);
    void SetAttrGLayer(int n, int st);
    void SetAttrGLayer(int n, double sc);
    void SetAttrGLayer(int n, const QString& na);
    void SetAttrGLayerLayer(int n, int ln);
    // The name gets the "(digit of n mod 16) " prefix.
    void SetAttrLayer(int n, int st, const QString& na);
    void SetAttrLayer(int n, int st);
    void SetAttrLayer(int n, const QString& na);
    void SetAttrLayerCount(int n);          // one more entity on layer n
    int GetAttrGLayerState(int n) const;    // 1 (reference only) out of range
    int GetAttrLayerState(int n) const;     // 1 out of range
    int GetAttrGLayerLayer(int n) const;    // 1 out of range
    double GetAttrGLayerScale(int n) const; // 1.0 out of range
    QString GetAttrGLayerName(int n) const; // empty out of range
    QString GetAttrLayerName(int n) const;  // empty out of range
    int GetAttrLayerCount(int n) const;     // 0 out of range
    int GetAttrGLayerCount(int n) const;    // sum over the group's 16 layers; 0 out of range

    // Keeps the layer states as the file set them, so that the user can return to them.
    void BackupLayer();
    void RestoreLayer();

    // --- Defaults ---
    // Default names, state 2, scale 1, counts 0; clears jwvLayFlg. Leaves jwvCLay alone.
    void SetDefaultLayer();
    // Takes the current foreground colour: call SetBackColor first.
    void SetDefaultColor();
    void SetDefaultWidth();
    void SetDefaultTenR();
    void SetDefaultLtype();

    // --- Layer state, read and written directly by the model, the view and the layer panel ---
    int32_t jwvCLay = 0; // current (write) layer, group × 16 + layer
    int32_t jwvCLayD = 0;
    std::array<TjwvGLayer, jwvGLayN> jwvGLay;
    std::array<TjwvGLayer, jwvGLayN> jwvGLayD;
    std::array<TjwvLayer, jwvLayN> jwvLay;
    std::array<TjwvLayer, jwvLayN> jwvLayD;
    // Set by the layer panel on every change; the view redraws and clears it.
    bool jwvLayFlg = false;

private:
    static int ColorIndex(int jn);
    static int LtypeIndex(int jn);
    // The entry at table index n, or null when n lies outside the table.
    TjwvColor* colorAt(int n);
    TjwvLtype* ltypeAt(int n);
    TjwvGLayer* groupAt(int n);
    TjwvLayer* layerAt(int n);

    bool DispMode = false; // stroke widths follow the zoom, lines are dashed by type
    int32_t BkColor = 0;
    uint32_t BackColor = 0xFFFFFFFF;
    uint32_t ForeColor = 0xFF000000;
    uint32_t GrayColor = 0xFF808080;
    bool DispHojo = false; // auxiliary entities (colour or line type 9) shown
    std::array<TjwvColor, jwvColN> jwvCol;
    std::array<TjwvLtype, jwvTypN> jwvTyp;
};

} // namespace qelt
