// The one rule that finds the picture a drawing links to: with outside pictures allowed, the
// name as given and then beside the drawing; without, only a file whose real path lies in the
// drawing's real folder. Embedded pictures are the document's business, so a name leading into
// qelt's own folder of unpacked pictures (another drawing's) is refused like any other.

#include "render/PictureLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qelt {
namespace {

std::string u8(const QString& s) {
    return s.toStdString();
}

// root/home/plan.jww with pictures beside it and in sub/, a secret picture in root/, links
// inside home/ that stay in it or lead out, and qelt's own folder of unpacked pictures.
class PictureLookup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        root = root_.path() + "/";
        home = root + "home/";
        own = root + "own/";
        for (const char* folder : {"home/sub", "own/doc-1"})
            ASSERT_TRUE(QDir().mkpath(root + folder));
        for (const char* file : {"home/plan.jww", "home/beside.png", "home/sub/pic.png",
                                 "secret.png", "own/doc-1/e.png"})
            Touch(root + file);
        Link(home + "beside.png", "home/to-inside.png");
        Link(root + "secret.png", "home/to-outside.png");
        Link(root, "home/up");
        Link(home + "sub", "home/linked-sub");
        Link(root + "secret.png", "own/doc-1/leak.png");
    }

    static void Touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << u8(path);
        f.write("x");
    }
    void Link(const QString& target, const QString& name) const {
        ASSERT_TRUE(QFile::link(target, root + name)) << u8(name);
    }
    static QString Real(const QString& path) {
        return path.isEmpty() ? path : QFileInfo(path).canonicalFilePath();
    }

    struct Row {
        QString stored;
        QString allowed;  // found with outside pictures allowed (as returned)
        QString confined; // found without (its real path); empty: refused
    };
    void Check(const Row& row, const QString& drawing) const {
        const QString allowed = FindPicture(row.stored, {drawing, true});
        const QString confined = FindPicture(row.stored, {drawing, false});
        EXPECT_EQ(u8(allowed), u8(row.allowed)) << "allowed: " << u8(row.stored);
        EXPECT_EQ(u8(confined), u8(Real(row.confined))) << "confined: " << u8(row.stored);
    }

    QTemporaryDir root_;
    QString root, home, own;
};

TEST_F(PictureLookup, StoredNames) {
    const QString secret = root + "secret.png";
    const Row rows[] = {
        {"beside.png", home + "beside.png", home + "beside.png"},     // beside the drawing
        {"sub\\pic.png", home + "sub/pic.png", home + "sub/pic.png"}, // Jw_cad's delimiter
        {"sub/../beside.png", home + "sub/../beside.png", home + "beside.png"}, // ".." inside
        {"../secret.png", home + "../secret.png", {}},                          // ".." out of it
        {"..\\secret.png", home + "../secret.png", {}},                         // ... with "\"
        {"sub/../../secret.png", home + "sub/../../secret.png", {}},            // ... further down
        {secret, secret, {}},                                                   // absolute
        {secret.mid(1), {}, {}},         // the root's path without "/": not from the root
        {"C:\\JWW\\beside.png", {}, {}}, // a Windows path names nothing here
        {"missing.png", {}, {}},         // no such file
        {"sub", {}, {}},                 // a folder
        {"", {}, {}},                    // no name
        {own + "doc-1/e.png", own + "doc-1/e.png", {}}, // unpacked by qelt for another drawing
    };
    for (const Row& row : rows)
        Check(row, home + "plan.jww");
}

TEST_F(PictureLookup, SymbolicLinks) {
    const Row rows[] = {
        {"to-inside.png", home + "to-inside.png", home + "beside.png"},            // stays inside
        {"linked-sub/pic.png", home + "linked-sub/pic.png", home + "sub/pic.png"}, // folder link
        {"to-outside.png", home + "to-outside.png", {}},                           // leads out
        {"up/secret.png", home + "up/secret.png", {}},                            // folder link out
        {"up/home/beside.png", home + "up/home/beside.png", home + "beside.png"}, // out and back
        {own + "doc-1/leak.png", own + "doc-1/leak.png", {}}, // qelt's folder, a link out of it
    };
    for (const Row& row : rows)
        Check(row, home + "plan.jww");
    // A drawing reached through a linked folder has that folder's real path as its own.
    Link(home, "linked-home");
    Check({"beside.png", root + "linked-home/beside.png", home + "beside.png"},
          root + "linked-home/plan.jww");
}

// A drawing named without a folder lies in the current folder, which is where its pictures
// are looked for, never the root of the file system.
TEST_F(PictureLookup, BareDrawingNameMeansTheCurrentFolder) {
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home));
    const QString secret = root + "secret.png";
    const Row rows[] = {
        {"beside.png", "beside.png", home + "beside.png"},
        {"sub\\pic.png", "sub/pic.png", home + "sub/pic.png"},
        {secret.mid(1), {}, {}},
        {"to-outside.png", "to-outside.png", {}},
    };
    for (const Row& row : rows)
        Check(row, "plan.jww");
    QDir::setCurrent(previous);
}

} // namespace
} // namespace qelt
