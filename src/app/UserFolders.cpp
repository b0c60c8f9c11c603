#include "app/UserFolders.h"

#include "util/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <unistd.h>

namespace qelt {
namespace {

// The process's start time in clock ticks after boot (field 22 of /proc/PID/stat); empty when
// the process does not exist. The command name (field 2) may hold spaces and parentheses, so
// the fields are counted after its last ")".
QString StartTime(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return {};
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Fields from the third on: state is fields[0], start time (22nd) is fields[19].
    return fields.size() > 19 ? QString::fromLatin1(fields[19]) : QString();
}

} // namespace

QString UserFolders::ProcessFolderName(qint64 pid) {
    const QString start = StartTime(pid);
    return start.isEmpty() ? QString() : QStringLiteral("%1-%2").arg(pid).arg(start);
}

UserFolders::UserFolders() {
    userFolder_ = SpecialFolderPath(2) + QStringLiteral("qelt");
    MakeFolder(userFolder_);
    userFolder_ = WithPathDelimiter(userFolder_);
    tempFolder_ = userFolder_ + QStringLiteral("TEMP");
    MakeFolder(tempFolder_);
    tempFolder_ = WithPathDelimiter(tempFolder_);
    RemoveStaleFolders();

    const QString name = ProcessFolderName(getpid());
    if (name.isEmpty()) return;
    const QString folder = tempFolder_ + name;
    // Owner-only from the start: the images of a drawing are the user's business.
    if (QDir(folder).exists() ||
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        processFolder_ = WithPathDelimiter(folder);
}

UserFolders::~UserFolders() {
    if (!processFolder_.isEmpty()) QDir(processFolder_).removeRecursively();
    EraseFolder(tempFolder_);
}

void UserFolders::RemoveStaleFolders() const {
    static const QRegularExpression kName(QStringLiteral("^(\\d+)-\\d+$"));
    const QDir temp(tempFolder_);
    for (const QString& name : temp.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QRegularExpressionMatch m = kName.match(name);
        if (!m.hasMatch()) continue;                                         // not ours to judge
        if (ProcessFolderName(m.captured(1).toLongLong()) == name) continue; // still running
        QDir(temp.filePath(name)).removeRecursively();
    }
}

} // namespace qelt
