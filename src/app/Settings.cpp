#include "app/Settings.h"

#include "util/TextUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace qelt {
namespace {

// Eight short lines and a folder take a few KiB; a larger file is damaged, and reading all of
// it would only cost time and memory.
constexpr qint64 kMaxReadBytes = 64 * 1024;

// FloatToText writes the user's decimal separator; the file is read on any locale.
QString DecimalText(double v) {
    return FloatToText(v).replace(QLocale().decimalPoint(), QStringLiteral("."));
}

int Position(QStringView line) {
    return std::clamp(StrToIntZero(line), -kSettingsMaxCoordinate, kSettingsMaxCoordinate);
}

int Size(QStringView line) {
    return std::clamp(StrToIntZero(line), 0, kSettingsMaxCoordinate);
}

// NaN fails the comparison and so becomes 0.
double PaneSize(QStringView line) {
    const double v = StrToFloatZero(line);
    return v > 0 ? std::min(v, double(kSettingsMaxCoordinate)) : 0.0;
}

int HistoryIndex(QStringView line) {
    const int v = StrToIntZero(line);
    return v < 0 ? -1 : std::min(v, kSettingsMaxHistoryIndex);
}

QString FolderOf(const QString& line) {
    const bool usable = line.size() <= kSettingsMaxFolderLength && !line.contains(QChar(0));
    return usable ? line : QString();
}

// The file's lines without their CR LF (or lone LF), as far as the first kMaxReadBytes reach.
QStringList Lines(const QByteArray& bytes) {
    QStringList lines;
    for (QByteArray line : bytes.split('\n')) {
        while (line.endsWith('\r'))
            line.chop(1);
        lines += QString::fromUtf8(line);
    }
    // The text after the last line end is a line only when it is not empty.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Writes bytes to a file made afresh at path, owner-only, never through a link: O_EXCL fails
// on anything already there, links included, and a stale one is unlinked first (unlink removes
// a link itself, not its target).
bool WriteFresh(const QString& path, const QByteArray& bytes) {
    const QByteArray native = QFile::encodeName(path);
    ::unlink(native.constData());
    const int fd =
        ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0) break;
        done += n;
    }
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// A window smaller than this shows none of its controls usefully.
constexpr QSize kMinWindow(200, 150);
// Where a window goes when no screen is known (a platform that reports none).
constexpr QRect kNoScreenArea(0, 0, 1024, 768);

// The screen the window overlaps most; the first when it overlaps none.
QRect ScreenFor(const QRect& wanted, const QList<QRect>& screens) {
    QRect best = kNoScreenArea;
    qint64 bestArea = -1;
    for (const QRect& screen : screens) {
        if (screen.isEmpty()) continue;
        const QRect common = screen.intersected(wanted);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

} // namespace

QRect FitWindowToScreens(const QRect& wanted, const QList<QRect>& screens) {
    const QRect area = ScreenFor(wanted, screens);
    const int width =
        std::clamp(wanted.width(), std::min(kMinWindow.width(), area.width()), area.width());
    const int height =
        std::clamp(wanted.height(), std::min(kMinWindow.height(), area.height()), area.height());
    const int left = std::clamp(wanted.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(wanted.top(), area.top(), area.top() + area.height() - height);
    return {left, top, width, height};
}

void LoadSettings(const QString& fn, TWindowSettings& s) {
    s.HistoryIndex = -1;
    s.Folder.clear();
    QFile file(fn);
    if (!QFileInfo(fn).isFile() || !file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.read(kMaxReadBytes);
    if (file.error() != QFileDevice::NoError) return;
    const QStringList lines = Lines(bytes);
    const auto line = [&](int i) { return lines.value(i); };
    s.Left = Position(line(0));
    s.Top = Position(line(1));
    s.Width = Size(line(2));
    s.Height = Size(line(3));
    s.HistoryIndex = HistoryIndex(line(4));
    s.TreeHeight = PaneSize(line(5));
    s.Folder = FolderOf(line(6));
    s.ListWidth = PaneSize(line(7));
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
    const QByteArray native = QFile::encodeName(fresh);
    // rename replaces fn itself, even when fn is a link: nothing outside the folder is written.
    const bool ok = WriteFresh(fresh, bytes) &&
                    std::rename(native.constData(), QFile::encodeName(fn).constData()) == 0;
    if (!ok) ::unlink(native.constData());
    return ok;
}

} // namespace qelt
