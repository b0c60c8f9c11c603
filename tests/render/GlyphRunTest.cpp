// Texts drawn from cached glyph runs against the same texts drawn one character at a time with
// drawText, the way the canvas drew them before runs: the pictures must agree up to the
// anti-aliasing of glyph edges, for every style, direction and kind of character, for the
// bundled text sample and for real drawings.

#include "GuiApp.h"
#include "TextTestFixture.h"
#include "formats/JwsData.h"
#include "formats/JwwData.h"
#include "render/QPainterCanvas.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <thread>

namespace qelt::text_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// How two pictures of the same texts differ. Ink is how far a pixel is from white, summed
// over the channels; a pixel counts as inked when either picture has some there.
struct Difference {
    int largest = 0;      // the largest difference of one channel
    long strong = 0;      // pixels differing by more than kEdgeLevels in some channel
    long inked = 0;       // pixels with ink in either picture
    double inkRatio = 1;  // total ink of the run picture over that of the per-character one
    QPoint where{-1, -1}; // a pixel with the largest difference
};

// Anti-aliasing moves a glyph edge's coverage by a fraction of a pixel; more than this many
// levels (of 255) is a visible change of that pixel.
constexpr int kEdgeLevels = 96;

Difference Compare(const QImage& perChar, const QImage& runs) {
    Difference d;
    long inkA = 0, inkB = 0;
    for (int y = 0; y < perChar.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(perChar.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(runs.constScanLine(y));
        for (int x = 0; x < perChar.width(); ++x) {
            const int da = 765 - qRed(a[x]) - qGreen(a[x]) - qBlue(a[x]);
            const int db = 765 - qRed(b[x]) - qGreen(b[x]) - qBlue(b[x]);
            inkA += da;
            inkB += db;
            if (da > 0 || db > 0) ++d.inked;
            const int m =
                std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                          std::abs(qBlue(a[x]) - qBlue(b[x]))});
            if (m > kEdgeLevels) ++d.strong;
            if (m > d.largest) {
                d.largest = m;
                d.where = {x, y};
            }
        }
    }
    d.inkRatio = inkA > 0 ? double(inkB) / double(inkA) : (inkB == 0 ? 1 : 0);
    return d;
}

// The pictures agree when the total ink is the same within 2 % and at most 1 % of the inked
// pixels (and never more than a handful where little is drawn) differ visibly.
void ExpectSamePicture(const Difference& d, const std::string& what) {
    EXPECT_GT(d.inked, 0) << what << ": nothing was drawn";
    EXPECT_NEAR(d.inkRatio, 1.0, 0.02) << what;
    EXPECT_LE(d.strong, std::max(4L, d.inked / 100))
        << what << ": largest difference " << d.largest << " at (" << d.where.x() << ", "
        << d.where.y() << ") of " << d.inked << " inked pixels";
}

using Scene = std::function<void(TGraph&, TGraphText&)>;

class GlyphRunTest : public ::testing::Test {
protected:
    GlyphRunTest() {
        EnsureGuiApp();
        SetView(10, 400, 300);
    }
    void SetView(double scale, int widthPx, int heightPx) {
        SetCornerView(vp, scale, widthPx, heightPx);
    }

    // The scene drawn with the drawing's facts of `state` (the fixture's by default).
    QImage Render(bool runs, const Scene& scene, const JwState* state = nullptr) {
        const JwState& s = state ? *state : st;
        QImage image(vp.ViewWidthPx, vp.ViewHeightPx, QImage::Format_ARGB32_Premultiplied);
        QPainterCanvas canvas(&image);
        canvas.setGlyphRuns(runs);
        EXPECT_EQ(canvas.glyphRuns(), runs);
        TGraph g(canvas, s, s.JwAtt, vp);
        g.GCls(kWhite);
        g.GPenSet(0xFF000000u, 0, 1);
        TGraphText text(g, fonts);
        scene(g, text);
        canvas.end();
        return image;
    }

