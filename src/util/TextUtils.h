#pragma once
// Numbers, text conversions, byte strings of Jw_cad files, Japanese text widths and
// dimension value texts. All functions are pure and never throw.
//
// Texts are QStrings (UTF-16). A surrogate pair counts as one character wherever a
// function counts characters. Single-byte strings of Jw_cad files are code page 932
// (Shift_JIS with Microsoft's extensions). "The user's locale" is QLocale() — the
// system locale unless the program (or a test) sets another default.

#include "util/Geometry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace qelt {

// --- Numbers -------------------------------------------------------------------------------
bool IsValidNumber(double v);
// mode 0 cuts, 1 rounds away from zero (ignoring excesses below 1e-10 of a unit), else half up.
double RoundDigits(double v, int digits, int mode);
// Decimal values must fit an int; hexadecimal ones ($1F, x1F, 0x1F) may use all 32 bits.
int StrToIntZero(QStringView s);
double StrToFloatZero(QStringView s);
QString IntToText(int n);
// Up to 15 significant digits; exponent form as 1E15 or 1E-5; NAN, INF and -INF.
QString FloatToText(double v);
// n is clamped to 0..18; halves round away from zero; -0.00 is written 0.00.
QString FormatFixed(double v, int n);
QString FormatGrouped(double v, int n);
uint32_t RgbToAlphaColor(int r, int g, int b);
uint32_t ColorRefToAlphaColor(uint32_t c);

// --- String helpers (0-based indexes) ------------------------------------------------------
int PosZero(const QString& sub, const QString& s);
QString CopyZero(const QString& s, int i, int n);
QString CopyRestZero(const QString& s, int i);
int CodePointCount(const QString& s);
int SurrogateRole(const QString& s, int i);
QString UpperCaseText(const QString& s);
QString LowerCaseText(const QString& s);
QString RemoveBlanks(const QString& s);
QString RemoveQuotes(const QString& s);
QString RemoveControlChars(const QString& s);
// n below 1 counts as 1.
QString NthWord(const QString& s, int n);
// Fills fields[0..maxIndex] (the list is resized to maxIndex + 1) and returns the last index used.
int SplitAtSlash(const QString& s, QStringList& fields, int maxIndex);

// --- Byte strings --------------------------------------------------------------------------
QString AnsiBytesToText(QByteArrayView bytes);
QString Utf16BytesToText(QByteArrayView bytes);
// A character code page 932 cannot encode (a surrogate pair counting as one) becomes "?".
QByteArray TextToAnsiBytes(const QString& s);
int AnsiByteLength(const QString& s);
int ZeroTermLength(QByteArrayView bytes);

// --- Japanese text width -------------------------------------------------------------------
bool IsHalfWidthChar(char32_t c);
QString ToFullWidth(const QString& s);
double TextWidthMixed(double w, double gap, const QString& s);
double TextWidthFull(double w, double gap, const QString& s);
double AnsiTextWidth(const QString& s, double w, double gap);
int HalfWidthUnits(const QString& s);

// AnsiTextWidth, remembered. Encoding the text is the dear part, and a drawing repeats its
// texts (room names, dimension values) at a few sizes, so each distinct text and size is
// measured once. A text of ASCII characters only is one byte a character and needs no table.
// Looked up once per text of every frame, so the table is open-addressed with a hash of the
// characters and never copies the text to look it up. Bounded: it starts afresh when full.
class AnsiWidthCache {
public:
    double operator()(const QString& s, double w, double gap);

private:
    struct Slot {
        QString str;
        uint64_t w = 0, gap = 0; // the bits, so that a NaN finds itself again
        uint64_t hash = 0;       // 0: empty
        double width = 0;
    };
    static constexpr size_t kMaxEntries = 1 << 16;
    // The first empty slot from the one the hash picks.
    size_t freeSlot(uint64_t hash) const;
    std::vector<Slot> slots_; // a power of two, at most half full
    size_t used_ = 0;
};

// --- Dimension values ----------------------------------------------------------------------
// The value of the dimension line from (x1, y1) to (x2, y2) mapped by m.
QString SunpoValueText(double x1, double y1, double x2, double y2, int flags, int flags2,
                       double scale, const AffineMap& m);

} // namespace qelt
