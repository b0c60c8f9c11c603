// Writes the seed inputs of every fuzz target into OUT/<target>/: the bundled samples and small
// drawings of each kind in every layout the readers know (versions, tag and string forms,
// definitions, embedded and compressed images), strings in each stored form, image texts and
// text entities with variables and control codes; for the DXF export also the hostile drawings
// of the tests.
// Usage: qelt-fuzz-seeds OUT

#include "samples/BundledSamples.h"
#include "support/JwcWriter.h"
#include "support/JwkWriter.h"
#include "support/JwsWriter.h"
#include "support/JwwWriter.h"
#include "support/PoisonedDrawings.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

using namespace qelt;
using namespace qelt::testing;

// Creates the folder and its parents first; a folder that cannot be made shows up as a failed
// open. True only when the file opened and every byte went in, so a short write counts as a
// failure too.
bool Write(const QString& folder, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Takes SampleBlock's insertion and moves its point to (x, y); as used below, `number` is the
// nNumber of the definition inserted, 1 for the outer one and 2 for the inner.
TEntJwwBlock Insertion(uint32_t number, double x, double y) {
    TEntJwwBlock b = SampleBlock(3, number);
    b.DPKijunTen_x = x;
    b.DPKijunTen_y = y;
    return b;
}

// One entity of each kind, an insertion of a definition that inserts another, and for version
// 700 an image text.
JwEntityLists EveryKind(int32_t version) {
    JwEntityLists l;
    AddEntity(l, SampleLine(1));
    AddEntity(l, SampleEnko(2));
    AddEntity(l, SampleTen(3));
    AddEntity(l, SampleTen(4, true));
    AddEntity(l, SampleMoji(5, QStringLiteral("平面図 %f ^u2 $J")));
    AddEntity(l, SampleSunpo(6));
    AddEntity(l, SampleSolid(7));
    AddEntity(l, SampleSolid(8, true));
    AddEntity(l, Insertion(1, 10, 20));
    // Only versions 700 and later carry the image text; Drawings embeds logo.png for just those
    // versions, so the text names a picture the drawing holds.
    if (version >= 700) AddEntity(l, SampleMoji(9, QStringLiteral("^@BM%temp%logo.png,20,10")));
    // Definition 1 holds a line and an insertion of definition 2, and the top level inserts
    // definition 1, so a reader has to resolve insertions two levels deep.
    TEntJwwBlockDef outer;
    outer.nNumber = 1;
    outer.strName = QStringLiteral("外");
    AddMember(outer, SampleLine(10));
    AddMember(outer, Insertion(2, 5, 5));
    TEntJwwBlockDef inner;
    inner.nNumber = 2;
    inner.strName = QStringLiteral("内");
    AddMember(inner, SampleEnko(11));
    AddMember(inner, SampleMoji(12, QStringLiteral("内側")));
    l.EntBlockDef = {outer, inner};
    return l;
}

QList<QPair<QString, QByteArray>> Drawings() {
    QList<QPair<QString, QByteArray>> out;
    // Bundled samples first, then the built drawings; every name ends with its three-letter kind,
    // which main uses to pick the reader's folder.
    for (const samples::SampleFile& s : samples::BundledSamples())
        out.append({s.name, s.bytes});
    for (const int32_t version : {230, 300, 351, 420, 600, 700}) {
        JwwFixture f(version);
        f.lists = EveryKind(version);
        if (version >= 700) {
            const QByteArray png = samples::LogoPng();
            // The same picture stored plain and gzip-compressed, so both ways of unpacking an
            // embedded image are seeded.
            f.images = {{QStringLiteral("logo.png"), png},
                        {QStringLiteral("site.png.gz"), GzipBytes(png)}};
        }
        out.append({QStringLiteral("v%1.jww").arg(version), BuildJww(f)});
    }
    // The version-700 drawing again in the other stored forms: long flagged tags, UTF-16 strings
    // and wide counts.
    JwwFixture forms(700);
    forms.lists = EveryKind(700);
    forms.tags = TagForm::LongFlagged;
    forms.strings = StrForm::Utf16;
    forms.wideCounts = true;
    out.append({QStringLiteral("forms.jww"), BuildJww(forms)});
    for (const int32_t version : {351, 420, 700}) {
        JwsFixture f;
        f.version = version;
        // Every JWS gets the entity set of version 420, so none of them holds an image text,
        // whatever its own version.
        f.lists = EveryKind(420);
        out.append({QStringLiteral("v%1.jws").arg(version), BuildJws(f)});
    }
    for (const fixtures::JwcScaleKind kind :
         {fixtures::JwcScaleKind::Float32, fixtures::JwcScaleKind::UInt16}) {
        fixtures::JwcFixture f;
        f.scaleKind = kind;
        f.lines = {{0, 0, 100, 50, 1, 2, 0, 0, 0, 0}};
        f.arcs = {fixtures::JwcArcRecord{}};
        f.arcs[0].r = 20;
        f.arcs[0].et = 180 << 16;
        f.points = {{5, 5, 0, 1, 0, 0}};
        // The explicit length keeps the terminating NUL in the pool; the constructor from a plain
        // C string would stop before it.
        f.pool = QByteArray("abc\0", 4);
        fixtures::JwcTextRecord t;
        t.x2 = 30;
        f.texts = {t};
        out.append(
            {QStringLiteral("small-%1.jwc").arg(static_cast<int>(kind)), fixtures::WriteJwc(f)});
    }
    fixtures::JwkFixture k;
    k.lines = {{0, 0, 100, 50, 1, 2, 0, 0, 0, 0}};
    k.pool = QByteArray("abc\0", 4);
    k.texts = {fixtures::JwcTextRecord{}};
    out.append({QStringLiteral("small.jwk"), fixtures::WriteJwk(k)});
    return out;
}

// Strings in each stored form one after another, the stream fuzz_readstr reads until the bytes run
// out; the last goes in as raw bytes with a NUL and a control byte inside.
QByteArray Strings() {
    LeWriter w;
    WriteStr(w, QStringLiteral("layer"));
    WriteStr(w, QStringLiteral("平面図"), StrForm::Long);
    WriteStr(w, QStringLiteral("UTF-16 文字"), StrForm::Utf16);
    WriteStr(w, QString(300, QLatin1Char('x')));
    WriteStrBytes(w, QByteArray("a\0b\x01\x82\xa0", 6));
    return w.bytes;
}

// A text entity input for fuzz_text: style, height, width, gap, angle, font, then the text.
QByteArray TextInput(uint8_t style, uint8_t font, const char* utf8) {
    QByteArray b;
    b.append(static_cast<char>(style));
    b.append(static_cast<char>(127 + 20)); // 4 mm
    b.append(static_cast<char>(127 + 15)); // 3 mm
    b.append(static_cast<char>(127 + 3));  // 0.6 mm
    b.append(static_cast<char>(2));        // 30°
    b.append(static_cast<char>(font));
    // Appends up to the terminating NUL of `utf8`, so the input's text carries no trailing NUL.
    b.append(utf8);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    // Each drawing seeds three targets: for "v420.jww", name.right(3) is "jww", so it goes to
    // fuzz_jww, and also to fuzz_pipeline and fuzz_dxf. With &= a failed write does not stop the
    // rest.
    for (const auto& [name, bytes] : Drawings()) {
        const QString kind = name.right(3);
        ok &= Write(root + QStringLiteral("/fuzz_") + kind, name, bytes);
        ok &= Write(root + QStringLiteral("/fuzz_pipeline"), name, bytes);
        ok &= Write(root + QStringLiteral("/fuzz_dxf"), name, bytes);
    }
    // The hostile drawings go to the DXF target alone.
    for (const auto& [name, bytes] : hostile::PoisonedDrawings())
        ok &= Write(root + QStringLiteral("/fuzz_dxf"), name, bytes);
    ok &= Write(root + QStringLiteral("/fuzz_readstr"), QStringLiteral("strings"), Strings());
    // Among the image texts, a stored name that climbs out with "../" and one with empty fields:
    // the cases fuzz_imagetext checks the unpacked name against.
    const char* imageTexts[] = {
        "^@BM%temp%logo.png,100,50",
        "^@BMC:\\images\\photo.jpg,120.5,80,0,0,1,30",
        "^@BM%temp%a.bmp.gz,10,10,1,2,0.5,90,1,2,3",
        "^@BM../../etc/passwd,1,1",
        "^@BM,,",
    };
    int n = 0;
    for (const char* t : imageTexts)
        ok &= Write(root + QStringLiteral("/fuzz_imagetext"), QString::number(n++), t);
    const char* texts[] = {
        "平面図 1:100",
        "%F1 %f $J %SS %sp %mm",
        "$J3令和",
        "x^u2y^d3z",
        "^!^/a^-b^#c",
        "^$3ab^%c",
        "a^\\\"b^&c",
        "a^*b^uc^^d^ue",
        "A^w12^oB^nC^bD^BE",
        "文字･",
        "文字・・・",
        "ABC^3",
        "%%名前",
        "縦書き𠮷ー（）",
        "^@BM%temp%a.png,1,1",
    };
    n = 0;
    for (const char* t : texts) {
        // Style cycles through 0…15 and the font byte through the eight fonts of fuzz_text: text
        // 9, "文字･", gets style 9 and font 1.
        const auto style = static_cast<uint8_t>(n % 16), font = static_cast<uint8_t>(n % 8);
        ok &= Write(root + QStringLiteral("/fuzz_text"), QString::number(n++),
                    TextInput(style, font, t));
    }
    // Exit status 1 when any seed could not be written.
    if (!ok) std::fprintf(stderr, "could not write every seed under %s\n", argv[1]);
    return ok ? 0 : 1;
}
