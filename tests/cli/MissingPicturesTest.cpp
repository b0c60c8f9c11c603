// Pictures of a drawing that cannot be shown are named on standard error, one line each, by
// their file name in plain text; the picture is still written.

#include "ConvertRunner.h"

#include "support/JwwWriter.h"
#include "support/PictureTexts.h"

#include <gtest/gtest.h>

namespace qelt::clitest {
namespace {

TEST(ConvertMissingPictures, EachIsNamedOnceOnStandardError) {
    testing::JwwFixture f(700);
    f.images = {{QStringLiteral("fine.png"), testing::SmallPicture()},
                {QStringLiteral("png-inside.bmp"), testing::SmallPicture()}};
    const QStringList texts = {
        QStringLiteral("%temp%fine.png"),
        QStringLiteral("%temp%png-inside.bmp"),     // a PNG under a BMP name: refused
        QStringLiteral("pictures\\gone.png"),       // not there
        QStringLiteral("gone\x1b]0;title\x07.jpg"), // control characters in the name
        QStringLiteral("pictures\\gone.png"),       // the same again
        QStringLiteral("notes.txt"),                // no picture's kind
    };
    double x = -100;
    for (const QString& text : texts)
        testing::AddEntity(f.lists, testing::PictureText(x += 30, 0, text));
    QTemporaryDir dir;
    const QString drawing = WriteFile(dir, "plan.jww", testing::BuildJww(f));
    const Outcome o = Convert({drawing, "-o", dir.filePath("plan.png")});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    QStringList reported; // the converter's own lines, not the decoders' warnings
    for (const QString& line : o.err.split(u'\n'))
        if (line.startsWith(QStringLiteral("qelt-convert: "))) reported << line;
    const QString prefix = QStringLiteral("qelt-convert: ") + drawing + ": picture not shown: ";
    EXPECT_EQ(reported, QStringList({prefix + "png-inside.bmp", prefix + "gone.png",
                                     prefix + "gone]0;title.jpg", prefix + "notes.txt"}));
}

} // namespace
} // namespace qelt::clitest
