// Font names of drawings resolve to installed Japanese families, and text drawn through the
// QPainter canvas shows real glyphs in the cells it should occupy.

#include "render/Fonts.h"
#include "render/GraText.h"
#include "render/Graph.h"
#include "render/JwState.h"
#include "render/QPainterCanvas.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QRawFont>

namespace qelt {
namespace {

const QStringList kDebianIpa = {"DejaVu Sans", "IPAGothic", "IPAMincho", "IPAPGothic",
                                "IPAPMincho"};
const QStringList kIpaJapanese = {"IPAGothic", "IPAPGothic", "IPAMincho", "IPAPMincho"};

TEST(FontResolver, JwCadNamesFindTheIpaFontOfTheirKind) {
    const FontResolver fonts(kDebianIpa, kIpaJapanese);
    const struct {
        const char16_t* name;
        const char* family;
    } cases[] = {
        {u"ＭＳ ゴシック", "IPAGothic"},
        {u"MS Gothic", "IPAGothic"},
        {u"ＭＳ Ｐゴシック", "IPAPGothic"},
        {u"MS PGothic", "IPAPGothic"},
        {u"ＭＳ 明朝", "IPAMincho"},
        {u"MS Mincho", "IPAMincho"},
        {u"ＭＳ Ｐ明朝", "IPAPMincho"},
        {u"MS PMincho", "IPAPMincho"},
        {u"ＭＳ ＵＩ Gothic", "IPAPGothic"}, // the UI face is proportional
        {u"MS UI Gothic", "IPAPGothic"},
        {u"HG明朝E", "IPAMincho"}, // other Mincho faces
        {u"HGP明朝B", "IPAPMincho"},
        {u"HG丸ｺﾞｼｯｸM-PRO", "IPAGothic"},
        {u"Arial", "IPAGothic"}, // anything missing: a Japanese Gothic
        {u"", "IPAGothic"},
        {u"@ＭＳ 明朝", "IPAMincho"},    // a vertical mark the renderer left
        {u"dejavu sans", "DejaVu Sans"}, // installed fonts are used as they are
        {u"ipamincho", "IPAMincho"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fonts.resolve(QString::fromUtf16(c.name)), QString::fromLatin1(c.family))
            << QString::fromUtf16(c.name).toStdString();
    }
}

TEST(FontResolver, FallsBackWhenTheIpaFontsAreMissing) {
    const struct {
        const char* what;
        QStringList installed, japanese;
        const char16_t* name;
        const char* family;
    } cases[] = {
        {"no Mincho: a Gothic", {"IPAGothic"}, {"IPAGothic"}, u"ＭＳ 明朝", "IPAGothic"},
        {"no fixed Gothic: the proportional one",
         {"IPAPGothic"},
         {"IPAPGothic"},
         u"MS Gothic",
         "IPAPGothic"},
        {"another Japanese font",
         {"DejaVu Sans", "Noto Sans CJK JP"},
         {"Noto Sans CJK JP"},
         u"MS Gothic",
         "Noto Sans CJK JP"},
        {"nothing known: the IPA name", {}, {}, u"MS Mincho", "IPAMincho"},
        {"nothing known, not Mincho", {}, {}, u"Arial", "IPAGothic"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FontResolver(c.installed, c.japanese).resolve(QString::fromUtf16(c.name)),
                  QString::fromLatin1(c.family))
            << c.what;
    }
}

// --- Through fontconfig and QPainter -----------------------------------------------------

// Fonts need the GUI application; it is made once and kept for the rest of the run.
bool HaveGuiApp() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    if (QCoreApplication::instance()) return false;
    static int argc = 1;
    static char name[] = "qelt_render_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // NOLINT: lives until the process ends
    return true;
}

#define REQUIRE_JAPANESE_FONTS()                                                                   \
    do {                                                                                           \
        if (!HaveGuiApp()) GTEST_SKIP() << "another application object exists";                    \
        if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty())                            \
            GTEST_SKIP() << "no Japanese font installed (scripts/deps.sh installs the IPA ones)";  \
    } while (0)

// Whether the family has real glyphs (not the missing-glyph box) for every character of s.
bool HasGlyphs(const QString& family, const QString& s) {
    QFont f(family);
    f.setPixelSize(64);
    const QRawFont raw = QRawFont::fromFont(f);
    if (!raw.isValid() || raw.familyName().compare(family, Qt::CaseInsensitive) != 0) return false;
    const QList<quint32> glyphs = raw.glyphIndexesForString(s);
    return !glyphs.isEmpty() && !glyphs.contains(0u);
}

