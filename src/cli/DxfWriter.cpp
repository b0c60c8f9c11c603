#include "cli/DxfWriter.h"

#include "model/JwConvertParts.h"
#include "render/TextVars.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

namespace qelt::cli {
namespace {

constexpr double kRadToDeg = 180 / std::numbers::pi;

// Group codes and values, one per line as ASCII DXF wants them; handles counted from 1.
class DxfOut {
public:
    void code(int c, const QString& v) {
        out_ += QByteArray::number(c);
        out_ += '\n';
        out_ += v.toUtf8();
        out_ += '\n';
    }
    void code(int c, const char* v) { code(c, QString::fromLatin1(v)); }
    void num(int c, int64_t v) { code(c, QString::number(v)); }
    void real(int c, double v) { code(c, QString::number(std::isfinite(v) ? v : 0.0, 'g', 15)); }
    void point(int c, double x, double y) {
        real(c, x);
        real(c + 10, y);
        real(c + 20, 0);
    }
    QString handle() { return QString::number(next_++, 16).toUpper(); }
    // Starts an object with its own handle owned by `owner`.
    void object(const char* type, const QString& owner) {
        code(0, type);
        code(5, handle());
        code(330, owner);
    }
    uint64_t nextHandle() const { return next_; }
    QByteArray& bytes() { return out_; }

private:
    QByteArray out_;
    uint64_t next_ = 1;
};

// DXF names leave out what its symbol tables forbid.
QString SafeName(QString s) {
    for (QChar& c : s)
        if (QStringLiteral("<>/\\\":;?*|=`").contains(c) || c < QChar(0x20)) c = u'_';
    return s.trimmed();
}

// AutoCAD's standard lineweights in 0.01 mm; a pen width takes the nearest.
int LineWeight(int hundredths) {
    static constexpr int kWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                       53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    int best = 0;
    for (int w : kWeights)
        if (std::abs(w - hundredths) < std::abs(best - hundredths)) best = w;
    return best;
}

// The ACI colour nearest an RGB colour, among the nine basic ones, for readers that ignore
// true colours.
int NearestAci(uint32_t argb) {
    struct Aci {
        int n;
        int r, g, b;
    };
    static constexpr Aci kAci[] = {{1, 255, 0, 0},   {2, 255, 255, 0},   {3, 0, 255, 0},
                                   {4, 0, 255, 255}, {5, 0, 0, 255},     {6, 255, 0, 255},
                                   {7, 0, 0, 0},     {8, 128, 128, 128}, {9, 192, 192, 192}};
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    int best = 7;
    int bestD = 1 << 30;
    for (const Aci& a : kAci) {
        const int d = (a.r - r) * (a.r - r) + (a.g - g) * (a.g - g) + (a.b - b) * (a.b - b);
        if (d < bestD) {
            bestD = d;
            best = a.n;
        }
    }
    return best;
}

// Line types 1..9, 11..19 and the SXF types 31..62 that have a dash pattern.
std::vector<int> PatternedTypes(const TgraAttribute& att) {
    std::vector<int> types;
    for (int jn = 1; jn <= 62; ++jn)
        if ((jn <= 9 || (jn >= 11 && jn <= 19) || jn >= 31) && att.GetAttrTypseg(jn) > 0)
            types.push_back(jn);
    return types;
}

QString LtypeName(int jn, const TgraAttribute& att) {
    // Type 9 draws the auxiliary lines that Jw_cad never prints; zig-zag types keep their
    // pattern lengths but DXF has no zig-zag, so the name says what they were.
    if (jn == 9) return QStringLiteral("JW_9_AUX");
    if (att.GetAttrTypamp(jn) != 0) return QStringLiteral("JW_%1_ZIGZAG").arg(jn);
    return QStringLiteral("JW_%1").arg(jn);
}

class Writer {
public:
    explicit Writer(const JwDocument& doc)
        : doc_(doc), att_(doc.State().JwAtt), src_(Sources(doc)) {}

