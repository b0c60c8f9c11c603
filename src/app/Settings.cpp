#include "app/Settings.h"

#include "util/TextUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <unistd.h>

namespace qelt {
namespace {

// FloatToText writes the user's decimal separator; the file is read on any locale.
QString DecimalText(double v) {
    return FloatToText(v).replace(QLocale().decimalPoint(), QStringLiteral("."));
}

// The next line without its CR LF (or lone LF); empty past the end.
QString NextLine(QFile& file, bool& failed) {
    if (failed || file.atEnd()) return {};
    QByteArray line = file.readLine();
    if (line.isEmpty() && file.error() != QFileDevice::NoError) {
        failed = true;
        return {};
    }
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

} // namespace

void LoadSettings(const QString& fn, TWindowSettings& s) {
    s.HistoryIndex = -1;
    s.Folder.clear();
    QFile file(fn);
    if (!QFileInfo(fn).isFile() || !file.open(QIODevice::ReadOnly)) return;
    bool failed = false;
    // Each value is applied as soon as its line is read, as the file is read in order.
    const auto integer = [&](int& v) {
        const QString line = NextLine(file, failed);
        if (!failed) v = StrToIntZero(line);
    };
    const auto decimal = [&](double& v) {
        const QString line = NextLine(file, failed);
        if (!failed) v = StrToFloatZero(line);
    };
    integer(s.Left);
    integer(s.Top);
    integer(s.Width);
    integer(s.Height);
    integer(s.HistoryIndex);
    decimal(s.TreeHeight);
    const QString folder = NextLine(file, failed);
    if (!failed) s.Folder = folder;
    decimal(s.ListWidth);
}

bool SaveSettings(const QString& fn, const TWindowSettings& s) {
    const QStringList lines = {IntToText(s.Left),
                               IntToText(s.Top),
                               IntToText(s.Width),
                               IntToText(s.Height),
                               IntToText(s.HistoryIndex),
                               DecimalText(s.TreeHeight),
                               s.Folder,
                               DecimalText(s.ListWidth)};
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";

    const QString fresh = fn + QStringLiteral(".new");
    QFile file(fresh);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    ok = ok && file.error() == QFileDevice::NoError &&
         std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(fn).constData()) == 0;
    if (!ok && QFileInfo(fresh).isFile()) QFile::remove(fresh);
    return ok;
}

} // namespace qelt
