#include "cli/DxfWriter.h"

#include "cli/DxfOut.h"
#include "cli/DxfShapes.h"
#include "formats/JwObjectStream.h"
#include "model/JwConvertParts.h"
#include "render/GraText.h"
#include "render/PictureLookup.h"
#include "render/TextVars.h"
#include "util/FileUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <vector>

namespace qelt::cli {
namespace {

constexpr double kRadToDeg = 180 / std::numbers::pi;
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
// Room for any handle: 16 hexadecimal digits, the leading ones zeros.
constexpr std::string_view kSeedPlaceholder = "0000000000000000";
// The height of capitals in the Gothic and Mincho fonts, as a fraction of the em.
constexpr double kCapHeight = 0.7;

// DXF names leave out what its symbol tables forbid.
QString SafeName(QString s) {
    for (QChar& c : s)
        if (QStringLiteral("<>/\\\":;?*|=`").contains(c) || c < QChar(0x20)) c = u'_';
    return s.trimmed();
}

// The file of a font as Windows names it, for the fonts Jw_cad drawings use most; other fonts
// by their family name, which readers then look up themselves.
QString FontFile(const QString& family) {
    static constexpr struct {
        const char16_t* family;
        const char* file;
    } kFiles[] = {
        {u"ＭＳ ゴシック", "msgothic.ttc"}, {u"ＭＳ Ｐゴシック", "msgothic.ttc"},
        {u"MS Gothic", "msgothic.ttc"},     {u"MS PGothic", "msgothic.ttc"},
        {u"ＭＳ 明朝", "msmincho.ttc"},     {u"ＭＳ Ｐ明朝", "msmincho.ttc"},
        {u"MS Mincho", "msmincho.ttc"},     {u"MS PMincho", "msmincho.ttc"},
    };
    for (const auto& f : kFiles)
        if (family == QStringView(f.family)) return QString::fromLatin1(f.file);
    return family;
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

// Type 9 draws the auxiliary lines that Jw_cad never prints.
QByteArray LtypeName(int jn) {
    if (jn == 9) return QByteArrayLiteral("JW_9_AUX");
    return QByteArrayLiteral("JW_") + QByteArray::number(jn);
}

bool IsZigZag(const TgraAttribute& att, int jn) {
    return std::fabs(att.GetAttrTypamp(jn)) >= 1e-10 && att.GetAttrTypseg(jn) > 0;
}

// A zig-zag's vertices beyond this many are not worth a reader's memory: the line keeps its
// plain form then.
constexpr std::size_t kMaxZigZagVertices = 200'000;
// A length in real millimetres below this is none: far below anything drawn, where readers
// take an axis for a null vector.
constexpr double kNoSize = 1e-9;
// Arcs are walked along as many chords as the viewer draws them with.
constexpr int kArcChords = 72;

// How an entity's pen goes into the DXF.
enum class Pen {
    Colour,           // colour only (texts, solids, hatches)
    Width,            // colour and lineweight
    WidthAndLineType, // … and the line type
};

// Which element of the drawing an entity stands for when its DXF type does not say it: a
// zig-zag line is an LWPOLYLINE, an outline arc solid too; the second and later pieces of a
// text and a marker's shapes are parts of the element before them.
constexpr const char* kSourceApp = "QELT_SOURCE";
// The custom property that names the scale the DXF's millimetres were multiplied by.
constexpr const char* kScaleProperty = "Jw_cad scale";

// Jw_cad draws on paper: each layer group has its own scale, and the model holds paper
// millimetres. A DXF has one unit, real millimetres here, so the whole DXF takes one factor: the
// scale of the layer groups that hold entities, or, when they differ, that of the group holding
// the most (on a tie the lowest group number). Groups at another scale come out at that factor
// too, so they keep their size on paper relative to the rest and their real lengths are off by
// the ratio of the two scales. 1 when nothing is drawn or that scale is no positive number.
double UnitScale(const JwDocument& doc) {
    const TgraAttribute& att = doc.State().JwAtt;
    int group = -1, most = 0;
    for (int g = 0; g < TgraAttribute::jwvGLayN; ++g)
        if (const int n = att.GetAttrGLayerCount(g); n > most) {
            most = n;
            group = g;
        }
    const double s = group < 0 ? 1 : doc.JW.GroupScale(group);
    return std::isfinite(s) && s > 0 ? s : 1;
}

// The scale as a reader shows it, "1:100", for the file's custom properties.
QString ScaleText(double s) {
    char digits[32];
    const auto r = std::to_chars(digits, digits + sizeof digits, s);
    return QStringLiteral("1:") + QString::fromLatin1(digits, r.ptr - digits);
}

// DXF names are unique regardless of case: a name already taken gets the first free suffix
// "_2", "_3", …. Each name remembers the suffix it got to, so that thousands of definitions of
// one name are named in linear time rather than each one counting past all the others.
class UniqueNames {
public:
    QString take(const QString& name) {
        const QString folded = name.toCaseFolded();
        QString unique = name;
        if (taken_.contains(folded)) {
            int& k = nextSuffix_[folded];
            k = std::max(k, 2);
            do
                unique = name + u'_' + QString::number(k++);
            while (taken_.contains(unique.toCaseFolded()));
        }
        taken_.insert(unique.toCaseFolded());
        return unique;
    }

private:
    QSet<QString> taken_;            // case-folded
    QHash<QString, int> nextSuffix_; // by case-folded name
};

// Whether every value is a number; the numbers of an element that holds one that is not give
// no geometry, so the element is left out, as the viewer leaves it out.
bool AllFinite(std::initializer_list<double> values) {
    return std::ranges::all_of(values, [](double v) { return std::isfinite(v); });
}

class Writer {
public:
    Writer(const JwDocument& doc, const QString& dxfPath)
        : doc_(doc), att_(doc.State().JwAtt), src_(Sources(doc)), dxfPath_(dxfPath),
          unit_(UnitScale(doc)) {}

    // Writes the whole DXF to `sink`, which must be seekable: the header's handle seed, known
    // only at the end, is written over a placeholder of fixed width. False when writing failed.
    bool run(QIODevice& sink) {
        planBlocks();
        collectLayersAndStyles();
        DxfOut o(sink, unit_);
        o.code(0, "SECTION");
        o.code(2, "HEADER");
        o.code(9, "$ACADVER");
        o.code(1, "AC1021");
        o.code(9, "$DWGCODEPAGE");
        o.code(3, "ANSI_932");
        o.code(9, "$INSUNITS");
        o.num(70, 4); // millimetres
        o.code(9, "$MEASUREMENT");
        o.num(70, 1);
        // The scale the paper was drawn at, among the file's custom properties.
        o.code(9, "$CUSTOMPROPERTYTAG");
        o.code(1, kScaleProperty);
        o.code(9, "$CUSTOMPROPERTY");
        o.code(1, ScaleText(unit_));
        o.code(9, "$HANDSEED");
        const qint64 seedAt = o.pos() + 2; // after "5\n"
        o.code(5, kSeedPlaceholder);
        o.code(0, "ENDSEC");
        writeTables(o);
        writeBlocks(o);
        writeEntities(o);
        writeObjects(o);
        o.code(0, "EOF");
        o.flush();
        const qint64 end = sink.pos();
        Handle seed = DxfOut::HandleText(o.nextHandle());
        seed.prepend(QByteArray(kSeedPlaceholder.size() - seed.size(), '0'));
        const bool patched = sink.seek(seedAt) && sink.write(seed) == seed.size();
        return !o.failed() && patched && sink.seek(end);
    }

private:
    static const JwEntityLists* Sources(const JwDocument& doc) {
        if (doc.JWtype == JwFileKind::Jww) return &doc.JWW;
        if (doc.JWtype == JwFileKind::Jws) return &doc.JWS;
        return nullptr;
    }

    // --- Blocks ----------------------------------------------------------------------------
    // Definitions by number (the first one of a number wins, as in the block tree), and the
    // nested insertions to drop: those that close a cycle, which no DXF reader accepts, and those
    // that would nest definitions more than kMaxBlockTreeDepth levels deep, below which the
    // viewer draws nothing and which readers that walk nesting recursively cannot take.
    void planBlocks() {
        if (!src_) return;
        const auto& defs = src_->EntBlockDef;
        for (qsizetype i = 0; i < defs.size(); ++i)
            if (!defByNumber_.contains(defs[i].nNumber)) defByNumber_.insert(defs[i].nNumber, i);
        blockNames_.resize(defs.size());
        UniqueNames names;
        for (qsizetype i = 0; i < defs.size(); ++i) {
            QString n = SafeName(defs[i].strName);
            if (n.isEmpty() || n.startsWith(u'*')) n = QStringLiteral("JW_BLOCK");
            blockNames_[i] = names.take(n);
        }
        Nesting nesting{std::vector<int>(defs.size(), 0), std::vector<int>(defs.size(), 0)};
        cut_.assign(defs.size(), {});
        for (qsizetype i = 0; i < defs.size(); ++i)
            if (nesting.mark[i] == 0) visit(i, nesting);
    }
    struct Nesting {
        std::vector<int> mark;   // 0 unvisited, 1 on the path, 2 done
        std::vector<int> levels; // of definitions, the definition's own included, once done
    };
    // Keeps member j of def, an insertion of child (done), unless it nests too deeply.
    void admit(qsizetype def, qsizetype j, qsizetype child, Nesting& n) {
        if (n.levels[child] >= kMaxBlockTreeDepth)
            cut_[def].insert(int32_t(j));
        else
            n.levels[def] = std::max(n.levels[def], n.levels[child] + 1);
    }
    void visit(qsizetype d, Nesting& n) {
        // An explicit stack: hostile files nest deeply.
        std::vector<std::pair<qsizetype, qsizetype>> stack{{d, 0}};
        n.mark[d] = 1;
        n.levels[d] = 1;
        while (!stack.empty()) {
            auto& [def, next] = stack.back();
            const auto& members = src_->EntBlockDef[def].mBlock;
            if (next >= members.size()) {
                const qsizetype done = def;
                n.mark[done] = 2;
                stack.pop_back();
                if (!stack.empty()) admit(stack.back().first, stack.back().second - 1, done, n);
                continue;
            }
            const qsizetype j = next++;
            const qsizetype child = defByNumber_.value(members[j].nNumber, -1);
            if (child < 0) continue;
            if (n.mark[child] == 1) {
                cut_[def].insert(int32_t(j));
            } else if (n.mark[child] == 2) {
                admit(def, j, child, n);
            } else {
                n.mark[child] = 1;
                n.levels[child] = 1;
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

    QByteArray layerKey(int lay) {
        if (lay < 0 || lay >= int(layerKeys_.size())) return layerName(lay).toUtf8();
        QByteArray& k = layerKeys_[size_t(lay)];
        if (k.isEmpty()) k = layerName(lay).toUtf8();
        return k;
    }

    void collectLayersAndStyles() {
        const TJwData& jw = doc_.JW;
        for (const TEntJwNo& n : jw.EntNo)
            if (n.SrcBNo < 0) layers_.insert(n.Lay);
        styleOf(kGothic); // the "^" codes switch to it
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

    // One text style per font; vertical writing is laid out character by character, so no style
    // needs DXF's own vertical flag.
    QByteArray styleOf(const TEntJwwMoji& m) { return styleOf(m.strFontName); }
    QByteArray styleOf(const QString& fontName) {
        if (auto it = styleByFont_.constFind(fontName); it != styleByFont_.cend()) return *it;
        QString font = SafeName(fontName);
        while (font.startsWith(u'@'))
            font.remove(0, 1);
        if (font.isEmpty()) font = kGothic;
        styles_.insert(font);
        return *styleByFont_.insert(fontName, font.toUtf8());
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

    void writeLtype(DxfOut& o, const QByteArray& name, const QString& text,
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
        o.length(40, total);
        for (double p : pattern) {
            o.length(49, p);
            o.num(74, 0);
        }
    }

    void writeTables(DxfOut& o) {
        o.code(0, "SECTION");
        o.code(2, "TABLES");
        const std::vector<int> types = PatternedTypes(att_);
        const auto dashed =
            std::count_if(types.begin(), types.end(), [&](int jn) { return !IsZigZag(att_, jn); });
        table(o, "LTYPE", int(dashed) + 3);
        writeLtype(o, "ByBlock", QString(), {});
        writeLtype(o, "ByLayer", QString(), {});
        writeLtype(o, "Continuous", QStringLiteral("Solid line"), {});
        for (int jn : types) {
            if (IsZigZag(att_, jn)) continue; // written as their geometry
            std::vector<double> pat(size_t(att_.GetAttrTypseg(jn)));
            att_.GetAttrTyppat(jn, pat);
            // DXF patterns start with a dash; a Jw_cad pattern that starts with a gap is the
            // same line shifted, and a lone dash or gap cannot be a DXF pattern at all.
            if (!pat.empty() && pat.front() < 0)
                std::rotate(pat.begin(), pat.begin() + 1, pat.end());
            if (pat.size() < 2) pat.push_back(-0.0);
            QString text = QStringLiteral("Jw_cad line type %1").arg(jn);
            writeLtype(o, LtypeName(jn), text, pat);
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
        writeStyle(o, QStringLiteral("Standard"), QStringLiteral("txt"));
        for (const QString& font : styles_)
            writeStyle(o, font, font);
        o.code(0, "ENDTAB");

        table(o, "APPID", 3);
        for (const char* app : {"ACAD", "QELT_DIM", kSourceApp}) {
            entry(o, "APPID", "AcDbRegAppTableRecord");
            o.code(2, app);
            o.num(70, 0);
        }
        o.code(0, "ENDTAB");

        table(o, "BLOCK_RECORD", int(blockNames_.size()) + 2);
        auto record = [&](const QString& name) {
            entry(o, "BLOCK_RECORD", "AcDbBlockTableRecord");
            const Handle h = lastHandle(o);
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
    static Handle lastHandle(DxfOut& o) { return DxfOut::HandleText(o.nextHandle() - 1); }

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

    void writeStyle(DxfOut& o, const QString& name, const QString& font) {
        entry(o, "STYLE", "AcDbTextStyleTableRecord");
        o.code(2, name);
        o.num(70, 0);
        o.real(40, 0);
        o.real(41, 1);
        o.real(50, 0);
        o.num(71, 0);
        o.real(42, 2.5);
        o.code(3, FontFile(font));
        o.code(4, "");
        if (font == QLatin1String("txt")) return;
        // Readers that know TrueType families take the family from here.
        o.code(1001, "ACAD");
        o.code(1000, font);
        o.num(1071, 0);
    }

    double scaleOf(const TEntJwwAttr& a) const { return doc_.JW.GroupScale(a.nGLayer); }

    // Whether positions and lengths stay numbers in real millimetres: a finite one of paper
    // millimetres can still overflow when multiplied by the scale.
    bool placeable(std::initializer_list<double> lengths) const {
        return std::ranges::all_of(lengths, [this](double v) { return std::isfinite(v * unit_); });
    }
    bool placeable(const Path& path) const {
        return std::ranges::all_of(path, [this](const TDPoint& p) {
            return placeable({p.X, p.Y});
        });
    }

    // --- Entities --------------------------------------------------------------------------
    // The pen width of a line, arc or point: its own when it has one, else its pen colour's.
    int widthOf(const TEntJwwAttr& a) const {
        if (a.nPenWidth != 0) return a.nPenWidth;
        const double mm = att_.GetAttrColwid(a.nPenColor);
        return std::isfinite(mm) ? int(std::lround(std::clamp(mm, 0.0, 10.0) * 100)) : 0;
    }

    void common(DxfOut& o, const char* type, const Handle& owner, const QByteArray& layer,
                const TEntJwwAttr& a, Pen pen, const char* subclass,
                std::optional<uint32_t> colour = std::nullopt) {
        o.object(type, owner);
        o.code(100, "AcDbEntity");
        o.code(8, layer);
        if (pen == Pen::WidthAndLineType && ltypes_.contains(a.nPenStyle))
            o.code(6, LtypeName(a.nPenStyle));
        const uint32_t col = colour ? *colour : att_.GetAttrColcol(a.nPenColor);
        o.num(62, NearestAci(col));
        o.num(420, col & 0xFFFFFF);
        if (pen != Pen::Colour) {
            const int w = widthOf(a);
            if (w > 0) o.num(370, LineWeight(w));
        }
        o.code(100, subclass);
    }
    void dimensionTag(DxfOut& o, int dim) {
        if (dim < 0) return;
        o.code(1001, "QELT_DIM");
        o.num(1071, dim);
    }
    static void sourceTag(DxfOut& o, const char* kind) {
        o.code(1001, kSourceApp);
        o.code(1000, kind);
    }

    void lwpolyline(DxfOut& o, const Handle& owner, const QByteArray& layer, const TEntJwwAttr& a,
                    const Path& p, bool closed, double width, const char* source) {
        if (!placeable(p)) return;
        common(o, "LWPOLYLINE", owner, layer, a, Pen::Width, "AcDbPolyline");
        o.num(90, qsizetype(p.size()));
        o.num(70, closed ? 1 : 0);
        if (width > 0) o.length(43, width);
        for (const TDPoint& v : p) {
            o.vertex(v.X, v.Y);
        }
        if (source) sourceTag(o, source);
    }

    // Writes the zig-zag of a line or arc as a polyline of its vertices; false when the line
    // type is no zig-zag or the walk would be absurdly long.
    bool zigzag(DxfOut& o, const Handle& owner, const QByteArray& layer, const TEntJwwAttr& a,
                const Path& along, const char* source, int dim) {
        if (!IsZigZag(att_, a.nPenStyle)) return false;
        ZigZag z;
        z.pattern.resize(size_t(att_.GetAttrTypseg(a.nPenStyle)));
        att_.GetAttrTyppat(a.nPenStyle, z.pattern);
        z.amp = att_.GetAttrTypamp(a.nPenStyle);
        const Path v = ZigZagVertices(z, along, kMaxZigZagVertices);
        if (v.size() < 2) return false;
        lwpolyline(o, owner, layer, a, v, false, 0, source);
        dimensionTag(o, dim);
        return true;
    }

    void line(DxfOut& o, const Handle& owner, const QByteArray& layer, const TEntJwwLine& e,
              int dim) {
        if (!placeable({e.start_x, e.start_y, e.end_x, e.end_y})) return;
        if (zigzag(o, owner, layer, e.att, {{e.start_x, e.start_y}, {e.end_x, e.end_y}}, "line",
                   dim))
            return;
        common(o, "LINE", owner, layer, e.att, Pen::WidthAndLineType, "AcDbLine");
        o.point(10, e.start_x, e.start_y);
        o.point(11, e.end_x, e.end_y);
        dimensionTag(o, dim);
    }

    void enko(DxfOut& o, const Handle& owner, const QByteArray& layer, const TEntJwwEnko& e) {
        const double k = e.dHenpeiRitsu, r = e.dHankei, phi = e.radKatamukiKaku;
        const bool full = e.bZenEnFlg != 0;
        const double sa = full ? 0 : e.radKaishiKaku;
        const double da = full ? 2 * std::numbers::pi : e.radEnkoKaku;
        if (!placeable({e.start_x, e.start_y, r, r * k}) || !AllFinite({k, phi, sa, da})) return;
        if (std::fabs(r) * std::max(1.0, std::fabs(k)) * unit_ < kNoSize) {
            // The viewer draws an arc of no size as a dot at its centre; a DXF circle or
            // ellipse of no size is invalid.
            common(o, "POINT", owner, layer, e.att, Pen::Width, "AcDbPoint");
            o.point(10, e.start_x, e.start_y);
            sourceTag(o, "arc");
            return;
        }
        if (IsZigZag(att_, e.att.nPenStyle) &&
            zigzag(o, owner, layer, e.att,
                   EllipseChords(e.start_x, e.start_y, r, k, phi, sa, da, kArcChords), "arc", -1))
            return;
        if (std::fabs(k - 1) < 1e-12) {
            common(o, full ? "CIRCLE" : "ARC", owner, layer, e.att, Pen::WidthAndLineType,
                   "AcDbCircle");
            o.point(10, e.start_x, e.start_y);
            o.length(40, r);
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
        common(o, "ELLIPSE", owner, layer, e.att, Pen::WidthAndLineType, "AcDbEllipse");
        o.point(10, e.start_x, e.start_y);
        o.point(11, major * std::cos(axis), major * std::sin(axis));
        o.real(40, std::clamp(ratio, 1e-6, 1.0));
        o.real(41, p1);
        o.real(42, p2);
    }

    // A point is a POINT; a marker point adds its symbol's shapes, as parts of it.
    void ten(DxfOut& o, const Handle& owner, const QByteArray& layer, const TEntJwwTen& e,
             int dim) {
        if (!placeable({e.start_x, e.start_y})) return;
        common(o, "POINT", owner, layer, e.att, Pen::Width, "AcDbPoint");
        o.point(10, e.start_x, e.start_y);
        dimensionTag(o, dim);
        if (e.att.nPenStyle != kCodePointStyle || e.bKariten == 1) return;
        const auto shapes = MarkerShapes(e.start_x, e.start_y, int(e.nCode), e.radKaitenKaku,
                                         e.dBairitsu, att_.GetAttrColwid(e.att.nPenColor));
        for (const MarkerShape& s : shapes)
            markerShape(o, owner, layer, e.att, s);
    }

    void markerShape(DxfOut& o, const Handle& owner, const QByteArray& layer, const TEntJwwAttr& a,
                     const MarkerShape& s) {
        using K = MarkerShape::Kind;
        if (!placeable(s.points) || !placeable({s.centre.X, s.centre.Y, s.r}) ||
            !AllFinite({s.a1, s.a2}))
            return;
        switch (s.kind) {
        case K::Line:
            common(o, "LINE", owner, layer, a, Pen::Width, "AcDbLine");
            o.point(10, s.points[0].X, s.points[0].Y);
            o.point(11, s.points[1].X, s.points[1].Y);
            break;
        case K::Filled:
            hatch(o, owner, layer, a, {s.points}, std::nullopt, "part");
            [[fallthrough]];
        case K::Outline:
            lwpolyline(o, owner, layer, a, s.points, true, 0, "part");
            return;
        case K::FilledCircle:
            hatch(o, owner, layer, a,
                  {EllipseChords(s.centre.X, s.centre.Y, s.r, 1, 0, 0, 2 * std::numbers::pi,
                                 kArcChords)},
                  std::nullopt, "part");
            [[fallthrough]];
        case K::Circle:
            common(o, "CIRCLE", owner, layer, a, Pen::Width, "AcDbCircle");
            o.point(10, s.centre.X, s.centre.Y);
            o.length(40, s.r);
            break;
        case K::Arc:
            common(o, "ARC", owner, layer, a, Pen::Width, "AcDbCircle");
            o.point(10, s.centre.X, s.centre.Y);
            o.length(40, s.r);
            o.code(100, "AcDbArc");
            o.real(50, s.a1 * kRadToDeg);
            o.real(51, s.a2 * kRadToDeg);
            break;
        }
        sourceTag(o, "part");
    }

    // --- Texts ---
    // A plain text written along its base line with no gaps between its characters is one TEXT
    // whose width factor makes its characters as wide as the drawing's; everything else — gaps,
    // vertical writing, "^" codes — is one TEXT per character, centred in the character's cell
    // as the viewer places it, because a single TEXT can hold neither gaps nor turned
    // characters nor changes of size and colour. The first TEXT stands for the element, the
    // rest are parts of it.
    void moji(DxfOut& o, const Handle& owner, const QByteArray& layer, const TEntJwwMoji& e,
              int dim) {
        if (IsImageText(e.str)) {
            image(o, owner, layer, e);
            return;
        }
        if (!placeable({e.start_x, e.start_y, e.end_x, e.end_y})) return;
        const MojiArgs a = MojiArgsOf(e);
        const TextBase b = TextBaseOf(e.start_x, e.start_y, e.end_x, e.end_y, a.w, e.dKankaku);
        const double x1 = b.x, y1 = b.y, ang = b.ang;
        const PreparedText t = PrepareText(e.str, b.w, b.sp, doc_.State(), scaleOf(e.att));
        const bool vertical = a.font.startsWith(u'@');
        const QByteArray style = styleOf(e);
        TextOut out{owner, layer, &e.att, dim, 0};
        if (!t.controlCodes && !vertical && std::fabs(t.sp) < 1e-9) {
            textEntity(o, out, t.text, {x1, y1}, ang, a.h, t.w, style, false, false);
        } else if (!t.controlCodes) {
            cells(o, out, x1, y1, ang, a.h, t.w, t.sp, vertical, t.text, style, std::nullopt);
        } else {
            const double c = std::cos(ang), sn = std::sin(ang);
            std::optional<uint32_t> colour;
            for (const CodePiece& p : WalkControlCodes(t.text, a.Ftyp, a.h, t.w, t.sp)) {
                if (p.kind == CodePiece::Kind::Color) {
                    colour = p.color ? std::optional(att_.GetAttrColcol(p.color)) : std::nullopt;
                    continue;
                }
                // A run switched to the Gothic font is written upright, as the viewer does.
                cells(o, out, x1 + p.along * c - p.up * sn, y1 + p.along * sn + p.up * c, ang, p.h,
                      p.w, p.sp, vertical && !p.gothic, p.text, p.gothic ? styleOf(kGothic) : style,
                      colour);
            }
        }
        // A text of blanks only still stands for its element.
        if (out.written == 0)
            textEntity(o, out, t.text, {x1, y1}, ang, a.h, t.w, style, false, false);
    }

    struct TextOut {
        Handle owner;
        QByteArray layer;
        const TEntJwwAttr* att;
        int dim;
        int written;
    };

    void cells(DxfOut& o, TextOut& out, double x, double y, double ang, double h, double w,
               double sp, bool vertical, const QString& s, const QByteArray& style,
               std::optional<uint32_t> colour) {
        for (const TextCell& c : TextCells(x, y, ang, h, w, sp, vertical, s))
            textEntity(o, out, c.ch, c.centre, c.angle, h, w, style, true, c.mirrored, colour);
    }

    // One TEXT: anchored bottom left on the base line (whole texts) or at the middle of its
    // cell (characters). Jw_cad's height h is the character cell's, the font's em; a DXF
    // text's height is that of its capitals, which stand kCapHeight of the em. A full-width
    // character is one em wide, so the width factor w / h makes it w wide.
    // False when the text has no place: a position, size or angle that is no number.
    bool textEntity(DxfOut& o, TextOut& out, const QString& s, TDPoint at, double ang, double h,
                    double w, const QByteArray& style, bool centred, bool mirrored,
                    std::optional<uint32_t> colour = std::nullopt) {
        const double em = std::max(std::fabs(h), 1e-4);
        if (!placeable({at.X, at.Y, em}) || !AllFinite({ang, w})) return false;
        common(o, "TEXT", out.owner, out.layer, *out.att, Pen::Colour, "AcDbText", colour);
        o.point(10, at.X, at.Y);
        o.length(40, em * kCapHeight);
        o.code(1, s);
        o.real(50, ang * kRadToDeg);
        o.real(41, std::clamp(std::fabs(w) / em, 0.01, 100.0));
        o.code(7, style);
        if (mirrored) o.num(71, 4); // upside down: mirrored top to bottom
        o.num(72, centred ? 1 : 0);
        o.point(11, at.X, at.Y);
        o.code(100, "AcDbText");
        o.num(73, centred ? 2 : 1);
        if (out.written++ > 0) sourceTag(o, "part");
        dimensionTag(o, out.dim);
        return true;
    }

    // --- Solids ---
    // A quadrilateral is a SOLID (whose third and fourth corners DXF lists crosswise), one
    // whose last three corners coincide a thick line (a polyline as wide as its pen); an arc
    // solid a HATCH bounded as the viewer fills it, or the polyline of its arc when it is drawn
    // as an outline.
    void solid(DxfOut& o, const Handle& owner, const QByteArray& layer, const TEntJwwSolid& e) {
        const TEntJwwAttr& a = e.att;
        if (!placeable({e.start_x, e.start_y, e.end_x, e.end_y, e.DPoint2_x, e.DPoint2_y,
                        e.DPoint3_x, e.DPoint3_y}))
            return;
        std::optional<uint32_t> col;
        if (a.nPenColor == kSolidOwnColor) {
            const uint32_t c = e.Color; // 0x00BBGGRR
            col = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        }
        if (a.nPenStyle > 100) {
            bool outline = false;
            const std::vector<Path> paths =
                ArcSolidPaths(a.nPenStyle, e.start_x, e.start_y, e.end_x, e.end_y, e.DPoint2_x,
                              e.DPoint2_y, e.DPoint3_x, e.DPoint3_y, outline);
            if (outline)
                lwpolyline(o, owner, layer, a, paths.front(), false, 0, "solid");
            else
                hatch(o, owner, layer, a, paths, col, nullptr);
            return;
        }
        if (SamePoint(e.end_x, e.end_y, e.DPoint2_x, e.DPoint2_y) &&
            SamePoint(e.end_x, e.end_y, e.DPoint3_x, e.DPoint3_y)) {
            lwpolyline(o, owner, layer, a, {{e.start_x, e.start_y}, {e.end_x, e.end_y}}, false,
                       widthOf(a) * 0.01, "solid");
            return;
        }
        common(o, "SOLID", owner, layer, a, Pen::Colour, "AcDbTrace", col);
        o.point(10, e.start_x, e.start_y);
        o.point(11, e.end_x, e.end_y);
        o.point(12, e.DPoint3_x, e.DPoint3_y);
        o.point(13, e.DPoint2_x, e.DPoint2_y);
    }

    // A solid HATCH over closed polylines; with two, the second is a hole (odd parity).
    void hatch(DxfOut& o, const Handle& owner, const QByteArray& layer, const TEntJwwAttr& a,
               const std::vector<Path>& paths, std::optional<uint32_t> colour, const char* source) {
        if (paths.empty() || !std::ranges::all_of(paths, [this](const Path& p) {
                return p.size() >= 3 && placeable(p);
            }))
            return;
        common(o, "HATCH", owner, layer, a, Pen::Colour, "AcDbHatch", colour);
        o.point(10, 0, 0);
        o.real(210, 0);
        o.real(220, 0);
        o.real(230, 1);
        o.code(2, "SOLID");
        o.num(70, 1);
        o.num(71, 0);
        o.num(91, qsizetype(paths.size()));
        for (std::size_t i = 0; i < paths.size(); ++i) {
            o.num(92, i == 0 ? 3 : 2); // polyline; the first one external
            o.num(72, 0);
            o.num(73, 1);
            o.num(93, qsizetype(paths[i].size()));
            for (const TDPoint& p : paths[i]) {
                o.vertex(p.X, p.Y);
            }
            o.num(97, 0);
        }
        o.num(75, 0);
        o.num(76, 1);
        o.num(98, 0);
        if (source) sourceTag(o, source);
    }

    // --- Images ---
    // An image text becomes an IMAGE over its IMAGEDEF: an embedded image copied into the
    // folder beside the DXF and referenced relative to it, a linked one by the path where it
    // was found (or its stored name, for the reader to resolve, when it was not).
    void image(DxfOut& o, const Handle& owner, const QByteArray& layer, const TEntJwwMoji& e) {
        QString file;
        double w = 0, h = 0, drx = 0, dry = 0, drr = 1, dan = 0;
        int i1 = -1, i2 = -1, i3 = -1;
        const bool plain = ParseImageText(e.str, file, w, h, drx, dry, drr, dan, i1, i2, i3);
        const qsizetype def = imageDef(o, file);
        std::optional<ImagePlace> place;
        if (def >= 0 && std::isfinite(w) && std::isfinite(h) && std::fabs(w) >= 1e-10) {
            const ImageDef& d = imageDefs_[def];
            place = plain ? PlainImagePlace(e.start_x, e.start_y, w, h, d.pw, d.ph)
                          : CroppedImagePlace(e.start_x, e.start_y, w, h, drx, dry, drr, dan, d.pw,
                                              d.ph);
            if (!placeable({place->origin.X, place->origin.Y, place->u.X, place->u.Y, place->v.X,
                            place->v.Y}) ||
                !AllFinite({place->cropLeft, place->cropBottom, place->cropRight, place->cropTop}))
                place.reset();
        }
        if (!place) {
            // Nothing the viewer would draw either; the element stays as its text, so that it
            // is not lost, marked as the image it names.
            TextOut out{owner, layer, &e.att, -1, 0};
            if (textEntity(o, out, e.str, {e.start_x, e.start_y}, 0, 1, 1, styleOf(e), false,
                           false))
                sourceTag(o, "image");
            return;
        }
        const ImageDef& d = imageDefs_[def];
        const ImagePlace& p = *place;
        common(o, "IMAGE", owner, layer, e.att, Pen::Colour, "AcDbRasterImage");
        o.num(90, 0);
        o.point(10, p.origin.X, p.origin.Y);
        o.point(11, p.u.X, p.u.Y);
        o.point(12, p.v.X, p.v.Y);
        o.real(13, d.pw);
        o.real(23, d.ph);
        o.code(340, d.handle);
        o.num(70, p.cropped ? 7 : 3); // shown, shown unaligned, clipped
        o.num(280, p.cropped ? 1 : 0);
        o.num(281, 50);
        o.num(282, 50);
        o.num(283, 0);
        // The clip rectangle in pixels counted from the image's top-left pixel centre.
        o.num(71, 1);
        o.num(91, 2);
        o.real(14, p.cropLeft - 0.5);
        o.real(24, d.ph - p.cropTop - 0.5);
        o.real(14, p.cropRight - 0.5);
        o.real(24, d.ph - p.cropBottom - 0.5);
    }

    struct ImageDef {
        QString path;
        double pw = 100, ph = 100; // the viewer's size for an image it cannot read
        Handle handle;
    };

    // The definition of an image file named in an image text, made on first use; -1 for no
    // name.
    qsizetype imageDef(DxfOut& o, const QString& stored) {
        if (stored.isEmpty()) return -1;
        if (auto it = imageDefByName_.constFind(stored); it != imageDefByName_.cend())
            return it.value();
        ImageDef d;
        QString found;
        if (stored.startsWith(QLatin1String("%temp%"))) {
            const QString name = TJwwData::BindImageFileName(stored.mid(6));
            if (name.isEmpty()) return -1;
            // Unpacked now, as drawing it would, and copied beside the DXF.
            EmbeddedPictureSource* pictures = doc_.State().EmbeddedPictures;
            found = pictures ? pictures->PicturePath(name) : QString();
            d.path = name;
            if (!found.isEmpty()) d.path = copyBeside(found, name);
        } else {
            found = linkedImage(stored);
            d.path = found.isEmpty() ? QString(stored).replace(u'\\', u'/') : found;
        }
        if (!found.isEmpty()) {
            const QSize px = QImageReader(found).size();
            if (px.width() > 0 && px.height() > 0) {
                d.pw = px.width();
                d.ph = px.height();
            }
        }
        d.handle = o.handle();
        imageDefs_.push_back(d);
        imageDefByName_.insert(stored, imageDefs_.size() - 1);
        return imageDefs_.size() - 1;
    }

    // Where the viewer finds a linked image, by the drawing device's own rule.
    QString linkedImage(const QString& stored) const {
        const JwState& state = doc_.State();
        const QString found = FindPicture(stored, {state.JwFileName, state.OutsideImages});
        return found.isEmpty() ? found : QFileInfo(found).absoluteFilePath();
    }

    // Copies an unpacked embedded image into the folder beside the DXF ("plan_images" for
    // "plan.dxf") and gives the name to reference it by; without a DXF file (standard output)
    // the unpacked file itself, which lives only as long as the document.
    QString copyBeside(const QString& from, const QString& name) {
        if (dxfPath_.isEmpty()) return QFileInfo(from).absoluteFilePath();
        const QFileInfo dxf(dxfPath_);
        const QString folderName = dxf.completeBaseName() + QStringLiteral("_images");
        QDir dir = dxf.absoluteDir();
        if (!dir.mkpath(folderName)) return QFileInfo(from).absoluteFilePath();
        const QString to = dir.filePath(folderName + u'/' + name);
        QFile::remove(to);
        if (!QFile::copy(from, to)) return QFileInfo(from).absoluteFilePath();
        return folderName + u'/' + name;
    }

    // The image dictionary and definitions, when there are images.
    void writeObjects(DxfOut& o) {
        if (imageDefs_.empty()) return;
        o.code(0, "SECTION");
        o.code(2, "OBJECTS");
        const Handle root = o.handle(), dict = o.handle();
        o.code(0, "DICTIONARY");
        o.code(5, root);
        o.code(330, "0");
        o.code(100, "AcDbDictionary");
        o.num(281, 1);
        o.code(3, "ACAD_IMAGE_DICT");
        o.code(350, dict);
        o.code(0, "DICTIONARY");
        o.code(5, dict);
        o.code(330, root);
        o.code(100, "AcDbDictionary");
        o.num(281, 1);
        for (std::size_t i = 0; i < imageDefs_.size(); ++i) {
            o.code(3, QStringLiteral("JW_IMAGE_%1").arg(i + 1));
            o.code(350, imageDefs_[i].handle);
        }
        for (const ImageDef& d : imageDefs_) {
            o.code(0, "IMAGEDEF");
            o.code(5, d.handle);
            o.code(330, dict);
            o.code(100, "AcDbRasterImageDef");
            o.num(90, 0);
            o.code(1, d.path);
            o.real(10, d.pw);
            o.real(20, d.ph);
            o.real(11, 1);
            o.real(21, 1);
            o.num(280, 1);
            o.num(281, 0);
        }
        o.code(0, "ENDSEC");
    }

    void insert(DxfOut& o, const Handle& owner, const QByteArray& layer, const TEntJwwBlock& b) {
        const qsizetype d = defByNumber_.value(b.nNumber, -1);
        if (d < 0) return; // no definition has that number: nothing to insert
        // An insertion at no scale draws its block as dots at one point, which no DXF reader
        // accepts; one whose numbers are not numbers draws nothing.
        if (!placeable({b.DPKijunTen_x, b.DPKijunTen_y}) ||
            !AllFinite({b.dBairitsuX, b.dBairitsuY, b.radKaitenKaku}) || b.dBairitsuX == 0 ||
            b.dBairitsuY == 0)
            return;
        common(o, "INSERT", owner, layer, b.att, Pen::Colour, "AcDbBlockReference");
        o.code(2, blockNames_[d]);
        o.point(10, b.DPKijunTen_x, b.DPKijunTen_y);
        o.real(41, b.dBairitsuX);
        o.real(42, b.dBairitsuY);
        o.real(43, 1);
        o.real(50, b.radKaitenKaku * kRadToDeg);
    }

    // A dimension's pieces, as the model decomposes one inside a block.
    void sunpo(DxfOut& o, const Handle& owner, const TEntJwwSunpo& e, int dim) {
        const QByteArray layer = "0";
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
        auto begin = [&](const QString& name, const Handle& record) {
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
        auto end = [&](const Handle& record) {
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
            const Handle& owner = blockRecords_[i];
            begin(blockNames_[i], owner);
            const QByteArray layer = "0";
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
            const QByteArray layer = layerKey(n.Lay);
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
                    insert(o, modelSpace_, layerKey(LayOf(b.att)), b);
                }
        o.code(0, "ENDSEC");
    }

    const JwDocument& doc_;
    const TgraAttribute& att_;
    const JwEntityLists* src_;
    QString dxfPath_;
    double unit_; // real millimetres per paper millimetre
    std::vector<ImageDef> imageDefs_;
    QHash<QString, qsizetype> imageDefByName_;
    QHash<uint32_t, qsizetype> defByNumber_;
    QList<QString> blockNames_;
    QList<Handle> blockRecords_;
    std::vector<QSet<int32_t>> cut_; // per definition: member insertions left out
    std::set<int> layers_;
    std::set<QString> styles_; // font names, which are the styles' names too
    QHash<QString, QByteArray> styleByFont_;
    std::array<QByteArray, 256> layerKeys_; // layerName in UTF-8, by layer
    QSet<int> ltypes_;
    Handle tableHandle_, modelSpace_, paperSpace_;
};

} // namespace

QByteArray DxfOf(const JwDocument& doc, const QString& dxfPath) {
    QByteArray dxf;
    QBuffer buffer(&dxf);
    buffer.open(QIODevice::WriteOnly);
    Writer(doc, dxfPath).run(buffer);
    return dxf;
}

QString WriteDxf(const JwDocument& doc, QIODevice& out) {
    const auto* file = qobject_cast<const QFileDevice*>(&out);
    const QString path = file ? file->fileName() : QString();
    // Standard output cannot go back to the header: the DXF is made in memory first.
    if (out.isSequential()) {
        const QByteArray dxf = DxfOf(doc, path);
        return out.write(dxf) == dxf.size() ? QString() : out.errorString();
    }
    return Writer(doc, path).run(out) ? QString() : out.errorString();
}

} // namespace qelt::cli