    QByteArray run() {
        planBlocks();
        collectLayersAndStyles();
        DxfOut body;
        writeTables(body);
        writeBlocks(body);
        writeEntities(body);
        body.code(0, "EOF");
        DxfOut head;
        head.code(0, "SECTION");
        head.code(2, "HEADER");
        head.code(9, "$ACADVER");
        head.code(1, "AC1021");
        head.code(9, "$DWGCODEPAGE");
        head.code(3, "ANSI_932");
        head.code(9, "$INSUNITS");
        head.num(70, 4); // millimetres
        head.code(9, "$MEASUREMENT");
        head.num(70, 1);
        head.code(9, "$HANDSEED");
        head.code(5, QString::number(body.nextHandle(), 16).toUpper());
        head.code(0, "ENDSEC");
        return head.bytes() + body.bytes();
    }

private:
    static const JwEntityLists* Sources(const JwDocument& doc) {
        if (doc.JWtype == JwFileKind::Jww) return &doc.JWW;
        if (doc.JWtype == JwFileKind::Jws) return &doc.JWS;
        return nullptr;
    }

    // --- Blocks ----------------------------------------------------------------------------
    // Definitions by number (the first one of a number wins, as in the block tree), and the
    // nested insertions to drop: those that close a cycle, which no DXF reader accepts.
    void planBlocks() {
        if (!src_) return;
        const auto& defs = src_->EntBlockDef;
        for (qsizetype i = 0; i < defs.size(); ++i)
            if (!defByNumber_.contains(defs[i].nNumber)) defByNumber_.insert(defs[i].nNumber, i);
        QSet<QString> names;
        blockNames_.resize(defs.size());
        for (qsizetype i = 0; i < defs.size(); ++i) {
            QString n = SafeName(defs[i].strName);
            if (n.isEmpty() || n.startsWith(u'*')) n = QStringLiteral("JW_BLOCK");
            QString unique = n;
            for (int k = 2; names.contains(unique.toCaseFolded()); ++k)
                unique = n + QStringLiteral("_%1").arg(k);
            names.insert(unique.toCaseFolded());
            blockNames_[i] = unique;
        }
        // 0 unvisited, 1 on the path, 2 done.
        std::vector<int> mark(defs.size(), 0);
        cut_.assign(defs.size(), {});
        for (qsizetype i = 0; i < defs.size(); ++i)
            if (mark[i] == 0) visit(i, mark);
    }
    void visit(qsizetype d, std::vector<int>& mark) {
        // An explicit stack: hostile files nest deeply.
        std::vector<std::pair<qsizetype, qsizetype>> stack{{d, 0}};
        mark[d] = 1;
        while (!stack.empty()) {
            auto& [def, next] = stack.back();
            const auto& members = src_->EntBlockDef[def].mBlock;
            if (next >= members.size()) {
                mark[def] = 2;
                stack.pop_back();
                continue;
            }
            const qsizetype j = next++;
            const qsizetype child = defByNumber_.value(members[j].nNumber, -1);
            if (child < 0) continue;
            if (mark[child] == 1)
                cut_[def].insert(j);
            else if (mark[child] == 0) {
                mark[child] = 1;
                stack.push_back({child, 0});
            }
        }
    }

    // --- Tables ----------------------------------------------------------------------------
    QString layerName(int lay) const {
        const int g = lay / 16, l = lay % 16;
        const QString name = lay >= 0 && lay < doc_.JW.EntLay.size()
                                 ? SafeName(doc_.JW.EntLay[lay].aStrLayName)
                                 : QString();
        const QString id = QStringLiteral("%1-%2").arg(g, 0, 16).arg(l, 0, 16).toUpper();
        return name.isEmpty() ? id : id + u' ' + name;
    }