    // The scene both ways; the pictures are kept in the test's output folder when they differ.
    Difference Both(const Scene& scene, const QString& name) {
        const QImage perChar = Render(false, scene);
        const QImage runs = Render(true, scene);
        const Difference d = Compare(perChar, runs);
        if (d.strong > 0 && qEnvironmentVariableIsSet("QELT_GLYPH_DIFF_DIR")) {
            const QString dir = qEnvironmentVariable("QELT_GLYPH_DIFF_DIR");
            perChar.save(dir + "/" + name + "-chars.png");
            runs.save(dir + "/" + name + "-runs.png");
        }
        return d;
    }

    JwState st;
    JwViewport vp;
    FontResolver fonts = IpaFonts();
};

const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kMincho = QStringLiteral("ＭＳ 明朝");

TEST_F(GlyphRunTest, TextsLookAsTheyDidCharacterByCharacter) {
    const struct {
        const char* name;
        QString font, s;
        int style;
        double angle, h, w, sp;
    } cases[] = {
        {"plain", kGothic, QStringLiteral("平面図 Plan 1:100"), 0, 0, 3, 3, 0.3},
        {"mincho", kMincho, QStringLiteral("南側立面図　Ｓ＝１／１００"), 0, 0, 2.5, 2.5, 0},
        {"bold", kGothic, QStringLiteral("太字 Bold 収納"), kFontBold, 0, 3, 3, 0.3},
        {"italic", kMincho, QStringLiteral("斜体 Italic 洋室"), kFontItalic, 0, 3, 3, 0.3},
        {"bold-italic", kGothic, QStringLiteral("太斜体 WB"), kFontBold | kFontItalic, 0, 3, 3,
         0.3},
        {"underline", kGothic, QStringLiteral("下線 Under"), kFontUnderline, 0, 3, 3, 0.3},
        {"strike-out", kMincho, QStringLiteral("取消 Strike"), kFontStrikeOut, 0, 3, 3, 0.3},
        {"narrow", kGothic, QStringLiteral("ｸﾛｰｾﾞｯﾄ W=120"), 0, 0, 3, 1.8, 0.2},
        {"wide", kMincho, QStringLiteral("広い字 wide"), 0, 0, 2, 3.5, 0.5},
        {"rotated", kGothic, QStringLiteral("斜め 30° text"), 0, kPi / 6, 3, 3, 0.3},
        {"upside-down", kMincho, QStringLiteral("逆さ ABC"), kFontBold, kPi, 3, 3, 0.3},
        {"vertical", u'@' + kGothic, QStringLiteral("縦書き（括弧）。ー～ＡＢ．ab"), 0, -kPi / 2,
         2.5, 2.5, 0.3},
        {"vertical-mincho", u'@' + kMincho, QStringLiteral("「鍵」、設計。１２"), kFontItalic,
         -kPi / 2, 2.5, 2.5, 0.3},
        {"fallback", kGothic, QStringLiteral("代替 Ǆ 가나 𠮷 ☃"), 0, 0, 3, 3, 0.3},
        {"codes", kGothic, QStringLiteral("面積 12m^u2 ^d3 ^o^w"), 0, 0, 3, 3, 0.3},
        {"small", kGothic, QStringLiteral("小さい文字 small text 1,820"), 0, 0, 1.1, 1.1, 0.1},
    };
    for (const auto& c : cases) {
        const bool vertical = c.font.startsWith(u'@');
        const double x1 = vertical ? 20 : 2, y1 = vertical ? 28 : 15;
        const Difference d = Both(
            [&](TGraph&, TGraphText& text) {
                text.GLAText3(x1, y1, x1 + 10 * std::cos(c.angle), y1 + 10 * std::sin(c.angle), c.h,
                              c.w, c.sp, c.style, c.font, c.s);
            },
            QString::fromLatin1(c.name));
        ExpectSamePicture(d, c.name);
        RecordProperty(c.name, d.largest);
    }
}

