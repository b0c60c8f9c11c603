#pragma once
// Runs qelt-convert as a user runs it and collects what it did, and builds the small drawing
// files the converter tests feed it.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qelt::clitest {

struct Outcome {
    int status = -1;
    bool killed = false; // ended by a signal
    QByteArray out;
    QString err;
    QString outText() const { return QString::fromUtf8(out); }
};

// The environment of the converter: the test's own, with TMPDIR set when given.
QProcessEnvironment ConvertEnvironment(const QString& tmpDir = {});

// Runs the converter in the test's current folder, or in `workingFolder` when given.
Outcome Convert(const QStringList& args, const QProcessEnvironment& env = ConvertEnvironment(),
                const QString& workingFolder = {});

// Starts the converter without waiting for it.
void Start(QProcess& process, const QStringList& args, const QProcessEnvironment& env);

// Writes bytes into dir under name; the path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

// Small files of each kind.
QByteArray SmallJww(int version = 700); // A3, one line
QByteArray JwwWithImages();             // an embedded PNG and a gzip-compressed one, both drawn
QByteArray TruncatedJww();              // ends inside its entity list
QByteArray SmallJws(int version = 700);
QByteArray SmallJwc();
QByteArray TruncatedJwc();
QByteArray SmallJwk();

} // namespace qelt::clitest
