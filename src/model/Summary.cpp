/*
 * Builds the plain-text lines of a drawing summary: the file lines, then a content block for a JWW
 * drawing, a JWS figure, or a JWC or JWK file. JWW and JWS share the 16 group-scale lines and the
 * entity-count block, which lists the block definitions and then totals. JWC and JWK take their
 * lines straight from their headers. Each function returns a new list; only the constant labels
 * are shared between them.
 */
#include "model/Summary.h"

#include "formats/JwcData.h"
#include "formats/JwkData.h"
#include "formats/JwsData.h"
#include "formats/JwwData.h"
#include "util/TextUtils.h"

#include <QRegularExpression>
#include <array>

namespace qelt {
namespace {

// "0，0 ～ W，H" with the full-width comma and tilde of the Japanese labels.
QString PaperRange(double paperW, double paperH) {
    return QStringLiteral("0，0 ～ ") + FloatToText(paperW) + QStringLiteral("，") +
           FloatToText(paperH);
}

// A stored scale denominator shown as Jw_cad shows it: one divided by it, five decimals.
QString ScaleText(double stored) {
    return FormatFixed(1.0 / stored, 5);
}

QString GroupScaleLine(int g, double stored) {
    // The group number is written in upper-case hex, so group 10 reads "[A]" and the 16 groups run
    // from 0 to F.
    return QStringLiteral("レイヤグループ[") + QString::number(g, 16).toUpper() +
           QStringLiteral("] 縮尺：") + ScaleText(stored);
}

// The order here (line, arc, point, text, dimension, solid) must stay the same as the order of the
// count arrays built below, because labels and counts are paired by index.
const std::array<QString, 6> kKindLabels = {
    QStringLiteral("直線要素の数："), QStringLiteral("円弧要素の数："),
    QStringLiteral("点　要素の数："), QStringLiteral("文字要素の数："),
    QStringLiteral("寸法要素の数："), QStringLiteral("ソリッドの数："),
};
const QString kBlockLabel = QStringLiteral("ブロックの数：");
const QString kRule = QStringLiteral("--------------");

// The counts, block definitions and totals JWW drawings and JWS figures share. Totals add the
// members of a definition once for every tree node (insertion, nested ones included) using it.
void AppendEntityBlock(QStringList& out, const JwEntityLists& l) {
    const std::array<int64_t, 6> top = {l.EntLineN, l.EntEnkoN,  l.EntTenN,
                                        l.EntMojiN, l.EntSunpoN, l.EntSolidN};
    for (size_t k = 0; k < top.size(); ++k)
        out << kKindLabels[k] + IntToText(int(top[k]));
    out << kBlockLabel + IntToText(l.EntBlockN) << kRule;
    // Each definition gets its own paragraph (name, serial number, member count, then its six
    // member counts and nested-block count), closed by a "-" line.
    for (const TEntJwwBlockDef& d : l.EntBlockDef) {
        out << QStringLiteral("ブロック名：") + d.strName
            << QStringLiteral("ブロック通し番号：") + QString::number(d.nNumber)
            << QStringLiteral("ブロック内要素数：") + IntToText(d.N);
        const std::array<int32_t, 6> m = {d.mLineN, d.mEnkoN,  d.mTenN,
                                          d.mMojiN, d.mSunpoN, d.mSolidN};
        for (size_t k = 0; k < m.size(); ++k)
            out << kKindLabels[k] + IntToText(m[k]);
        out << kBlockLabel + IntToText(d.mBlockN) << QStringLiteral("-");
    }
    out << kRule << QStringLiteral("----- 総合計 -----");
    // Totals start from the top-level counts and add a definition's members once per tree node
    // that uses it. For example, 5 top-level lines plus a definition of 3 lines used by two nodes
    // gives a line total of 11.
    std::array<int64_t, 6> total = top;
    for (const TEntJwwBlockTree& node : l.EntBlockTree) {
        // A node whose definition index lies outside the definition list adds nothing, so a bad
        // index cannot read past the list.
        if (node.defno < 0 || node.defno >= l.EntBlockDef.size()) continue;
        const TEntJwwBlockDef& d = l.EntBlockDef[node.defno];
        const std::array<int32_t, 6> m = {d.mLineN, d.mEnkoN,  d.mTenN,
                                          d.mMojiN, d.mSunpoN, d.mSolidN};
        for (size_t k = 0; k < m.size(); ++k)
            total[k] += m[k];
    }
    // The grand total adds up only the six entity kinds; block counts are not part of it.
    int64_t sum = 0;
    for (size_t k = 0; k < total.size(); ++k) {
        out << kKindLabels[k] + QString::number(total[k]);
        sum += total[k];
    }
    out << QStringLiteral("　　　　合計：") + QString::number(sum);
}

void AppendGroupScales(QStringList& out, const QList<TEntJwwLayerGroup>& groups) {
    // This always writes 16 lines. If the list is shorter, value() supplies a default-constructed
    // group for each missing index.
    for (int g = 0; g < 16; ++g)
        out << GroupScaleLine(g, groups.value(g).adScale);
}

} // namespace

QString PaperSizeName(int code) {
    // Codes 5 to 7, negative codes and codes above 14 all fall to " - ".
    switch (code) {
    case 0:
        return QStringLiteral("A0");
    case 1:
        return QStringLiteral("A1");
    case 2:
        return QStringLiteral("A2");
    case 3:
        return QStringLiteral("A3");
    case 4:
        return QStringLiteral("A4");
    case 8:
        return QStringLiteral("2A");
    case 9:
        return QStringLiteral("3A");
    case 10:
        return QStringLiteral("4A");
    case 11:
        return QStringLiteral("5A");
    case 12:
        return QStringLiteral("10m");
    case 13:
        return QStringLiteral("50m");
    case 14:
        return QStringLiteral("100m");
    default:
        return QStringLiteral(" - ");
    }
}

QStringList FileSummaryLines(const QString& path, const QString& sizeText, const QString& dateText,
                             const QString& timeText) {
    // The closing "-" line separates the file lines from the content block that follows.
    return {QStringLiteral("ファイル名：") + path, QStringLiteral("ファイルサイズ：") + sizeText,
            QStringLiteral("ファイル日付：") + dateText,
            QStringLiteral("ファイル時間：") + timeText, QStringLiteral("-")};
}

QStringList Memo1jww(const TJwwData& jww, double paperW, double paperH) {
    QStringList out;
    out << QStringLiteral("タイプ　　　　：Jw_cad図面データ")
        << QStringLiteral("バージョン　　：") + IntToText(jww.Enthd.jwVer);
    // A memo of several lines continues on lines of its own, without a label.
    const QStringList memo =
        jww.Enthd.strMemo.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    out << QStringLiteral("図面メモ　　　：") + memo.first();
    // Any further memo lines are appended as they are, without the label.
    out << memo.mid(1);
    out << QStringLiteral("用紙サイズ　　：") + PaperSizeName(jww.Enthd.nZumen)
        << QStringLiteral("用紙範囲　　　：") + PaperRange(paperW, paperH);
    AppendGroupScales(out, jww.EntLgrp);
    out << QStringLiteral("要素数　　　　：") + IntToText(jww.Enthd.n1)
        << QStringLiteral("ブロック定義数：") + IntToText(jww.Enthd.n2);
    AppendEntityBlock(out, jww);
    return out;
}

QStringList Memo1jws(const TJwsData& jws, double paperW, double paperH) {
    QStringList out;
    out << QStringLiteral("タイプ　　　　：Jw_cad図形データ")
        << QStringLiteral("バージョン　　：") + IntToText(jws.Enthd.jwVer)
        << QStringLiteral("図形範囲　　　：") + PaperRange(paperW, paperH);
    AppendGroupScales(out, jws.EntLgrp);
    out << QStringLiteral("要素数　　　　：") + IntToText(jws.Enthd.n1)
        << QStringLiteral("ブロック定義数：") + IntToText(jws.Enthd.n2);
    AppendEntityBlock(out, jws);
    return out;
}

QStringList Memo1jwc(const TJwcData& jwc, double paperW, double paperH) {
    const TEntJwcHeader& h = jwc.Enthd;
    QStringList out;
    out << QStringLiteral("タイプ　　　：JW_CAD(DOS版)図面データ")
        << QStringLiteral("図面メモ　　：") + h.comment1
        << QStringLiteral("　　　　　　：") + h.comment2
        << QStringLiteral("用紙サイズ　：") + PaperSizeName(h.psize)
        << QStringLiteral("用紙範囲　　：") + PaperRange(paperW, paperH);
    // JWC groups keep their scale in `scale` rather than `adScale`, but the 16 lines have the same
    // form as the JWW ones.
    for (int g = 0; g < 16; ++g)
        out << GroupScaleLine(g, jwc.EntLgrp.value(g).scale);
    // These counts come straight from the JWC header, in its own order: text comes before points,
    // virtual points are added, and there is no block section.
    out << QStringLiteral("直線要素の数：") + IntToText(h.lineCount)
        << QStringLiteral("円弧要素の数：") + IntToText(h.arcCount)
        << QStringLiteral("文字要素の数：") + IntToText(h.mojiCount)
        << QStringLiteral("　点要素の数：") + IntToText(h.tenCount)
        << QStringLiteral("　仮想点の数：") + IntToText(h.vtenCount);
    return out;
}

QStringList Memo1jwk(const TJwkData& jwk, double paperW, double paperH) {
    const TEntJwkHeader& h = jwk.Enthd;
    // A JWK figure has a single scale value instead of one per layer group, so it gets one scale
    // line.
    return {QStringLiteral("タイプ　　　：JW_CAD(DOS版)図形データ"),
            QStringLiteral("図形メモ　　：") + h.comment1,
            QStringLiteral("　　　　　　：") + h.comment2,
            QStringLiteral("図形範囲　　：") + PaperRange(paperW, paperH),
            QStringLiteral("縮尺値　　　：") + ScaleText(h.scale),
            QStringLiteral("直線要素の数：") + IntToText(h.lineCount),
            QStringLiteral("円弧要素の数：") + IntToText(h.arcCount),
            QStringLiteral("文字要素の数：") + IntToText(h.mojiCount),
            QStringLiteral("　点要素の数：") + IntToText(h.tenCount)};
}

} // namespace qelt
