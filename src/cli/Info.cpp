/*
 * Builds a JSON summary of an opened document, and writes such objects as single lines.
 * DrawingInfo starts with facts every kind shares. A switch on the file kind then adds the header
 * counts and extras each kind has. After that it adds the model's counts, the full layer table,
 * the extents and the paper, all taken from doc.JW and doc.State(). The helpers in the anonymous
 * namespace each build one part. JsonLine turns the finished object into compact JSON and escapes
 * the DEL and C1 control bytes.
 */
#include "cli/Info.h"

#include "cli/FileProblem.h"
#include "model/Summary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cstdio>

namespace qelt::cli {
namespace {

// Groups and layers are named by one upper-case hex digit, so 10 becomes "A".
QString Hex(int n) {
    return QString::number(n, 16).toUpper();
}

// The state words of layer groups and layers as stored: 3 marks the one being written to.
QString StateName(int stored) {
    // Every stored value other than 0, 1 and 3 reads as "editable", including 2.
    switch (stored) {
    case 0:
        return QStringLiteral("hidden");
    case 1:
        return QStringLiteral("display-only");
    case 3:
        return QStringLiteral("write");
    default:
        return QStringLiteral("editable");
    }
}

// Puts the count the header announced next to how many of each entity the reader actually put in
// the lists, so the two can be compared.
QJsonObject ReaderCounts(const JwEntityLists& l, int32_t announced) {
    return {{"announced", announced}, {"lines", l.EntLineN},           {"arcs", l.EntEnkoN},
            {"points", l.EntTenN},    {"texts", l.EntMojiN},           {"dimensions", l.EntSunpoN},
            {"solids", l.EntSolidN},  {"blockInsertions", l.EntBlockN}};
}

// Used for both JWC and JWK documents, whose headers announce a count for each entity type; the
// found counts sit beside the announced ones.
template <typename Dos> QJsonObject DosCounts(const Dos& d) {
    const auto& h = d.Enthd;
    return {{"lines", d.lineN},
            {"arcs", d.arcN},
            {"points", d.tenN},
            {"texts", d.mojiN},
            {"announcedLines", h.lineCount},
            {"announcedArcs", h.arcCount},
            {"announcedPoints", h.tenCount},
            {"announcedTexts", h.mojiCount}};
}

QJsonObject ModelCounts(const TJwData& jw) {
    // Images are stored as texts that IsImageText recognises, so they are counted apart and taken
    // out of the text count: 10 texts of which 2 are images report texts 8 and images 2.
    int images = 0;
    for (const TEntJwwMoji& m : jw.EntMoji)
        images += IsImageText(m.str);
    return {{"entries", jw.EntNoN},  {"lines", jw.EntLineN},          {"arcs", jw.EntEnkoN},
            {"points", jw.EntTenN},  {"texts", jw.EntMojiN - images}, {"images", images},
            {"solids", jw.EntSolidN}};
}

QJsonObject Blocks(const JwEntityLists& l) {
    QJsonArray defs;
    for (const TEntJwwBlockDef& d : l.EntBlockDef)
        defs.append(QJsonObject{{"number", qint64(d.nNumber)},
                                {"name", d.strName},
                                {"entities", d.N},
                                {"used", d.ref_flag}});
    // Starts at -1 so an empty tree reports nestingDepth 0, while a tree whose deepest node has
    // level 2 reports 3.
    int depth = -1;
    for (const TEntJwwBlockTree& node : l.EntBlockTree)
        depth = std::max(depth, node.level);
    return {{"definitions", defs}, {"treeNodes", l.EntBlockTreeN}, {"nestingDepth", depth + 1}};
}

QJsonArray Images(const QList<TBindImageType>& images) {
    QJsonArray out;
    for (const TBindImageType& i : images)
        out.append(QJsonObject{{"name", i.Fname}, {"size", i.Fsize}});
    return out;
}

QJsonArray LayerGroups(const TJwData& jw) {
    const TgraAttribute& att = jw.State().JwAtt;
    QJsonArray groups;
    // Always writes 16 groups of 16 layers; value() gives a default-built group or layer where a
    // list is shorter, so the table stays complete.
    for (int g = 0; g < 16; ++g) {
        const TEntJwwLayerGroup group = jw.EntLgrp.value(g);
        QJsonArray layers;
        for (int l = 0; l < 16; ++l) {
            // Layers are stored flat, group after group, so layer 5 of group 2 sits at 2*16+5 =
            // 37.
            const TEntJwwLayer layer = jw.EntLay.value(g * 16 + l);
            layers.append(QJsonObject{{"layer", Hex(l)},
                                      {"name", layer.aStrLayName},
                                      {"state", StateName(layer.aanLay)},
                                      {"entities", att.GetAttrLayerCount(g * 16 + l)}});
        }
        groups.append(QJsonObject{{"group", Hex(g)},
                                  {"name", group.aStrGLayName},
                                  {"scale", group.adScale},
                                  {"state", StateName(group.anGLay)},
                                  {"entities", att.GetAttrGLayerCount(g)},
                                  {"layers", layers}});
    }
    return groups;
}

QJsonArray MemoLines(const JwDocument& doc) {
    QJsonArray out;
    const auto add = [&out](const QString& s) { out.append(s); };
    switch (doc.JWtype) {
    case JwFileKind::Jww:
        // The JWW memo is one string, split at CRLF, CR or LF into one array entry per line; CRLF
        // comes first in the pattern so it is not split into two breaks.
        for (const QString& line :
             doc.JWW.Enthd.strMemo.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
            add(line);
        break;
    // JWC and JWK each contribute both comment fields, even empty ones; other kinds give an empty
    // memo array.
    case JwFileKind::Jwc:
        add(doc.JWC.Enthd.comment1);
        add(doc.JWC.Enthd.comment2);
        break;
    case JwFileKind::Jwk:
        add(doc.JWK.Enthd.comment1);
        add(doc.JWK.Enthd.comment2);
        break;
    default:
        break;
    }
    return out;
}

} // namespace

QJsonObject DrawingInfo(const JwDocument& doc, const QString& path, qint64 fileSize) {
    const JwState& s = doc.State();
    // stoppedAt is null when the read finished or when no stop offset is known (negative);
    // otherwise it holds the offset where reading stopped.
    QJsonObject info{{"file", path},
                     {"kind", KindName(doc.JWtype).toLower()},
                     {"size", fileSize},
                     {"complete", doc.ReadComplete()},
                     {"stoppedAt", doc.ReadComplete() || doc.ReadStopOffset() < 0
                                       ? QJsonValue()
                                       : QJsonValue(doc.ReadStopOffset())},
                     {"memo", MemoLines(doc)},
                     {"editingTime", s.JwDrawTime}};
    QJsonValue version;
    QJsonValue paperName;
    // Each kind sets only the keys it has, so version stays null for JWC and JWK, and only JWW and
    // JWC look up a paper name.
    switch (doc.JWtype) {
    case JwFileKind::Jww:
        version = doc.JWW.Enthd.jwVer;
        paperName = PaperSizeName(doc.JWW.Enthd.nZumen).trimmed();
        info["read"] = ReaderCounts(doc.JWW, doc.JWW.Enthd.n1);
        info["blocks"] = Blocks(doc.JWW);
        info["embeddedImages"] = Images(doc.JWW.BindImage);
        info["printScale"] = doc.JWW.Enthd.dPrtBairitsu;
        break;
    case JwFileKind::Jws:
        version = doc.JWS.Enthd.jwVer;
        info["read"] = ReaderCounts(doc.JWS, doc.JWS.Enthd.n1);
        info["blocks"] = Blocks(doc.JWS);
        break;
    case JwFileKind::Jwc: {
        paperName = PaperSizeName(doc.JWC.Enthd.psize).trimmed();
        QJsonObject read = DosCounts(doc.JWC);
        read["temporaryPoints"] = doc.JWC.Enthd.vtenCount;
        info["read"] = read;
        break;
    }
    case JwFileKind::Jwk:
        info["read"] = DosCounts(doc.JWK);
        info["figureScale"] = double(doc.JWK.Enthd.scale);
        break;
    case JwFileKind::None:
        break;
    }
    info["version"] = version;
    info["model"] = ModelCounts(doc.JW);
    info["layerGroups"] = LayerGroups(doc.JW);
    info["extents"] =
        QJsonObject{{"minX", s.JwMinX}, {"minY", s.JwMinY}, {"maxX", s.JwMaxX}, {"maxY", s.JwMaxY}};
    // A paper name of "-" is written as null.
    info["paper"] =
        QJsonObject{{"size", paperName == QLatin1String("-") ? QJsonValue() : paperName},
                    {"width", s.JwPaperW},
                    {"height", s.JwPaperH},
                    {"centreX", s.JwPaperCx},
                    {"centreY", s.JwPaperCy}};
    return info;
}

QByteArray JsonLine(const QJsonObject& object) {
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    QByteArray out;
    out.reserve(json.size() + 1);
    const auto escape = [&out](int code) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\u%04x", code);
        out += hex;
    };
    for (qsizetype i = 0; i < json.size(); ++i) {
        const auto b = static_cast<unsigned char>(json[i]);
        // Is 0 past the end, so a trailing lone 0xC2 is copied as it is.
        const auto next = i + 1 < json.size() ? static_cast<unsigned char>(json[i + 1]) : 0;
        if (b == 0x7F) {
            escape(b);
        } else if (b == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // In UTF-8 the C1 controls are 0xC2 followed by their own code.
            escape(next);
            ++i;
        } else {
            out += char(b);
        }
    }
    // The added newline ends the record, so each object takes exactly one line.
    out += '\n';
    return out;
}

} // namespace qelt::cli
