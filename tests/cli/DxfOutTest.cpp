// The group writer of the DXF export: a value is one line of the file, so nothing a value holds
// can start a group of its own.

#include "cli/DxfOut.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace qelt::cli {
namespace {

QByteArray Written(int code, const QString& value) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        DxfOut o(buffer, 1);
        o.code(code, value);
    }
    return bytes;
}

// Every character below U+0020 is dropped from a value, whatever else it holds; the rest of the
// value, Japanese and DEL included, is kept.
TEST(DxfOut, ValuesLoseEveryCharacterBelowU0020) {
    QString everyControl;
    for (char16_t c = 0; c < 0x20; ++c)
        everyControl += QChar(c);
    const struct {
        QString value;
        QByteArray written;
    } rows[] = {
        {"x\r\n0\r\nLINE\r\n8\r\nEVIL", "1\nx0LINE8EVIL\n"}, // a LINE of the value's making
        {"a" + everyControl + "b", "1\nab\n"},               // each of them, NUL included
        {"\n", "1\n\n"},                                     // nothing left: an empty value
        {"図面\x7f名", "1\n図面\x7f名\n"},                   // kept
    };
    for (const auto& row : rows)
        EXPECT_EQ(Written(1, row.value), row.written) << row.value.toStdString();
}

} // namespace
} // namespace qelt::cli