TEST(FontResolver, SystemFamiliesHaveJapaneseGlyphs) {
    REQUIRE_JAPANESE_FONTS();
    const FontResolver& fonts = FontResolver::System();
    for (const char16_t* name : {u"ＭＳ ゴシック", u"MS Mincho", u"ＭＳ Ｐ明朝", u"MS UI Gothic",
                                 u"Arial", u"No Such Font"}) {
        const QString family = fonts.resolve(QString::fromUtf16(name));
        EXPECT_TRUE(HasGlyphs(family, QStringLiteral("漢字かなカナ、。")))
            << QString::fromUtf16(name).toStdString() << " → " << family.toStdString();
    }
}

struct InkBox {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1, count = 0;
    bool empty() const { return count == 0; }
};

// Dark pixels inside (or, with outside = true, outside) the rectangle.
InkBox Ink(const QImage& img, const QRect& r, bool outside = false) {
    InkBox b;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (r.contains(x, y) == outside || qGray(img.pixel(x, y)) > 160) continue;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
            ++b.count;
        }
    }
    return b;
}

// The view of TextTest: (x, y) mm lands at (10·x, 300 − 10·y) on a 400 × 300 image.
QImage DrawText(const QString& font, const QString& s, double h, double w, double sp) {
    JwState st;
    JwViewport vp;
    vp.ViewScale = 10;
    vp.ViewWidthPx = 400;
    vp.ViewHeightPx = 300;
    vp.ViewMaxX = 40;
    vp.ViewMaxY = 30;
    QImage img(400, 300, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        QPainterCanvas canvas(&img);
        TGraph g(canvas, st, st.JwAtt, vp);
        TGraphText text(g);
        g.GPenSet(0xFF000000u, 0, 1);
        text.GLAText3(2, 10, 30, 10, h, w, sp, 0, font, s);
    }
    return img;
}

// Each glyph fills its cell: ink inside the cell, reaching across most of it both ways, and
// none outside the cells. Tofu boxes would make two different characters look the same.
TEST(TextPixels, JapaneseGlyphsFillTheirCells) {
    REQUIRE_JAPANESE_FONTS();
    const struct {
        const char16_t* font;
        double h, w;
    } cases[] = {
        {u"ＭＳ ゴシック", 8, 8}, // square cells
        {u"ＭＳ 明朝", 8, 8},
        {u"ＭＳ ゴシック", 6, 12}, // glyphs stretched to twice their width
        {u"ＭＳ 明朝", 10, 5},     // … and squeezed to half
    };
    for (const auto& c : cases) {
        const QString font = QString::fromUtf16(c.font);
        SCOPED_TRACE(font.toStdString() + " h " + std::to_string(c.h) + " w " +
                     std::to_string(c.w));
        const QImage img = DrawText(font, QStringLiteral("漢字"), c.h, c.w, 2);
        const int cw = int(std::lround(c.w * 10)), ch = int(std::lround(c.h * 10));
        const QRect first(20, 200 - ch, cw, ch);
        const QRect second(20 + cw + 20, 200 - ch, cw, ch);
        QImage glyphs[2];
        int i = 0;
        for (const QRect& cell : {first, second}) {
            const InkBox ink = Ink(img, cell.adjusted(-3, -3, 3, 3));
            ASSERT_FALSE(ink.empty());
            EXPECT_GE(ink.left, cell.left() - 1);
            EXPECT_LE(ink.right, cell.right() + 1);
            EXPECT_GE(ink.top, cell.top() - 1);
            EXPECT_LE(ink.bottom, cell.bottom() + 1);
            EXPECT_GE(ink.right - ink.left + 1, 0.75 * cw) << "glyph narrower than its cell";
            EXPECT_GE(ink.bottom - ink.top + 1, 0.75 * ch) << "glyph lower than its cell";
            glyphs[i++] = img.copy(cell);
        }
        const QRect both = first.united(second).adjusted(-2, -2, 2, 2);
        EXPECT_TRUE(Ink(img, both, true).empty()) << "ink outside the cells";
        EXPECT_NE(glyphs[0], glyphs[1]) << "two characters drawn alike: missing glyphs";
    }
}

} // namespace
} // namespace qelt