// Single cells: mirrored and under a rotated view, where every cell has its own matrix.
TEST_F(GlyphRunTest, MirroredCellsAndTheTurnedViewLookTheSame) {
    const Difference mirrored = Both(
        [](TGraph&, TGraphText& text) {
            text.GLAText2(0, 0, 0, 1, 1, 0, 0, kGothic, QStringLiteral(" ")); // sets the font
            for (int i = 0; i < 8; ++i)
                text.GLAText1(4 + 4.5 * i, 12, -4, 4, i * kPi / 4, 4, QStringLiteral("鏡"));
        },
        "mirrored");
    ExpectSamePicture(mirrored, "mirrored");
    const Difference turned = Both(
        [](TGraph& g, TGraphText& text) {
            g.AxisOx = 20;
            g.AxisOy = 15;
            g.AxisAn = kPi / 5;
            text.GLAText3(5, 15, 35, 15, 3, 3, 0.3, kFontBold, kMincho,
                          QStringLiteral("回転した表示 Turned"));
        },
        "turned-view");
    ExpectSamePicture(turned, "turned view");
}

// The painter keeps a run's transform and pen until something else is drawn: lines, shapes,
// texts drawn one character at a time and images after a run land where they did before.
TEST_F(GlyphRunTest, WhatFollowsARunIsDrawnInTheCanvasTransform) {
    const Difference d = Both(
        [](TGraph& g, TGraphText& text) {
            Canvas& C = g.canvas();
            C.setTransform(Affine::rotate(0.1) * Affine::translate(15, -10));
            text.GLAText3(2, 20, 12, 22, 3, 3, 0.3, 0, kGothic, QStringLiteral("回転 Run"));
            C.drawLine({20, 60}, {300, 70});
            text.GLAText3(2, 12, 12, 12, 3, 3, 0.3, kFontBold, kMincho, QStringLiteral("太字"));
            const QPointF tri[] = {{200, 100}, {260, 100}, {230, 150}};
            C.fillPolygon(tri);
            text.GLAText3(20, 12, 30, 12, 3, 3, 0.3, 0, kGothic, QStringLiteral("字"));
            C.drawRect(QRectF(40, 200, 80, 30));
            text.GLAText3(2, 5, 12, 5, 3, 3, 0.3, kFontUnderline, kGothic, QStringLiteral("下線"));
            QImage red(4, 4, QImage::Format_ARGB32);
            red.fill(0xFFFF0000u);
            C.drawImage(red, QRectF(0, 0, 4, 4), QRectF(300, 200, 40, 40));
        },
        "mixed");
    ExpectSamePicture(d, "mixed");
    EXPECT_EQ(d.largest, 0) << "the same operations in the same places";
}

// --- The glyph cache and the backends -----------------------------------------------------

TEST(GlyphCache, CharactersTheFamilyLacksComeFromTheFallbackFont) {
    EnsureGuiApp();
    GlyphCache cache;
    GlyphCache::Face& face = cache.face(CanvasFont{"IPAGothic", 20, 0});
    const struct {
        char32_t c;
        bool own; // drawn with IPAGothic itself
    } cases[] = {{U'漢', true}, {U'A', true}, {U'ა', false}, {U'Ǆ', false}};
    for (const auto& c : cases) {
        const std::span<const GlyphCache::Glyph> glyphs = cache.glyphs(face, c.c);
        ASSERT_EQ(glyphs.size(), 1u) << uint32_t(c.c);
        EXPECT_NE(glyphs[0].index, 0u) << uint32_t(c.c) << " has a glyph of its own";
        EXPECT_EQ(cache.rawFont(glyphs[0].font).familyName() == u"IPAGothic", c.own)
            << uint32_t(c.c) << " drawn with "
            << cache.rawFont(glyphs[0].font).familyName().toStdString();
        // The glyph stands on the family's base line whichever font draws it.
        EXPECT_NEAR(glyphs[0].pos.y(), face.ascent, 1e-9) << uint32_t(c.c);
    }
    EXPECT_TRUE(cache.glyphs(face, U' ').size() <= 1);
    EXPECT_EQ(GlyphCache::singleCodePoint(u"𠮷"), std::optional<char32_t>(U'𠮷'));
    EXPECT_EQ(GlyphCache::singleCodePoint(u"ab"), std::nullopt);
    EXPECT_EQ(GlyphCache::singleCodePoint(u""), std::nullopt);
}