    void collectLayersAndStyles() {
        const TJwData& jw = doc_.JW;
        for (const TEntJwNo& n : jw.EntNo)
            if (n.SrcBNo < 0) layers_.insert(n.Lay);
        for (const TEntJwwMoji& m : jw.EntMoji)
            styleOf(m);
        if (!src_) return;
        for (const TEntJwwBlock& b : src_->EntBlock)
            layers_.insert(LayOf(b.att));
        for (const TEntJwwBlockDef& d : src_->EntBlockDef) {
            for (const TEntJwwMoji& m : d.mMoji)
                styleOf(m);
            for (const TEntJwwSunpo& m : d.mSunpo)
                styleOf(m.Moji);
        }
    }

    QString styleOf(const TEntJwwMoji& m) {
        const bool vertical = (m.att.sFlg & kMojiVerticalFlag) != 0;
        QString font = SafeName(m.strFontName);
        if (font.isEmpty()) font = QStringLiteral("ＭＳ ゴシック");
        const QString name = vertical ? font + QStringLiteral(" @") : font;
        styles_.insert(name, {font, vertical});
        return name;
    }

    void table(DxfOut& o, const char* name, int count) {
        o.code(0, "TABLE");
        o.code(2, name);
        tableHandle_ = o.handle();
        o.code(5, tableHandle_);
        o.code(330, "0");
        o.code(100, "AcDbSymbolTable");
        o.num(70, count);
    }
    void entry(DxfOut& o, const char* type, const char* subclass) {
        o.object(type, tableHandle_);
        o.code(100, "AcDbSymbolTableRecord");
        o.code(100, subclass);
    }

    void writeLtype(DxfOut& o, const QString& name, const QString& text,
                    const std::vector<double>& pattern) {
        entry(o, "LTYPE", "AcDbLinetypeTableRecord");
        o.code(2, name);
        o.num(70, 0);
        o.code(3, text);
        o.num(72, 65);
        o.num(73, qsizetype(pattern.size()));
        double total = 0;
        for (double p : pattern)
            total += std::fabs(p);
        o.real(40, total);
        for (double p : pattern) {
            o.real(49, p);
            o.num(74, 0);
        }
    }

    void writeTables(DxfOut& o) {
        o.code(0, "SECTION");
        o.code(2, "TABLES");
        const std::vector<int> types = PatternedTypes(att_);
        table(o, "LTYPE", int(types.size()) + 3);
        writeLtype(o, QStringLiteral("ByBlock"), QString(), {});
        writeLtype(o, QStringLiteral("ByLayer"), QString(), {});
        writeLtype(o, QStringLiteral("Continuous"), QStringLiteral("Solid line"), {});
        for (int jn : types) {
            std::vector<double> pat(size_t(att_.GetAttrTypseg(jn)));
            att_.GetAttrTyppat(jn, pat);
            // DXF patterns start with a dash; a Jw_cad pattern that starts with a gap is the
            // same line shifted, and a lone dash or gap cannot be a DXF pattern at all.
            if (!pat.empty() && pat.front() < 0)
                std::rotate(pat.begin(), pat.begin() + 1, pat.end());
            if (pat.size() < 2) pat.push_back(-0.0);
            QString text = QStringLiteral("Jw_cad line type %1").arg(jn);
            if (att_.GetAttrTypamp(jn) != 0)
                text += QStringLiteral(", zig-zag of amplitude %1 mm").arg(att_.GetAttrTypamp(jn));
            writeLtype(o, LtypeName(jn, att_), text, pat);
            ltypes_.insert(jn);
        }
        o.code(0, "ENDTAB");

        table(o, "LAYER", int(layers_.size()) + 1);
        writeLayer(o, QStringLiteral("0"), false, false);
        for (int lay : layers_) {
            const int gs = att_.GetAttrGLayerState(lay / 16), ls = att_.GetAttrLayerState(lay);
            writeLayer(o, layerName(lay), gs == kLayHidden || ls == kLayHidden,
                       gs == kLayReference || ls == kLayReference);
        }
        o.code(0, "ENDTAB");

        table(o, "STYLE", int(styles_.size()) + 1);
        writeStyle(o, QStringLiteral("Standard"), QStringLiteral("txt"), false);
        for (auto it = styles_.cbegin(); it != styles_.cend(); ++it)
            writeStyle(o, it.key(), it.value().first, it.value().second);
        o.code(0, "ENDTAB");

        table(o, "APPID", 2);
        for (const char* app : {"ACAD", "QELT_DIM"}) {
            entry(o, "APPID", "AcDbRegAppTableRecord");
            o.code(2, app);
            o.num(70, 0);
        }
        o.code(0, "ENDTAB");

        table(o, "BLOCK_RECORD", int(blockNames_.size()) + 2);
        auto record = [&](const QString& name) {
            entry(o, "BLOCK_RECORD", "AcDbBlockTableRecord");
            const QString h = lastHandle(o);
            o.code(2, name);
            return h;
        };
        modelSpace_ = record(QStringLiteral("*Model_Space"));
        paperSpace_ = record(QStringLiteral("*Paper_Space"));
        for (const QString& n : blockNames_)
            blockRecords_.append(record(n));
        o.code(0, "ENDTAB");
        o.code(0, "ENDSEC");
    }
    static QString lastHandle(DxfOut& o) {
        return QString::number(o.nextHandle() - 1, 16).toUpper();
    }

