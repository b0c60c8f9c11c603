// The texts of real Jw_cad drawings and figures: their font names find IPA fonts, and each text,
// drawn alone at a legible size with its start in the middle of the view, draws glyphs.

#include "TextTestFixture.h"
#include "formats/JwsData.h"
#include "formats/JwwData.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

namespace qelt::text_test {
namespace {

// Reads every sample drawing and figure once for each test, then holds each text against this set
// of IPA families. The font test resolves each distinct font name one time. The drawing test
// reuses a single fixture canvas and re-centres the view for each text in turn. Both tests skip
// when the sample folder yields no texts.
const QSet<QString> kIpa = {"IPAGothic", "IPAMincho", "IPAPGothic", "IPAPMincho"};

// Every text entity of the sample drawings (JWW) and figures (JWS), without image texts.
QList<TEntJwwMoji> SampleTexts() {
    QList<TEntJwwMoji> texts;
    // The temporary folder must outlive every FileIn call, because figures bind their images into
    // it; it is removed when the function returns.
    QTemporaryDir images;
    const auto collect = [&](const JwEntityLists& d) {
        for (int i = 0; i < d.EntMojiN; ++i)
            if (!IsImageText(d.EntMoji[i].str)) texts << d.EntMoji[i];
    };
    for (const char* kind : {"jww", "jws"}) {
        const QDir folder(QStringLiteral(QELT_SAMPLES_DIR "/") + kind);
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            // The extension is compared in lower case, so "A.JWW" is read as well; files with any
            // other extension are skipped.
            const QString ext = name.section(u'.', -1).toLower();
            if (ext == u"jww") {
                TJwwData d;
                d.BindImageExr = true;
                d.FileIn(folder.filePath(name));
                collect(d);
            } else if (ext == u"jws") {
                TJwsData d;
                d.BindImageFolder = images.path() + "/";
                d.BindImageExr = true;
                d.FileIn(folder.filePath(name));
                collect(d);
            }
        }
    }
    return texts;
}

// GTEST_SKIP returns from the current function, so this macro only works written directly in a
// test body.
#define REQUIRE_SAMPLES(texts)                                                                     \
    if ((texts).isEmpty()) GTEST_SKIP() << "no sample drawings at " QELT_SAMPLES_DIR

TEST(TextSamples, EveryFontNameFindsAnIpaFont) {
    const QList<TEntJwwMoji> texts = SampleTexts();
    REQUIRE_SAMPLES(texts);
    const FontResolver fonts = IpaFonts();
    QSet<QString> names;
    for (const TEntJwwMoji& t : texts)
        names << t.strFontName;
    RecordProperty("font names", static_cast<int>(names.size()));
    for (const QString& name : names) {
        const QString family = fonts.resolve(name);
        EXPECT_TRUE(kIpa.contains(family)) << name.toStdString() << " → " << family.toStdString();
        if (name.contains(u"明朝")) {
            EXPECT_TRUE(family.contains(u"Mincho")) << name.toStdString();
        }
    }
}

class TextSamplesDrawn : public TextTest {};

TEST_F(TextSamplesDrawn, EveryTextDrawsGlyphs) {
    const QList<TEntJwwMoji> texts = SampleTexts();
    REQUIRE_SAMPLES(texts);
    RecordProperty("texts", static_cast<int>(texts.size()));
    st.JwFileName = QStringLiteral("C:\\jww\\sample.jww");
    st.JwFileDate = QDateTime(QDate(2020, 2, 2), QTime(10, 0));
    for (const TEntJwwMoji& e : texts) {
        // A vertical text swaps height and width and takes the "@" form of its font name before it
        // is drawn.
        const bool vertical = e.att.sFlg & 0x20;
        const double h = vertical ? e.dSizeX : e.dSizeY;
        const double w = vertical ? e.dSizeY : e.dSizeX;
        const QString font = vertical ? u'@' + e.strFontName : e.strFontName;
        if (!(std::fabs(h) > 1e-10)) continue; // no height: nothing to look at
        // 20 pixels high, the start in the middle of a 400 × 400 view.
        const double scale = 20 / std::fabs(h);
        // For h = 4 the scale is 5 pixels per mm, so the view spans the start point ± 40 mm in
        // both directions.
        SetView(scale, 400, 400);
        vp.ViewMinX = e.start_x - 200 / scale;
        vp.ViewMaxX = e.start_x + 200 / scale;
        vp.ViewMinY = e.start_y - 200 / scale;
        vp.ViewMaxY = e.start_y + 200 / scale;
        // Clearing the recorder makes Texts() hold only the glyphs of this one text.
        rc.reset();
        const int code =
            text.GLAText3(e.start_x, e.start_y, e.end_x, e.end_y, h, w, e.dKankaku, 0, font, e.str);
        SCOPED_TRACE(e.str.toStdString() + " in " + font.toStdString());
        // A return of −1 is accepted only when the text's width exceeds 3000 pixels at this scale.
        if (code == -1) {
            EXPECT_GT(std::fabs(w) * scale, 3000);
            continue;
        }
        // A positive return must have recorded at least one glyph; a zero return only has its
        // fonts checked.
        if (code > 0) {
            EXPECT_FALSE(Texts().empty());
        }
        for (const rec::Text& t : Texts())
            EXPECT_TRUE(kIpa.contains(t.font.family));
    }
}

} // namespace
} // namespace qelt::text_test
