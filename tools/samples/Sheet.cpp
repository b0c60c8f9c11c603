/*
 * Seeds a JWW fixture's header tables from a TJwData after JwwToInit, then fills in the paper,
 * memo, editing time and text defaults. Callers then rename and restate layer groups and layers,
 * set SXF colours, append entities and block definitions from Sketches, and embed images. bytes()
 * serialises the result. group() leaves its write layer as the group's only layer in write state.
 * layer() does not demote that layer when asked to make it merely editable, so layer() calls may
 * follow group().
 */
#include "samples/Sheet.h"

#include "model/JwData.h"

namespace qelt::samples {
namespace {

template <typename Array, typename List> void CopyTable(Array& to, const List& from) {
    // Copies as many entries as the destination array holds; QList::value yields a
    // default-constructed entry where the source list is shorter.
    for (size_t i = 0; i < to.size(); ++i)
        to[i] = from.value(qsizetype(i));
}

} // namespace

Sheet::Sheet(int paperCode, const QString& memo, int32_t drawTime) {
    JwState state;
    TJwData defaults(state);
    defaults.JwwToInit();
    testing::JwwHeaderSpec& h = fixture_.header;
    CopyTable(h.groups, defaults.EntLgrp);
    CopyTable(h.layers, defaults.EntLay);
    CopyTable(h.pens, defaults.EntCol);
    CopyTable(h.lineTypes1, defaults.EntLtp1);
    CopyTable(h.randomLines, defaults.EntLtp2);
    CopyTable(h.lineTypes3, defaults.EntLtp3);
    CopyTable(h.colorsEx, defaults.EntColS);
    CopyTable(h.lineTypesEx, defaults.EntLtpS);
    CopyTable(h.mojiTypes, defaults.EntMoj);
    h.hd.nZumen = paperCode;
    h.hd.strMemo = memo;
    h.hd.lnDrawTime = drawTime;
    // Pen widths in 1/100 mm, as the printer columns of the pen table are written.
    h.hd.nMaxDrawWid = -300;
    h.hd.nPrtDpi = 1;
    h.hd.dMojiSizeX = h.hd.dMojiSizeY = 3;
    h.hd.nMojiColor = 2;
    h.hd.nMojiShu = 3;
}

void Sheet::group(int g, const QString& name, double scale, int state, int writeLayer) {
    TEntJwwLayerGroup& grp = fixture_.header.groups[size_t(g)];
    grp.aStrGLayName = name;
    grp.adScale = scale;
    grp.anGLay = state;
    grp.anWriteLay = writeLayer;
    // Only a group given the write state becomes the header's current write group; any other state
    // leaves nWriteGLay as it was.
    if (state == kWrite) fixture_.header.hd.nWriteGLay = g;
    // The group's write layer is the one marked as such.
    for (int l = 0; l < 16; ++l) {
        // Layers are stored 16 a group, so layer l of group g is entry g × 16 + l, e.g. group 2,
        // layer 5 → entry 37.
        int& st = fixture_.header.layers[size_t(g * 16 + l)].aanLay;
        if (st == kWrite) st = kEditable;
    }
    fixture_.header.layers[size_t(g * 16 + writeLayer)].aanLay = kWrite;
}

void Sheet::layer(int g, int l, const QString& name, int state) {
    TEntJwwLayer& lay = fixture_.header.layers[size_t(g * 16 + l)];
    lay.aStrLayName = name;
    // Protects the write layer chosen by group() from the default kEditable; an explicit kHidden,
    // kDisplayOnly or kWrite still replaces it.
    if (!(lay.aanLay == kWrite && state == kEditable)) lay.aanLay = state;
}

void Sheet::sxfColor(int entry, uint32_t colorRef) {
    TEntJwwColorExNo& c = fixture_.header.colorsEx[size_t(entry)];
    // The screen and printer colours get the same reference.
    c.aPenColor = c.aPrtPenColor = int32_t(colorRef);
}

void Sheet::define(uint32_t number, const QString& name, const Sketch& s) {
    AddDefinition(fixture_.lists, number, name, s);
}

void Sheet::embed(const QString& name, const QByteArray& bytes) {
    fixture_.images.append(testing::JwwImageSpec{name, bytes});
}

void KeyHeading(Sketch& s, double x, double y, const QString& text, double rule) {
    s.pen(2);
    s.text(x, y, text, kKeyHeading);
    s.line(x, y - 1.5, x + rule, y - 1.5);
}

} // namespace qelt::samples
