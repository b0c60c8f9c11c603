#pragma once
// A drawing device on a recording canvas with a view that is easy to work out by hand.

#include "render/Graph.h"
#include "render/JwState.h"
#include "render/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace qelt {

inline constexpr uint32_t kWhite = 0xFFFFFFFF;
inline constexpr uint32_t kGrey = 0xFF808080;
inline constexpr uint32_t kPen1 = 0xFF00C0C0; // Jw_cad colour 1 on the light background

class GraphTest : public ::testing::Test {
protected:
    GraphTest() {
        st.JwAtt.SetDisplayMode(true);
        SetView(1);
    }

    // A 200 × 100 pixel view centred on the drawing origin: at scale 1 the point (x, y) lands
    // on the canvas at (100 + x, 50 − y).
    void SetView(double scale, int widthPx = 200, int heightPx = 100) {
        vp.ViewScale = scale;
        vp.ViewWidthPx = widthPx;
        vp.ViewHeightPx = heightPx;
        vp.ViewMinX = -widthPx / 2.0 / scale;
        vp.ViewMaxX = widthPx / 2.0 / scale;
        vp.ViewMinY = -heightPx / 2.0 / scale;
        vp.ViewMaxY = heightPx / 2.0 / scale;
    }

    // A line type of the given elements on Jw_cad number jn.
    void SetLineType(int jn, std::initializer_list<double> pattern, double amp = 0) {
        st.JwAtt.SetAttrTypseg(jn, static_cast<int>(pattern.size()));
        st.JwAtt.SetAttrTyppat(jn, std::vector<double>(pattern));
        st.JwAtt.SetAttrTypamp(jn, amp);
        st.JwAtt.SetAttrTypPit(jn);
    }

    std::vector<rec::Line> Lines() const { return rc.all<rec::Line>(); }
    // Lines drawn with the one-pixel dot stroke from (x, y) to (x + 1, y).
    static bool IsDot(const rec::Line& l) {
        return l.stroke.thickness == 1 && l.b.x() == l.a.x() + 1 && l.b.y() == l.a.y();
    }

    JwState st;
    JwViewport vp;
    RecordingCanvas rc;
    TGraph g{rc, st, st.JwAtt, vp};
};

inline void ExpectPoint(QPointF actual, double x, double y, const char* what = "") {
    EXPECT_NEAR(actual.x(), x, 1e-9) << what;
    EXPECT_NEAR(actual.y(), y, 1e-9) << what;
}

} // namespace qelt
