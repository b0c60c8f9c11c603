#pragma once
// Text rendering on a recording canvas. The view is 400 × 300 pixels at 10 pixels per mm with
// the drawing origin at the bottom-left corner, so the drawing point (x, y) lands on the canvas
// at (10·x, 300 − 10·y), and the window is 0 … 40 by 0 … 30 mm.

#include "render/Fonts.h"
#include "render/GraText.h"
#include "render/Graph.h"
#include "render/JwState.h"
#include "render/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace qelt::text_test {

// The families of a Debian system with the IPA fonts, fixed so that results do not depend on
// the machine.
inline FontResolver IpaFonts() {
    return FontResolver({"DejaVu Sans", "IPAGothic", "IPAMincho", "IPAPGothic", "IPAPMincho"},
                        {"IPAGothic", "IPAPGothic", "IPAMincho", "IPAPMincho"});
}

// Screen corners of the em box of a recorded glyph: where the canvas transform puts the
// glyph's top-left, top-right and bottom-left corners. A half-width glyph is half an em wide.
struct GlyphBox {
    QPointF tl, tr, bl;
};

inline GlyphBox BoxOf(const rec::Text& t, bool halfWidth) {
    const QPointF o = t.r.topLeft();
    const double em = t.font.pixelSize;
    const double width = halfWidth ? em / 2 : em;
    return {t.transform.map(o), t.transform.map(o + QPointF(width, 0)),
            t.transform.map(o + QPointF(0, em))};
}

inline void ExpectNear(QPointF actual, QPointF expected, const char* what) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6) << what;
}

// The expected box of a glyph given in drawing coordinates (top-left, top-right, bottom-left).
inline void ExpectBox(const rec::Text& t, bool halfWidth, QPointF tl, QPointF tr, QPointF bl) {
    const auto screen = [](QPointF p) { return QPointF(10 * p.x(), 300 - 10 * p.y()); };
    const GlyphBox b = BoxOf(t, halfWidth);
    ExpectNear(b.tl, screen(tl), "top-left");
    ExpectNear(b.tr, screen(tr), "top-right");
    ExpectNear(b.bl, screen(bl), "bottom-left");
}

// A widthPx × heightPx view at scale pixels per mm with the origin at its bottom-left corner.
inline void SetCornerView(JwViewport& vp, double scale, int widthPx, int heightPx) {
    vp.ViewScale = scale;
    vp.ViewWidthPx = widthPx;
    vp.ViewHeightPx = heightPx;
    vp.ViewMinX = 0;
    vp.ViewMinY = 0;
    vp.ViewMaxX = widthPx / scale;
    vp.ViewMaxY = heightPx / scale;
}

class TextTest : public ::testing::Test {
protected:
    TextTest() { SetView(10, 400, 300); }

    void SetView(double scale, int widthPx, int heightPx) {
        SetCornerView(vp, scale, widthPx, heightPx);
    }

    std::vector<rec::Text> Texts() const { return rc.all<rec::Text>(); }
    QStringList TextStrings() const {
        QStringList out;
        for (const rec::Text& t : Texts())
            out << t.text;
        return out;
    }

    JwState st;
    JwViewport vp;
    RecordingCanvas rc;
    TGraph g{rc, st, st.JwAtt, vp};
    FontResolver fonts = IpaFonts();
    TGraphText text{g, fonts};
};

} // namespace qelt::text_test
