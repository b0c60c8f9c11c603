#pragma once
// Code page 932 (Shift_JIS with Microsoft's extensions) through glibc's iconv "CP932".
// The plain "SHIFT_JIS" converter is not a substitute: it turns 0x8160 into U+301C
// instead of U+FF5E and lacks the NEC and IBM rows (0x8740 "①", 0xFBFC "髙").

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace qelt {

// Never fails: a byte that does not start a valid character becomes U+FFFD and
// decoding resumes at the next byte.
QString DecodeCp932(QByteArrayView bytes);

// Never fails: a character without a code-page-932 form (a surrogate pair counting as one
// character, a lone surrogate too) becomes "?".
QByteArray EncodeCp932(QStringView text);

// Whether every character is ASCII: then each is one byte of the code page, the same byte.
bool IsAsciiText(QStringView text);

} // namespace qelt
