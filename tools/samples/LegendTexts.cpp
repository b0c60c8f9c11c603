// legend-texts.jww: a key sheet of texts and what is built from them — the ten text types,
// fonts and styles, vertical writing, trailing spacing marks, text variables (file, dates in
// both calendars, scales, memo) and control codes (super- and subscripts, overstrikes, styles,
// colours, fonts), dimensions (also inside transformed blocks, where their values are computed
// again), nested, rotated and mirrored blocks, and an embedded picture cropped and turned.

#include "samples/BundledSamples.h"
#include "samples/Sheet.h"

#include <utility>

namespace qelt::samples {
namespace {

const TextStyle kValue{2.5, 0, 0, 2};
const QString kMincho = QStringLiteral("ＭＳ 明朝");

constexpr double kScale = 100;
enum Block : uint32_t { kArrow = 1, kCompass, kBeam, kFramedLogo };

void TextTypes(Sketch& s) {
    KeyHeading(s, -195, 116, QStringLiteral("文字種"));
    // The text-type table of a new drawing: size, spacing, colour.
    const struct {
        double size, spacing;
        int color;
    } types[] = {{2, 0, 1}, {2.5, 0, 1}, {3, 0.5, 2}, {4, 0.5, 2}, {5, 0.5, 3},
                 {6, 1, 3}, {7, 1, 4},   {8, 1, 4},   {9, 1, 5},   {10, 1, 5}};
    double y = 112.5;
    for (int t = 1; t <= 10; ++t) {
        const auto& type = types[t - 1];
        y -= type.size;
        s.pen(type.color);
        s.text(-195, y, QStringLiteral("文字種%1 あア亜Aa1").arg(t),
               TextStyle{type.size, 0, type.spacing, uint32_t(t)});
        y -= 1.8;
    }
}

void FontsAndStyles(Sketch& s) {
    KeyHeading(s, -195, 31, QStringLiteral("書体・飾り・角度"));
    const struct {
        const char* text;
        const char* font;
        uint32_t type;
    } rows[] = {
        {"ＭＳ ゴシック：図面の文字 ABC", "ＭＳ ゴシック", 3},
        {"ＭＳ 明朝：図面の文字 ABC", "ＭＳ 明朝", 3},
        {"ＭＳ Ｐゴシック：図面の文字 ABC", "ＭＳ Ｐゴシック", 3},
        {"ＭＳ Ｐ明朝：図面の文字 ABC", "ＭＳ Ｐ明朝", 3},
        {"太字（文字種 20000 番台）", "ＭＳ ゴシック", 20003},
        {"斜体（文字種 10000 番台）", "ＭＳ ゴシック", 10003},
        {"太字斜体（30000 番台）", "ＭＳ ゴシック", 30003},
        {"半角ｶﾀｶﾅ ｼｽﾃﾑｷｯﾁﾝ", "ＭＳ ゴシック", 3},
    };
    double y = 24;
    for (const auto& r : rows) {
        s.pen(2);
        s.text(-195, y, QString::fromUtf8(r.text),
               TextStyle{3, 0, 0.3, r.type, QString::fromUtf8(r.font)});
        y -= 4.6;
    }
    s.pen(6);
    s.text(-195, -14, QStringLiteral("字　間　隔"), TextStyle{3, 0, 3, 3});
    s.pen(8);
    s.text(-160, -19, QStringLiteral("横長の文字"), TextStyle{3, 5, 0.3, 0});
    s.text(-124, -21, QStringLiteral("30°回転した文字"), TextStyle{3, 0, 0.3, 3}, 30);
}

void Vertical(Sketch& s) {
    KeyHeading(s, -68, 116, QStringLiteral("縦書き"), 58);
    const struct {
        const char* text;
        bool mincho;
    } columns[] = {
        {"縦書きの図面名", false},     {"括弧（かっこ）と「鉤」", false},
        {"句読点、。長音ー～", false}, {"小数１．５と角度９０°", false},
        {"明朝体の縦書き", true},
    };
    double x = -66;
    for (const auto& c : columns) {
        s.pen(2);
        s.verticalText(
            x, 110, QString::fromUtf8(c.text),
            TextStyle{4, 0, 0.5, 4, c.mincho ? kMincho : QStringLiteral("ＭＳ ゴシック")});
        x += 11;
    }
}

void Spacing(Sketch& s) {
    KeyHeading(s, -68, 22, QStringLiteral("文字の割付"), 58);
    // The boxes show how far each text reaches: a final "･" or "・" adds its width to the gaps,
    // "^" and a digit at the end shrinks characters and gaps.
    const struct {
        const char* text;
        const char* note;
    } rows[] = {
        {"均等割付･", "末尾の半角中点で字間を広げる"},
        {"割付・・", "末尾の中点二つ分を字間へ"},
        {"ABCDEFGH^3", "末尾の^3で縮小"},
    };
    double y = 14;
    for (const auto& r : rows) {
        const QString text = QString::fromUtf8(r.text);
        const TextStyle style{3.5, 0, 0.5, 4};
        s.pen(1);
        s.rect(-66, y - 0.5, -66 + Sketch::TextLength(text, style), y + 4);
        s.pen(2);
        s.text(-66, y, text, style);
        s.text(-66, y - 3.5, QString::fromUtf8(r.note), kKeyTiny);
        y -= 11;
    }
}

void Variables(Sketch& s) {
    KeyHeading(s, 2, 116, QStringLiteral("文字変数"));
    // Each label is more than the variable, so it stays as written; the value beside it is
    // the variable alone.
    const std::pair<const char*, const char*> rows[] = {
        {"%f", "ファイル名"},
        {"$f", "拡張子なし"},
        {"%F1", "フォルダ名"},
        {"%f4", "先頭4文字"},
        {"=F", "ファイル日時"},
        {"_f", "ファイル日付"},
        {"_J", "ファイル日付 和暦"},
        {"$j", "今日"},
        {"$J", "今日 和暦"},
        {"$J3", "和暦 字間拡張"},
        {"$GＧＥＥ", "元号と年"},
        {"%y", "西暦下2桁"},
        {"$m", "月"},
        {"$d", "日"},
        {"$wa", "曜日"},
        {"$ma", "月名"},
        {"$H", "時"},
        {"$M", "分"},
        {"%SS", "縮尺"},
        {"%SP", "印刷時の縮尺"},
        {"%ss", "縮尺の値"},
        {"$T", "作図時間"},
        {"%mm", "図面メモ"},
        {"%m2", "メモ2行目"},
    };
    for (int k = 0; k < 24; ++k) {
        const double x = k < 12 ? 2 : 100, y = 108 - (k % 12) * 4.8;
        const QString variable = QString::fromUtf8(rows[k].first);
        s.pen(2);
        // The label puts the description first: a text that starts with "$J" and a few more
        // characters would be the variable itself.
        s.text(x, y, QString::fromUtf8(rows[k].second) + QStringLiteral("　") + variable, kKeyTiny);
        s.pen(6);
        s.text(x + 38, y, variable, kValue);
    }
}

void ControlCodes(Sketch& s) {
    KeyHeading(s, 2, 46, QStringLiteral("制御コード"));
    // "^*" turns the codes off, so the left column shows each code as typed.
    const char* rows[] = {
        "面積 12.5m^u2",
        "H^d2O と CO^d2",
        "^!太字^#・^/斜体^#・^_下線^#・^-取消線^#",
        "^$6青^$8赤^$3緑^%の文字",
        "○^w12 と ○^w3",
        "X^nO 重ね・S^o/ 上寄せ重ね",
        "摂氏^c°C と A^bB",
        "明朝^\\\"ゴシック^&明朝",
        "^*の後は ^u2 も文字^^ ここから有効^u2",
    };
    double y = 38;
    for (const char* r : rows) {
        const QString code = QString::fromUtf8(r);
        s.pen(2);
        s.text(2, y, QStringLiteral("^*") + code, kKeyTiny);
        s.pen(5);
        s.text(100, y, code, TextStyle{3.5, 0, 0.5, 4, kMincho});
        y -= 6;
    }
}

void DefineBlocks(Sheet& sheet) {
    Sketch arrow; // an arrow pointing along +x with its letter
    arrow.layer(0, 2).pen(8, 1, 25);
    arrow.polyline({{0, -1}, {8, -1}, {8, -3}, {13, 0}, {8, 3}, {8, 1}, {0, 1}}, true);
    arrow.pen(2);
    arrow.text(1, 1.6, QStringLiteral("A"), TextStyle{2.5, 0, 0, 2});
    sheet.define(kArrow, QStringLiteral("矢印"), arrow);

    Sketch compass; // a circle holding an arrow: a block inside a block
    compass.layer(0, 2).pen(6);
    compass.circle(0, 0, 9);
    compass.insert(kArrow, -6.5, 0);
    sheet.define(kCompass, QStringLiteral("方位記号"), compass);

    Sketch beam; // a member with its length dimensioned; the value follows the insertion
    beam.layer(0, 2).pen(2);
    beam.rect(0, 0, 20, 4);
    beam.pen(1);
    beam.dimension({0, 4}, {20, 4}, 4, kScale);
    sheet.define(kBeam, QStringLiteral("寸法付き部材"), beam);

    Sketch framed; // a picture in a frame: inserted smaller and turned, its image text follows
    framed.layer(0, 3).pen(2);
    framed.image(0, 0, QStringLiteral("%temp%logo.png"), 30, 20);
    framed.rect(-1, -1, 31, 21);
    sheet.define(kFramedLogo, QStringLiteral("額入りロゴ"), framed);
}

void Dimensions(Sketch& s) {
    KeyHeading(s, -195, -24, QStringLiteral("寸法（S=1/100）"), 90);
    s.pen(1);
    s.dimension({-190, -50}, {-130, -50}, 8, kScale);
    s.dimension({-190, -50}, {-170, -50}, -5, kScale, false);
    s.dimension({-120, -62}, {-120, -32}, -6, kScale);
    s.dimension({-190, -80}, {-140, -62}, 5, kScale);
    s.pen(2);
    s.polyline({{-190, -50}, {-130, -50}, {-130, -47}, {-190, -47}}, true);
    s.text(-190, -133, QStringLiteral("ブロック内の寸法：等倍・2倍30°・1.5倍90°"), kKeyTiny);
    s.pen(2);
    s.insert(kBeam, -190, -105);
    s.insert(kBeam, -160, -112, 30, 2, 2);
    s.insert(kBeam, -105, -118, 90, 1.5, 1.5);
}

void Blocks(Sketch& s) {
    KeyHeading(s, -90, -24, QStringLiteral("ブロック"), 80);
    s.pen(2);
    const double angles[] = {0, 45, 90, 135, 180};
    double x = -84;
    for (double a : angles) {
        s.insert(kArrow, x, -40, a);
        x += 18;
    }
    s.insert(kArrow, -60, -55, 0, -1, 1); // mirrored
    s.insert(kArrow, -40, -55, 0, 0.6, 0.6);
    s.insert(kArrow, -20, -55, 0, 1.5, 0.7);
    s.text(-84, -62, QStringLiteral("回転・左右反転・縮小・縦横別倍率"), kKeyTiny);
    s.insert(kCompass, -76, -78);
    s.insert(kCompass, -52, -78, 90);
    s.insert(kCompass, -28, -78, 210, 0.8, 0.8);
    s.text(-84, -92, QStringLiteral("入れ子のブロック（方位記号の中に矢印）"), kKeyTiny);
}

void Pictures(Sketch& s) {
    KeyHeading(s, 2, -24, QStringLiteral("画像（図面に同梱）"));
    s.layer(0, 3).pen(2);
    const QString logo = QStringLiteral("%temp%logo.png");
    s.image(4, -58, logo, 30, 20);
    s.image(44, -58, logo, 30, 20, 0.25, 0.3, 0.5, 0);
    s.image(88, -58, logo, 30, 20, 0, 0, 1, 30);
    s.insert(kFramedLogo, 150, -60, -15, 0.8, 0.8);
    const char* captions[] = {"そのまま", "一部を切り出し", "30°回転", "ブロック内で縮小・回転"};
    const double xs[] = {4, 44, 88, 140};
    for (int k = 0; k < 4; ++k)
        s.text(xs[k], -66, QString::fromUtf8(captions[k]), kKeyTiny);
}

} // namespace

QByteArray LegendTextsJww() {
    Sheet sheet(3, QStringLiteral("凡例２\r\n文字・寸法・ブロック・画像"), 7260);
    sheet.group(0, QStringLiteral("凡例"), kScale, kWrite);
    const char* layers[] = {"文字", "寸法", "ブロック", "画像"};
    for (int l = 0; l < 4; ++l)
        sheet.layer(0, l, QString::fromUtf8(layers[l]));
    DefineBlocks(sheet);
    Sketch s;
    s.layer(0, 0);
    s.pen(2, 1, 50);
    s.rect(-200, -138.5, 200, 138.5);
    s.pen(2);
    s.text(-195, 125, QStringLiteral("凡例２　文字・文字変数・制御コード・寸法・ブロック・画像"),
           kKeyTitle);
    TextTypes(s);
    FontsAndStyles(s);
    Vertical(s);
    Spacing(s);
    Variables(s);
    ControlCodes(s);
    s.layer(0, 1);
    Dimensions(s);
    s.layer(0, 2);
    Blocks(s);
    Pictures(s);
    sheet.add(s);
    sheet.embed(QStringLiteral("logo.png"), LogoPng());
    return sheet.bytes();
}

} // namespace qelt::samples