    void writeLayer(DxfOut& o, const QString& name, bool hidden, bool reference) {
        entry(o, "LAYER", "AcDbLayerTableRecord");
        o.code(2, name);
        // A layer Jw_cad shows only in grey for reference is locked: seen, not edited.
        o.num(70, reference ? 4 : 0);
        o.num(62, hidden ? -7 : 7); // a negative colour turns the layer off
        o.code(6, "Continuous");
        o.num(370, -3);
        o.code(390, "0");
    }

    void writeStyle(DxfOut& o, const QString& name, const QString& font, bool vertical) {
        entry(o, "STYLE", "AcDbTextStyleTableRecord");
        o.code(2, name);
        o.num(70, vertical ? 4 : 0);
        o.real(40, 0);
        o.real(41, 1);
        o.real(50, 0);
        o.num(71, 0);
        o.real(42, 2.5);
        o.code(3, font);
        o.code(4, "");
    }

    // --- Entities --------------------------------------------------------------------------
    double scaleOf(const TEntJwwAttr& a) const { return doc_.JW.GroupScale(a.nGLayer); }

    void common(DxfOut& o, const char* type, const QString& owner, const QString& layer,
                const TEntJwwAttr& a, bool lineLike, const char* subclass) {
        o.object(type, owner);
        o.code(100, "AcDbEntity");
        o.code(8, layer);
        if (lineLike && ltypes_.contains(a.nPenStyle)) {
            o.code(6, LtypeName(a.nPenStyle, att_));
            o.real(48, scaleOf(a)); // dash lengths are paper millimetres
        }
        const uint32_t col = att_.GetAttrColcol(a.nPenColor);
        o.num(62, NearestAci(col));
        o.num(420, col & 0xFFFFFF);
        if (a.nPenWidth > 0) o.num(370, LineWeight(a.nPenWidth));
        o.code(100, subclass);
    }
    void dimensionTag(DxfOut& o, int dim) {
        if (dim < 0) return;
        o.code(1001, "QELT_DIM");
        o.num(1071, dim);
    }

    void line(DxfOut& o, const QString& owner, const QString& layer, const TEntJwwLine& e,
              int dim) {
        common(o, "LINE", owner, layer, e.att, true, "AcDbLine");
        o.point(10, e.start_x, e.start_y);
        o.point(11, e.end_x, e.end_y);
        dimensionTag(o, dim);
    }

