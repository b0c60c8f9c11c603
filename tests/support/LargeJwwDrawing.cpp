/*
 * Builds the benchmark drawing directly as bytes. It writes the JWW header, then streams every
 * entity through one JwObjectWriter without keeping entity lists in memory, then the block
 * definitions, then an empty image list. WriteUnit lays down one repeat of the pattern. Its object
 * count must equal kLargeJwwObjectsPerUnit, because the main list's count is written before any
 * unit. TheLargeJwwFile writes the default drawing once and gives every caller the same instance.
 */
#include "LargeJwwDrawing.h"

#include "JwwWriter.h"

#include <QFile>
#include <iterator>
#include <numbers>

namespace qelt::testing {

namespace {

const QString kTexts[] = {
    QStringLiteral("洋室 6.0帖"),
    QStringLiteral("ＤＫ"),
    QStringLiteral("通り芯 X1"),
    QStringLiteral("1,820"),
    QStringLiteral("南側立面図　Ｓ＝１／１００"),
    QStringLiteral("W=120 H=2000"),
};

// One unit: 10 lines, 3 arcs, a point, 2 texts, a dimension, a solid and a block insertion.
void WriteUnit(JwObjectWriter& s, int i, int definitions) {
    // Units sit on a grid of 1,000 columns spaced 10 apart, so for example i = 2345 gives x = 3450
    // and y = 20.
    const double x = (i % 1000) * 10.0, y = (i / 1000) * 10.0;
    for (int k = 0; k < 10; ++k) {
        TEntJwwLine l = SampleLine(k);
        l.start_x = x + k;
        l.start_y = y;
        l.end_x = x + k;
        l.end_y = y + 5;
        s.object(JwwKind::Line, l);
    }
    for (int k = 0; k < 3; ++k) {
        TEntJwwEnko e = SampleEnko(k);
        e.start_x = x;
        e.start_y = y + k;
        s.object(JwwKind::Enko, e);
    }
    s.object(JwwKind::Ten, SampleTen(i % 7, i % 2 == 0));
    for (int k = 0; k < 2; ++k)
        s.object(JwwKind::Moji, SampleMoji(k, kTexts[(i + k) % std::size(kTexts)]));
    s.object(JwwKind::Sunpo, SampleSunpo(i % 5));
    s.object(JwwKind::Solid, SampleSolid(i % 3, i % 2 == 0));
    // Insertions cycle through definitions 1 to `definitions`: with 200 definitions, i = 199
    // inserts 200 and i = 200 wraps back to 1. A `definitions` of 0 would divide by zero here.
    TEntJwwBlock b = SampleBlock(1, static_cast<uint32_t>(1 + i % definitions));
    b.radKaitenKaku = (i % 4) * std::numbers::pi / 2; // parts placed at the four right angles
    s.object(JwwKind::Block, b);
}

} // namespace

QByteArray GenerateLargeJww(int units, int definitions) {
    LeWriter w;
    // About 1,600 bytes per unit plus 1 MiB for the header and definitions, so the buffer is not
    // regrown many times while writing.
    w.bytes.reserve(qsizetype(units) * 1600 + (1 << 20));
    JwwHeaderSpec header(kLargeJwwVersion);
    header.hd.strMemo = QStringLiteral("ベンチマーク用の図面");
    WriteJwwHeader(w, header);
    JwObjectWriter s(w, kLargeJwwVersion);
    // This count is not checked against what WriteUnit writes, so adding an object there also
    // needs kLargeJwwObjectsPerUnit changed.
    s.count(int64_t(units) * kLargeJwwObjectsPerUnit);
    for (int i = 0; i < units; ++i)
        WriteUnit(s, i, definitions);
    s.count(definitions);
    for (int d = 0; d < definitions; ++d) {
        TEntJwwBlockDef def;
        def.nNumber = static_cast<uint32_t>(d + 1);
        def.strName = QStringLiteral("部品%1").arg(d + 1);
        for (int k = 0; k < 20; ++k)
            AddMember(def, SampleLine(k));
        AddMember(def, SampleEnko(d));
        AddMember(def, SampleMoji(1, QStringLiteral("部品名")));
        // With the default 200 definitions, the last nesting part is d = 196, which inserts 198,
        // so every nested number names a written definition.
        if (d % 4 == 0) // a quarter of the parts hold another part, as drawings nest them
            AddMember(def, SampleBlock(2, static_cast<uint32_t>(d + 2)));
        s.blockDef(def);
    }
    // The image list exists at version 700, so its count must be present even when it is zero.
    w.i32(0); // no embedded images
    return w.bytes;
}

LargeJwwFile::LargeJwwFile() : path(dir.filePath(QStringLiteral("large.jww"))) {
    QFile out(path);
    if (out.open(QIODevice::WriteOnly)) size = out.write(GenerateLargeJww());
}

const LargeJwwFile& TheLargeJwwFile() {
    // A function-local static is built on the first call only; its temporary folder goes when
    // statics are destroyed at exit.
    static const LargeJwwFile file;
    return file;
}

} // namespace qelt::testing