// Faces are kept per family, style and whole pixel size; past its bound the cache starts
// again, and what it answers afterwards is still right.
TEST(GlyphCache, StaysBoundedAndRightPastItsBound) {
    EnsureGuiApp();
    GlyphCache cache;
    GlyphCache::Face& first = cache.face(CanvasFont{"IPAMincho", 12.4, kFontBold});
    EXPECT_EQ(first.whole, 12);
    EXPECT_TRUE(first.font.bold());
    EXPECT_EQ(&cache.face(CanvasFont{"IPAMincho", 11.6, kFontBold | kFontUnderline}), &first)
        << "underline is not part of a face; 11.6 rounds to 12";
    const std::vector<GlyphCache::Glyph> before(cache.glyphs(first, U'字').begin(),
                                                cache.glyphs(first, U'字').end());
    for (int size = 1; size <= 300; ++size) { // the bound is 256 faces
        GlyphCache::Face& f = cache.face(CanvasFont{"IPAGothic", double(size), 0});
        ASSERT_EQ(f.whole, size);
        ASSERT_FALSE(cache.glyphs(f, U'図').empty());
    }
    EXPECT_LE(cache.rawFontCount(), 256) << "raw fonts are dropped with their faces";
    GlyphCache::Face& again = cache.face(CanvasFont{"IPAMincho", 12, kFontBold});
    const std::span<const GlyphCache::Glyph> after = cache.glyphs(again, U'字');
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0].index, before[0].index);
    EXPECT_EQ(after[0].pos, before[0].pos);
}

// SVG and PDF keep drawing characters with drawText, which writes them as text.
TEST(GlyphRunBackends, OnlyImagesDrawGlyphRuns) {
    EnsureGuiApp();
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QBuffer svgBuffer, pdfBuffer;
    svgBuffer.open(QIODevice::WriteOnly);
    pdfBuffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&svgBuffer);
    svg.setSize(QSize(10, 10));
    QPdfWriter pdf(&pdfBuffer);
    const struct {
        const char* name;
        QPaintDevice* device;
        bool runs;
    } cases[] = {{"image", &image, true}, {"svg", &svg, false}, {"pdf", &pdf, false}};
    for (const auto& c : cases) {
        QPainterCanvas canvas(c.device);
        EXPECT_EQ(canvas.glyphRuns(), c.runs) << c.name;
        canvas.setGlyphRuns(true);
        EXPECT_EQ(canvas.glyphRuns(), c.runs) << c.name;
    }
}

// Two threads drawing at once, each on its own canvas, get the picture one thread gets alone.
TEST_F(GlyphRunTest, TwoThreadsDrawTheSamePictureAtOnce) {
    const Scene scene = [](TGraph&, TGraphText& text) {
        for (int i = 0; i < 20; ++i)
            text.GLAText3(1, 1 + 1.4 * i, 11, 1 + 1.4 * i + i * 0.3, 1.2 + 0.1 * i, 1.2, 0.1, i % 4,
                          i % 2 ? kGothic : kMincho,
                          QStringLiteral("並行 %1 描画 가 Ǆ テキスト").arg(i));
    };
    const QImage alone = Render(true, scene);
    QImage a, b;
    JwState st2;
    std::thread other([&] { b = Render(true, scene, &st2); });
    a = Render(true, scene);
    other.join();
    EXPECT_EQ(a, alone);
    EXPECT_EQ(b, alone);
}

// --- Drawings ----------------------------------------------------------------------------

// The texts of a drawing (JWW) or figure (JWS), without image texts; none when it cannot be
// read.
QList<TEntJwwMoji> TextsOf(const QString& path) {
    QList<TEntJwwMoji> texts;
    QTemporaryDir images;
    const auto collect = [&](const JwEntityLists& d) {
        for (int i = 0; i < d.EntMojiN; ++i)
            if (!IsImageText(d.EntMoji[i].str)) texts << d.EntMoji[i];
    };
    if (path.endsWith(u".jww", Qt::CaseInsensitive)) {
        TJwwData d;
        d.BindImageExr = true;
        d.FileIn(path);
        collect(d);
    } else {
        TJwsData d;
        d.BindImageFolder = images.path() + "/";
        d.BindImageExr = true;
        d.FileIn(path);
        collect(d);
    }
    return texts;
}