    void enko(DxfOut& o, const QString& owner, const QString& layer, const TEntJwwEnko& e) {
        const double k = e.dHenpeiRitsu, r = e.dHankei, phi = e.radKatamukiKaku;
        const bool full = e.bZenEnFlg != 0;
        if (std::fabs(k - 1) < 1e-12) {
            common(o, full ? "CIRCLE" : "ARC", owner, layer, e.att, true, "AcDbCircle");
            o.point(10, e.start_x, e.start_y);
            o.real(40, r);
            if (!full) {
                double a1 = e.radKaishiKaku + phi, a2 = a1 + e.radEnkoKaku;
                if (e.radEnkoKaku < 0) std::swap(a1, a2);
                o.code(100, "AcDbArc");
                o.real(50, a1 * kRadToDeg);
                o.real(51, a2 * kRadToDeg);
            }
            return;
        }
        // DXF wants the ratio at most 1: a flatness above 1 turns the major axis by 90°.
        double major = r, ratio = k, axis = phi, shift = 0;
        if (k > 1) {
            major = r * k;
            ratio = 1 / k;
            axis = phi + std::numbers::pi / 2;
            shift = -std::numbers::pi / 2;
        }
        double p1 = full ? 0 : e.radKaishiKaku + shift;
        double p2 = full ? 2 * std::numbers::pi : p1 + e.radEnkoKaku;
        if (p2 < p1) std::swap(p1, p2);
        common(o, "ELLIPSE", owner, layer, e.att, true, "AcDbEllipse");
        o.point(10, e.start_x, e.start_y);
        o.point(11, major * std::cos(axis), major * std::sin(axis));
        o.real(40, std::clamp(ratio, 1e-6, 1.0));
        o.real(41, p1);
        o.real(42, p2);
    }

    void ten(DxfOut& o, const QString& owner, const QString& layer, const TEntJwwTen& e, int dim) {
        common(o, "POINT", owner, layer, e.att, false, "AcDbPoint");
        o.point(10, e.start_x, e.start_y);
        dimensionTag(o, dim);
    }

    void moji(DxfOut& o, const QString& owner, const QString& layer, const TEntJwwMoji& e,
              int dim) {
        const double scale = scaleOf(e.att);
        const MojiArgs a = MojiArgsOf(e);
        const PreparedText t = PrepareText(e.str, a.w, e.dKankaku, doc_.State(), scale);
        common(o, "TEXT", owner, layer, e.att, false, "AcDbText");
        o.point(10, e.start_x, e.start_y);
        o.real(40, std::max(a.h, 1e-4) * scale);
        o.code(1, t.text);
        o.real(50, e.degKakudo);
        if (a.h > 0) o.real(41, std::max(t.w / a.h, 0.01));
        o.code(7, styleOf(e));
        o.code(100, "AcDbText");
        dimensionTag(o, dim);
    }

    // A quadrilateral is a SOLID (whose third and fourth corners DXF lists crosswise); an arc
    // solid a HATCH bounded by its arc sampled as a polygon.
    void solid(DxfOut& o, const QString& owner, const QString& layer, const TEntJwwSolid& e) {
        TEntJwwAttr a = e.att;
        uint32_t col = 0;
        if (a.nPenColor == kSolidOwnColor) {
            const uint32_t c = e.Color; // 0x00BBGGRR
            col = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        }
        if (e.att.nPenStyle <= 100) {
            common(o, "SOLID", owner, layer, a, false, "AcDbTrace");
            if (a.nPenColor == kSolidOwnColor) o.num(420, col);
            o.point(10, e.start_x, e.start_y);
            o.point(11, e.end_x, e.end_y);
            o.point(12, e.DPoint3_x, e.DPoint3_y);
            o.point(13, e.DPoint2_x, e.DPoint2_y);
            return;
        }
        std::vector<std::pair<double, double>> pts;
        const double cx = e.start_x, cy = e.start_y, r = e.end_x, k = e.end_y;
        const double phi = e.DPoint2_x, start = e.DPoint2_y, sweep = e.DPoint3_x;
        const bool full = std::fabs(sweep) < 1e-12 || std::fabs(sweep) >= 2 * std::numbers::pi;
        const double s = full ? 2 * std::numbers::pi : sweep;
        constexpr int kSteps = 64;
        for (int i = 0; i <= kSteps; ++i) {
            const double t = (full ? 0 : start) + s * i / kSteps;
            const double u = r * std::cos(t), v = r * k * std::sin(t);
            pts.push_back({cx + u * std::cos(phi) - v * std::sin(phi),
                           cy + u * std::sin(phi) + v * std::cos(phi)});
        }
        if (!full) pts.push_back({cx, cy});
        common(o, "HATCH", owner, layer, a, false, "AcDbHatch");
        if (a.nPenColor == kSolidOwnColor) o.num(420, col);
        o.point(10, 0, 0);
        o.real(210, 0);
        o.real(220, 0);
        o.real(230, 1);
        o.code(2, "SOLID");
        o.num(70, 1);
        o.num(71, 0);
        o.num(91, 1);
        o.num(92, 2);
        o.num(72, 0);
        o.num(73, 1);
        o.num(93, qsizetype(pts.size()));
        for (const auto& [x, y] : pts) {
            o.real(10, x);
            o.real(20, y);
        }
        o.num(97, 0);
        o.num(75, 0);
        o.num(76, 1);
        o.num(98, 0);
    }

