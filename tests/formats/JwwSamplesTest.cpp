// The real drawings of Jw_cad users: each reads completely, exactly to the end of the file.

#include "formats/JwwData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qelt {
namespace {

// Each sample drawing must pass FileCheck, read fully with image binding on, and leave the
// reader's counts consistent with its lists.
TEST(JwwSamples, EveryDrawingReadsToTheEndOfTheFile) {
    const QDir folder(QStringLiteral(QELT_SAMPLES_DIR "/jww"));
    if (!folder.exists()) GTEST_SKIP() << "no sample drawings at " << QELT_SAMPLES_DIR "/jww";
    // Both case spellings of the extension are matched, and sorting by name keeps the order of
    // traces stable between runs.
    const QStringList names = folder.entryList({"*.jww", "*.JWW"}, QDir::Files, QDir::Name);
    // A folder that exists but holds no drawings fails rather than passing with nothing checked.
    ASSERT_FALSE(names.isEmpty());
    RecordProperty("drawings", static_cast<int>(names.size()));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();

        EXPECT_TRUE(TJwwData::FileCheck(path));
        TJwwData d;
        // Set before FileIn so that the image list checked in the loop below is filled.
        d.BindImageExr = true;
        ASSERT_TRUE(d.FileIn(path));
        EXPECT_TRUE(d.Enthd.jwVer == 600 || d.Enthd.jwVer == 700) << d.Enthd.jwVer;
        // An end offset equal to the byte count means no trailing bytes were left unread.
        EXPECT_EQ(d.readEndOffset(), bytes.size());
        EXPECT_EQ(d.skippedTagCount(), 0);
        EXPECT_EQ(d.Enthd.n1, d.EntNo.size());
        EXPECT_EQ(d.Enthd.n2, d.EntBlockDefN);
        // Each EntNo entry is of one of the seven kinds, so the per-kind counts must add up to its
        // size.
        EXPECT_EQ(d.EntNo.size(), d.EntLineN + d.EntEnkoN + d.EntTenN + d.EntMojiN + d.EntSunpoN +
                                      d.EntSolidN + d.EntBlockN);
        for (const TEntJwwBlockDef& def : std::as_const(d.EntBlockDef))
            EXPECT_EQ(def.N, def.mNo.size()) << def.strName.toStdString();
        EXPECT_EQ(d.EntBlockTreeN >= d.EntBlockN, true);
        // Reading writes no file: each embedded image is only located in the bytes.
        for (const TBindImageType& image : std::as_const(d.BindImage)) {
            // A negative offset gives no position in the bytes, so there is nothing to bound.
            if (image.offset < 0) continue;
            EXPECT_EQ(image.length, image.Fsize) << image.Fname.toStdString();
            // For example, an image at offset 100 with length 20 needs a file of at least 120
            // bytes.
            EXPECT_LE(image.offset + image.length, bytes.size()) << image.Fname.toStdString();
        }
    }
}

} // namespace
} // namespace qelt
