// The sample drawings shipped in samples/ are exactly what their generator writes (so that the
// two never drift apart), and each of them opens completely and converts.

#include "samples/BundledSamples.h"
#include "ConvertRunner.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>

namespace qelt::clitest {
namespace {

// The samples folder's path is fixed when the tests are built.
const QDir kSamples(QStringLiteral(QELT_BUNDLED_SAMPLES_DIR));

// Each generated sample must exist in samples/ and match byte for byte. The folder must also hold
// no drawing the generator does not write.
TEST(BundledSamples, CommittedFilesAreWhatTheGeneratorWrites) {
    const QList<samples::SampleFile> generated = samples::BundledSamples();
    QStringList names;
    for (const samples::SampleFile& sample : generated) {
        SCOPED_TRACE(sample.name.toStdString());
        names << sample.name;
        QFile file(kSamples.filePath(sample.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly))
            << "regenerate the samples: qelt-make-samples samples";
        EXPECT_TRUE(file.readAll() == sample.bytes)
            << "regenerate the samples: qelt-make-samples samples";
    }
    // The generator's order need not be alphabetical, but entryList with QDir::Name is, so the
    // names are sorted before the two lists are compared.
    names.sort();
    EXPECT_EQ(kSamples.entryList({"*.jww", "*.jws", "*.jwc", "*.jwk"}, QDir::Files, QDir::Name),
              names);
}

TEST(BundledSamples, EveryKindIsThereAndEachConvertsCompletely) {
    QTemporaryDir out;
    QStringList files;
    // Every file in the folder is passed to the converter, not only the drawings.
    for (const QString& name : kSamples.entryList(QDir::Files, QDir::Name))
        files << kSamples.filePath(name);
    const Outcome o = Convert(files + QStringList{"--info", "-o", out.path(), "-f", "png,pdf"});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    QSet<QString> kinds;
    // --info prints one JSON object per line for each drawing. Trimming drops the last newline, so
    // no empty line is parsed.
    for (const QByteArray& line : o.out.trimmed().split('\n')) {
        const QJsonObject info = QJsonDocument::fromJson(line).object();
        EXPECT_TRUE(info["complete"].toBool()) << info["file"].toString().toStdString();
        kinds.insert(info["kind"].toString());
    }
    EXPECT_EQ(kinds, QSet<QString>({"jww", "jws", "jwc", "jwk"}));
    // Each file given must yield exactly two outputs, a PNG and a PDF, so a file that fails to
    // convert shows up as a shortfall here.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2 * files.size());
}

} // namespace
} // namespace qelt::clitest