    void insert(DxfOut& o, const QString& owner, const QString& layer, const TEntJwwBlock& b) {
        const qsizetype d = defByNumber_.value(b.nNumber, -1);
        if (d < 0) return; // no definition has that number: nothing to insert
        common(o, "INSERT", owner, layer, b.att, false, "AcDbBlockReference");
        o.code(2, blockNames_[d]);
        o.point(10, b.DPKijunTen_x, b.DPKijunTen_y);
        o.real(41, b.dBairitsuX);
        o.real(42, b.dBairitsuY);
        o.real(43, 1);
        o.real(50, b.radKaitenKaku * kRadToDeg);
    }

    // A dimension's pieces, as the model decomposes one inside a block.
    void sunpo(DxfOut& o, const QString& owner, const TEntJwwSunpo& e, int dim) {
        const QString layer = QStringLiteral("0");
        if (e.bSxfMode != 0) {
            line(o, owner, layer, WithLayerOf(e.Ho1, e.att), dim);
            line(o, owner, layer, WithLayerOf(e.Ho2, e.att), dim);
            ten(o, owner, layer, WithLayerOf(e.Te1, e.att), dim);
            ten(o, owner, layer, WithLayerOf(e.Te2, e.att), dim);
        }
        line(o, owner, layer, WithLayerOf(e.Sen, e.att), dim);
        moji(o, owner, layer, WithLayerOf(e.Moji, e.att), dim);
    }

