#pragma once
// Builds the bytes of DOS-version JWC drawings from compact descriptions, for tests, bundled
// samples and fuzz seeds. The entity records and header text blocks are shared with the JWK
// writer.

#include "formats/JwcTypes.h"

#include <QByteArray>
#include <QList>
#include <array>
#include <cstdint>
#include <map>

namespace qelt::fixtures {

// An arc record as stored: fixed-point flatness and angles.
struct JwcArcRecord {
    float x = 0, y = 0, r = 0;
    uint16_t h = 10000;             // flatness × 10000
    int32_t st = 0, et = 0, tt = 0; // degrees × 65536
    uint8_t typ = 1, col = 1, lay = 0, flg1 = 0, flg2 = 0, flg3 = 0;
};

// A text record; its string is given by where it starts in the file's string pool.
struct JwcTextRecord {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t poolOffset = 0;
    uint8_t no = 1, lay = 0, flg1 = 0, flg2 = 0;
};

void AppendJwcLine(QByteArray& out, const TEntJwcLine& e);
void AppendJwcArc(QByteArray& out, const JwcArcRecord& e);
void AppendJwcTen(QByteArray& out, const TEntJwcTen& e);
// The string's address as stored: JWC writes segment and offset, JWK an offset and two unused
// bytes.
void AppendJwcText(QByteArray& out, const JwcTextRecord& e, uint16_t offset, uint16_t segment);

// Header block 1: identification, two memo lines, padding to 200 bytes.
QByteArray JwcIdBlock(const QByteArray& jwId, const QByteArray& comment1,
                      const QByteArray& comment2);

// A header text block: the fields joined by commas, a zero byte, padding to 200 bytes. Entries
// of `overrides` replace the field of that index.
QByteArray JwcTextBlock(QList<QByteArray> fields, const std::map<int, QByteArray>& overrides = {});

// The two ways a JWC file stores its 16 layer-group scales, told apart by its identification.
enum class JwcScaleKind { Float32, UInt16 };

QByteArray JwcIdText(JwcScaleKind kind);

struct JwcFixture {
    JwcScaleKind scaleKind = JwcScaleKind::Float32;
    QByteArray jwId; // empty: the identification for scaleKind
    QByteArray comment1, comment2;

    int32_t psize = 3;
    int32_t drawWidth = 518;
    int32_t vtenCount = 0;
    // Field texts replacing the generated ones of header blocks 2, 3 and 4, by field index.
    // Block 2 generates the counts from the entity lists; block 4 the pool's addresses.
    std::map<int, QByteArray> block2, block3, block4;

    int32_t poolAddress = 0x60000; // sBufAdr1; sBufAdr2 is poolAddress + pool.size()
    QByteArray pool;

    // Tables, in file units.
    std::array<TEntJwcVten, 101> vten{};
    std::array<TEntJwcMojiType, 11> mojiTypes{};
    std::array<float, 16> groupScales = [] {
        std::array<float, 16> s;
        s.fill(1);
        return s;
    }();
    std::array<uint8_t, 16> groupSrch{}, groupDisp{}, groupWLay{};
    std::array<uint8_t, 256> laySrch{}, layDisp{};

    QList<TEntJwcLine> lines;
    QList<JwcArcRecord> arcs;
    QList<JwcTextRecord> texts;
    QList<TEntJwcTen> points;

    std::array<QByteArray, 256> layerNames;
    std::array<QByteArray, 16> groupNames;
};

// A real-mode address as a header field: "SSSS:OOOO" in hexadecimal.
QByteArray RealModeText(uint16_t segment, uint16_t offset);

QByteArray WriteJwc(const JwcFixture& f);

} // namespace qelt::fixtures
