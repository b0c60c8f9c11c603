#pragma once
// A JWW drawing being described: its header starts from the tables a new Jw_cad drawing has
// (pens, line types, SXF colours and line types, text types), then layer groups and layers are
// named, scaled and switched, entities and block definitions added, images embedded.

#include "samples/Sketch.h"
#include "support/JwwWriter.h"

#include <QByteArray>
#include <QString>

namespace qelt::samples {

// States of layer groups and layers as stored.
inline constexpr int kHidden = 0;
inline constexpr int kDisplayOnly = 1;
inline constexpr int kEditable = 2;
inline constexpr int kWrite = 3;

class Sheet {
public:
    // paperCode: 0 A0 … 4 A4; drawTime: editing time in seconds; memo lines joined by CR LF.
    Sheet(int paperCode, const QString& memo, int32_t drawTime);

    void group(int g, const QString& name, double scale, int state = kEditable, int writeLayer = 0);
    void layer(int g, int l, const QString& name, int state = kEditable);
    // A user-defined SXF colour (entries 17 … 256 of the table, Jw_cad colours 117 … 356).
    void sxfColor(int entry, uint32_t colorRef);

    void add(const Sketch& s) { s.addTo(fixture_.lists); }
    void define(uint32_t number, const QString& name, const Sketch& s);
    void embed(const QString& name, const QByteArray& bytes);

    QByteArray bytes() const { return testing::BuildJww(fixture_); }
    // For settings beyond the above.
    testing::JwwHeaderSpec& header() { return fixture_.header; }

private:
    testing::JwwFixture fixture_{700};
};

// Texts of the key sheets, and their section headings, underlined.
inline const TextStyle kKeyLabel{2.5, 0, 0, 2};
inline const TextStyle kKeyTiny{1.8, 0, 0, 1};
inline const TextStyle kKeyHeading{4, 0, 0.5, 20004};
inline const TextStyle kKeyTitle{6, 0, 1, 20006};
void KeyHeading(Sketch& s, double x, double y, const QString& text, double rule = 60);

} // namespace qelt::samples