    // Members sit on layer 0, which DXF (like Jw_cad) shows by the insertion's layer.
    void writeBlocks(DxfOut& o) {
        o.code(0, "SECTION");
        o.code(2, "BLOCKS");
        auto begin = [&](const QString& name, const QString& record) {
            o.object("BLOCK", record);
            o.code(100, "AcDbEntity");
            o.code(8, "0");
            o.code(100, "AcDbBlockBegin");
            o.code(2, name);
            o.num(70, 0);
            o.point(10, 0, 0);
            o.code(3, name);
            o.code(1, "");
        };
        auto end = [&](const QString& record) {
            o.object("ENDBLK", record);
            o.code(100, "AcDbEntity");
            o.code(8, "0");
            o.code(100, "AcDbBlockEnd");
        };
        begin(QStringLiteral("*Model_Space"), modelSpace_);
        end(modelSpace_);
        begin(QStringLiteral("*Paper_Space"), paperSpace_);
        end(paperSpace_);
        for (qsizetype i = 0; i < blockNames_.size(); ++i) {
            const TEntJwwBlockDef& def = src_->EntBlockDef[i];
            const QString& owner = blockRecords_[i];
            begin(blockNames_[i], owner);
            const QString layer = QStringLiteral("0");
            for (qsizetype j = 0; j < def.mNo.size(); ++j) {
                const TEntJwwNo& n = def.mNo[j];
                const int32_t k = n.EntNo;
                auto ok = [k](const auto& list) { return k >= 0 && k < list.size(); };
                switch (n.EntType) {
                case JwwKind::Line:
                    if (ok(def.mLine)) line(o, owner, layer, def.mLine[k], -1);
                    break;
                case JwwKind::Enko:
                    if (ok(def.mEnko)) enko(o, owner, layer, def.mEnko[k]);
                    break;
                case JwwKind::Ten:
                    if (ok(def.mTen)) ten(o, owner, layer, def.mTen[k], -1);
                    break;
                case JwwKind::Moji:
                    if (ok(def.mMoji)) moji(o, owner, layer, def.mMoji[k], -1);
                    break;
                case JwwKind::Sunpo:
                    if (ok(def.mSunpo)) sunpo(o, owner, def.mSunpo[k], int(j));
                    break;
                case JwwKind::Solid:
                    if (ok(def.mSolid)) solid(o, owner, layer, def.mSolid[k]);
                    break;
                case JwwKind::Block:
                    if (ok(def.mBlock) && !cut_[i].contains(k))
                        insert(o, owner, layer, def.mBlock[k]);
                    break;
                default:
                    break;
                }
            }
            end(owner);
        }
        o.code(0, "ENDSEC");
    }

    // The drawing's own entities as the model holds them (dimensions already in pieces), and
    // the top-level insertions from the reader.
    void writeEntities(DxfOut& o) {
        o.code(0, "SECTION");
        o.code(2, "ENTITIES");
        const TJwData& jw = doc_.JW;
        for (const TEntJwNo& n : jw.EntNo) {
            if (n.SrcBNo >= 0) continue; // block members are in their BLOCKs
            const QString layer = layerName(n.Lay);
            int dim = -1;
            if (src_ && n.SrcENo >= 0 && n.SrcENo < src_->EntNo.size() &&
                src_->EntNo[n.SrcENo].EntType == JwwKind::Sunpo)
                dim = n.SrcENo;
            const int32_t k = n.EntNo;
            switch (n.EntType) {
            case JwEntKind::Line:
                line(o, modelSpace_, layer, jw.EntLine[k], dim);
                break;
            case JwEntKind::Enko:
                enko(o, modelSpace_, layer, jw.EntEnko[k]);
                break;
            case JwEntKind::Ten:
                ten(o, modelSpace_, layer, jw.EntTen[k], dim);
                break;
            case JwEntKind::Moji:
                moji(o, modelSpace_, layer, jw.EntMoji[k], dim);
                break;
            case JwEntKind::Solid:
                solid(o, modelSpace_, layer, jw.EntSolid[k]);
                break;
            default:
                break;
            }
        }
        if (src_)
            for (const TEntJwwNo& n : src_->EntNo)
                if (n.EntType == JwwKind::Block && n.EntNo >= 0 &&
                    n.EntNo < src_->EntBlock.size()) {
                    const TEntJwwBlock& b = src_->EntBlock[n.EntNo];
                    insert(o, modelSpace_, layerName(LayOf(b.att)), b);
                }
        o.code(0, "ENDSEC");
    }

    const JwDocument& doc_;
    const TgraAttribute& att_;
    const JwEntityLists* src_;
    QHash<uint32_t, qsizetype> defByNumber_;
    QList<QString> blockNames_;
    QList<QString> blockRecords_;
    std::vector<QSet<int32_t>> cut_; // per definition: member insertions left out
    std::set<int> layers_;
    QMap<QString, std::pair<QString, bool>> styles_; // name → font, vertical
    QSet<int> ltypes_;
    QString tableHandle_, modelSpace_, paperSpace_;
};

} // namespace

QByteArray DxfOf(const JwDocument& doc) {
    return Writer(doc).run();
}

} // namespace qelt::cli
