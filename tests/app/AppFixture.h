#pragma once
// Each window test gets a private data folder ($XDG_DATA_HOME), so that qelt's per-user folder,
// settings file and temporary folder are its own, and a folder for drawings and listings.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qelt::testing {

// Pixels of clear colour in an area of a picture of the window: the drawing's pens and solids
// (the window's own controls are grey).
inline int ColouredPixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.hsvSaturation() > 128 && c.value() > 64) ++n;
        }
    return n;
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        saved_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(root_.filePath(QStringLiteral("data"))));
        QDir(root_.path()).mkpath(QStringLiteral("files"));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", saved_); }

    // qelt's per-user folder and settings file in this test's data folder.
    QString UserFolder() const { return root_.filePath(QStringLiteral("data/qelt/")); }
    QString SettingsFile() const { return UserFolder() + QStringLiteral("qelt.dat"); }
    // A folder for the test's own files, with a trailing "/".
    QString Files() const { return root_.filePath(QStringLiteral("files/")); }

    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray ReadFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir root_;
    QByteArray saved_;
};

} // namespace qelt::testing