// Every text of the drawing as the drawing dispatch hands it over: a vertical text swaps its
// height and width and writes vertically; the text type's ten-thousands give the style.
void DrawTexts(TGraph& g, TGraphText& text, const QList<TEntJwwMoji>& texts) {
    for (const TEntJwwMoji& e : texts) {
        const bool vertical = (e.att.sFlg & 0x20) != 0;
        const uint32_t type = e.nMojiShu;
        const int style = type >= 30000 ? 3 : type >= 20000 ? 1 : type >= 10000 ? 2 : 0;
        g.GPenSet(0xFF000000u, 0, 1);
        text.GLAText3(e.start_x, e.start_y, e.end_x, e.end_y, vertical ? e.dSizeX : e.dSizeY,
                      vertical ? e.dSizeY : e.dSizeX, e.dKankaku, style,
                      vertical ? u'@' + e.strFontName : e.strFontName, e.str);
    }
}

class GlyphRunDrawings : public GlyphRunTest {
protected:
    // The drawing's texts in a 1600 × 1130 view fitting their start points, and at four times
    // that scale about their middle, where most texts are legible.
    void ExpectSameTexts(const QString& path) {
        const QList<TEntJwwMoji> texts = TextsOf(path);
        ASSERT_FALSE(texts.isEmpty()) << path.toStdString() << " has no texts";
        double minX = texts[0].start_x, maxX = minX, minY = texts[0].start_y, maxY = minY;
        double tallest = 0; // a view at least 30 texts high, for a drawing of few texts
        for (const TEntJwwMoji& e : texts) {
            tallest = std::max({tallest, std::fabs(e.dSizeX), std::fabs(e.dSizeY)});
            minX = std::min(minX, e.start_x);
            maxX = std::max(maxX, e.start_x);
            minY = std::min(minY, e.start_y);
            maxY = std::max(maxY, e.start_y);
        }
        const int wPx = 1600, hPx = 1130;
        const double least = std::max(30 * tallest, 1.0);
        const double fit =
            std::min(wPx / std::max(maxX - minX, least), hPx / std::max(maxY - minY, least)) * 0.9;
        for (const double zoom : {1.0, 4.0}) {
            const double scale = fit * zoom;
            const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
            vp.ViewScale = scale;
            vp.ViewWidthPx = wPx;
            vp.ViewHeightPx = hPx;
            vp.ViewMinX = cx - wPx / 2 / scale;
            vp.ViewMaxX = cx + wPx / 2 / scale;
            vp.ViewMinY = cy - hPx / 2 / scale;
            vp.ViewMaxY = cy + hPx / 2 / scale;
            const QString name = QFileInfo(path).completeBaseName() + "-x" + QString::number(zoom);
            const Difference d =
                Both([&](TGraph& g, TGraphText& text) { DrawTexts(g, text, texts); }, name);
            ExpectSamePicture(d, name.toStdString());
            RecordProperty(name.toStdString(), d.largest);
        }
    }
};

TEST_F(GlyphRunDrawings, TheBundledTextSample) {
    const QString path = QStringLiteral(QELT_BUNDLED_SAMPLES_DIR "/legend-texts.jww");
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "no bundled text sample at " << path.toStdString();
    ExpectSameTexts(path);
}

// A few real drawings and figures with many texts of every kind, when they are there.
TEST_F(GlyphRunDrawings, RealDrawings) {
    const QString names[] = {
        QStringLiteral("jww/木造平面例.jww"), QStringLiteral("jww/Ａマンション平面例.jww"),
        QStringLiteral("jww/サンプル.jww"), QStringLiteral("jws/立面__親綱文字.jws")};
    int found = 0;
    for (const QString& name : names) {
        const QString path = QStringLiteral(QELT_SAMPLES_DIR "/") + name;
        if (!QFileInfo::exists(path)) continue;
        ++found;
        SCOPED_TRACE(name.toStdString());
        ExpectSameTexts(path);
    }
    if (found == 0) GTEST_SKIP() << "no real drawings at " QELT_SAMPLES_DIR;
}

} // namespace
} // namespace qelt::text_test
