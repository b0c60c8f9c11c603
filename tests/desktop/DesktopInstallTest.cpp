// What `cmake --install` puts below a prefix for the desktop, checked as desktops use it: the
// desktop entry and the MIME package by their validators, file types by xdg-mime with the
// prefix's MIME database, the thumbnailer by running its command line, and the Debian package by
// dpkg-deb. A check whose tool is missing is skipped (scripts/deps.sh installs them all).

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The build tree that both the install step and the packaging step read; cpack finds its
// CPackConfig.cmake inside it.
const QString kBuildDir = QStringLiteral(QELT_BUILD_DIR);
const QDir kSamples(QStringLiteral(QELT_BUNDLED_SAMPLES_DIR));
// The entry and the thumbnailer must list exactly these four types in this order, because
// comparing QStringLists is order-sensitive.
const QStringList kTypes = {"application/x-jww", "application/x-jws", "application/x-jwc",
                            "application/x-jwk"};

// A status of -1 means the tool never finished normally, so any check against 0 fails rather than
// passing on a stale code.
struct ToolRun {
    int status = -1;
    QString out, err;
};

ToolRun RunTool(const QString& program, const QStringList& args,
                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    ToolRun r;
    // A tool that cannot start, runs past five minutes or dies from a signal leaves the defaults:
    // status -1 and no output.
    if (!p.waitForFinished(300'000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A bare if around GTEST_SKIP, which returns from the test, so it must be used as a statement in a
// test body. The name must be a string literal, since it is pasted into the message.
#define REQUIRE_TOOL(name)                                                                         \
    if (QStandardPaths::findExecutable(QStringLiteral(name)).isEmpty())                            \
    GTEST_SKIP() << name " is not installed (scripts/deps.sh installs it)"

// One installation per test program, into a prefix that is not the build's.
const QString& Prefix() {
    static QTemporaryDir dir;
    // Function-local statics run the install once, whichever test calls first. The prefix lives
    // until the program exits. A failed install records one failure and leaves the path empty.
    static const bool installed = [] {
        const ToolRun r = RunTool(QStringLiteral(QELT_CMAKE_COMMAND),
                                  {"--install", kBuildDir, "--prefix", dir.path()});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return r.status == 0;
    }();
    // Tests assert that this path is not empty before using it. Otherwise Installed("bin/qelt")
    // would become /bin/qelt and could find a system file.
    static const QString path = installed ? dir.path() : QString();
    return path;
}

QString Installed(const QString& relative) {
    return Prefix() + QLatin1Char('/') + relative;
}

// "Key=value" lines of a desktop-entry-style file.
QMap<QString, QString> Keys(const QString& path) {
    QMap<QString, QString> keys;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // Only the first '=' splits, so "Exec=a=b" gives the key Exec the value "a=b". Group
        // headers, lines that start with '=' and comment lines are dropped. A key seen twice keeps
        // its last value, and a missing file gives an empty map.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

QStringList MimeTypesOf(const QMap<QString, QString>& keys) {
    // The trailing ';' leaves an empty last part, which is dropped: "a;b;" gives {a, b}.
    return keys.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

TEST(DesktopInstall, DesktopEntryIsValidAndOpensTheFourKinds) {
    ASSERT_FALSE(Prefix().isEmpty());
    const QString entry = Installed(QStringLiteral("share/applications/qelt.desktop"));
    const QMap<QString, QString> keys = Keys(entry);
    // Compared as the whole raw value, trailing ';' included.
    EXPECT_EQ(keys.value(QStringLiteral("Categories")), "Graphics;Viewer;Engineering;");
    EXPECT_EQ(MimeTypesOf(keys), kTypes);
    EXPECT_FALSE(keys.value(QStringLiteral("Name")).isEmpty());
    EXPECT_FALSE(keys.value(QStringLiteral("Name[ja]")).isEmpty());
    // The program under the prefix it was installed to, given the file.
    EXPECT_EQ(keys.value(QStringLiteral("Exec")), Installed(QStringLiteral("bin/qelt")) + " %f");
    EXPECT_TRUE(QFile::exists(Installed(QStringLiteral("bin/qelt"))));
    REQUIRE_TOOL("desktop-file-validate");
    const ToolRun r = RunTool(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    // Requiring both streams to be empty makes warnings and hints fail the test, not just errors.
    EXPECT_EQ(r.out + r.err, QString());
}

TEST(DesktopInstall, MimePackageFollowsTheSchema) {
    ASSERT_FALSE(Prefix().isEmpty());
    REQUIRE_TOOL("xmllint");
    const ToolRun r = RunTool(QStringLiteral("xmllint"),
                              {"--noout", "--relaxng", QStringLiteral(QELT_MIME_SCHEMA),
                               Installed(QStringLiteral("share/mime/packages/qelt.xml"))});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
}

TEST(DesktopInstall, EachKindIsRecognisedByNameInAnyCaseAndByItsBytes) {
    ASSERT_FALSE(Prefix().isEmpty());
    REQUIRE_TOOL("update-mime-database");
    REQUIRE_TOOL("xdg-mime");
    REQUIRE_TOOL("gio");
    // xdg-mime reads the compiled cache under share/mime, not packages/qelt.xml, so the cache must
    // be built first.
    const ToolRun update =
        RunTool(QStringLiteral("update-mime-database"), {Installed(QStringLiteral("share/mime"))});
    ASSERT_EQ(update.status, 0) << update.err.toStdString();

    // An empty XDG_DATA_HOME keeps the user's own MIME settings out of the answers.
    QTemporaryDir dir, home;
    ASSERT_TRUE(dir.isValid() && home.isValid());
    const struct {
        const char* sample;
        const char* copy; // the name it is queried under
        const char* type;
    } cases[] = {
        {"floor-plan.jww", "floor-plan.jww", "application/x-jww"},
        {"floor-plan.jww", "PLAN.JWW", "application/x-jww"}, // upper-case extension
        {"floor-plan.jww", "plan", "application/x-jww"},     // no extension: the signature
        {"kitchen.jws", "kitchen.jws", "application/x-jws"},
        {"kitchen.jws", "kitchen", "application/x-jws"}, // no extension: the signature
        {"elevation.jwc", "elevation.Jwc", "application/x-jwc"},
        {"elevation.jwc", "elevation", "application/x-jwc"}, // no extension: the signature
        {"chair.jwk", "chair.JWK", "application/x-jwk"},
    };
    // Only the prefix's and the system's databases; the way GNOME asks (gio).
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_DIRS"), Installed(QStringLiteral("share")) + ":/usr/share");
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy);
        const QString copy = dir.filePath(QString::fromUtf8(c.copy));
        // QFile::copy fails if the target already exists. Every copy name in the table is
        // distinct, so each case gets a fresh file.
        ASSERT_TRUE(QFile::copy(kSamples.filePath(QString::fromUtf8(c.sample)), copy));
        const ToolRun r = RunTool(QStringLiteral("xdg-mime"), {"query", "filetype", copy}, env);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        // trimmed() drops the newline that xdg-mime prints after the type.
        EXPECT_EQ(r.out.trimmed(), QString::fromUtf8(c.type));
    }
}

TEST(DesktopInstall, ThumbnailerCommandWritesAPngWithinTheSize) {
    ASSERT_FALSE(Prefix().isEmpty());
    const QMap<QString, QString> keys =
        Keys(Installed(QStringLiteral("share/thumbnailers/qelt.thumbnailer")));
    EXPECT_EQ(MimeTypesOf(keys), kTypes);
    // TryExec lets desktops skip the thumbnailer when the converter is not installed.
    EXPECT_EQ(keys.value(QStringLiteral("TryExec")), Installed(QStringLiteral("bin/qelt-convert")));
    const QString exec = keys.value(QStringLiteral("Exec"));
    EXPECT_TRUE(exec.contains(QStringLiteral("--no-outside-images")));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // "*.jw?" picks up the samples of all four kinds, and QDir::Name gives a stable order.
    for (const QString& sample : kSamples.entryList({"*.jw?"}, QDir::Files, QDir::Name)) {
        SCOPED_TRACE(sample.toStdString());
        // File managers name the output as they like; it is a PNG whatever the name.
        const QString out = dir.filePath(sample + QStringLiteral(".tmp"));
        // Splitting at spaces only works while no Exec argument holds a space or quotes.
        // Placeholders are replaced only as whole tokens, so a "--size=%s" token would stay as
        // written.
        QStringList args = exec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString& a : args)
            a = a == QLatin1String("%s")   ? QStringLiteral("128")
                : a == QLatin1String("%i") ? kSamples.filePath(sample)
                : a == QLatin1String("%o") ? out
                                           : a;
        // The first token is the program, run by its path or looked up on PATH.
        const QString program = args.takeFirst();
        const ToolRun r = RunTool(program, args);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        // The ".tmp" suffix names no format, so QImageReader has to recognise PNG from the bytes
        // themselves.
        QImageReader reader(out);
        EXPECT_EQ(reader.format(), "png");
        // Only the longer side must be 128: a 128×91 thumbnail passes.
        EXPECT_EQ(std::max(reader.size().width(), reader.size().height()), 128);
    }
}

TEST(DesktopInstall, IconAsSvgAndInEachPngSize) {
    ASSERT_FALSE(Prefix().isEmpty());
    EXPECT_TRUE(
        QFile::exists(Installed(QStringLiteral("share/icons/hicolor/scalable/apps/qelt.svg"))));
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        QImageReader reader(
            Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/qelt.png").arg(size)));
        EXPECT_EQ(reader.format(), "png");
        EXPECT_EQ(reader.size(), QSize(size, size));
    }
}

TEST(DesktopPackage, DebianPackageHoldsTheInstallationAndItsDependencies) {
    REQUIRE_TOOL("dpkg-deb");
    REQUIRE_TOOL("dpkg-shlibdeps");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // -B makes cpack write the package into the temporary folder instead of the build tree.
    const ToolRun pack = RunTool(QStringLiteral(QELT_CPACK_COMMAND),
                                 {"--config", kBuildDir + "/CPackConfig.cmake", "-B", dir.path()});
    ASSERT_EQ(pack.status, 0) << pack.out.toStdString() << pack.err.toStdString();
    const QStringList debs = QDir(dir.path()).entryList({"qelt_*.deb"}, QDir::Files);
    // There must be exactly one qelt_*.deb, so a second package built by the same configuration
    // fails here.
    ASSERT_EQ(debs.size(), 1);
    // The name is the package, a version of digits and dots, and a lower-case architecture; a
    // version like "1.0-1" would not match.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^qelt_[0-9.]+_[a-z0-9]+\\.deb$"))
                    .match(debs.first())
                    .hasMatch())
        << debs.first().toStdString();
    const QString deb = dir.filePath(debs.first());

    // A substring check: "libqt6gui6" also matches a longer name that starts with it.
    const ToolRun info = RunTool(QStringLiteral("dpkg-deb"), {"--field", deb, "Depends"});
    ASSERT_EQ(info.status, 0) << info.err.toStdString();
    // The linked Qt libraries, and the fonts qelt loads by name.
    for (const char* dependency : {"libqt6gui6", "libqt6svg6", "libqt6widgets6", "zlib1g",
                                   "fonts-ipafont-gothic", "fonts-ipafont-mincho"})
        EXPECT_TRUE(info.out.contains(QString::fromUtf8(dependency)))
            << dependency << " in " << info.out.toStdString();

    // The listing ends each line with the path.
    const ToolRun contents = RunTool(QStringLiteral("dpkg-deb"), {"--contents", deb});
    ASSERT_EQ(contents.status, 0) << contents.err.toStdString();
    for (const char* file :
         {"./usr/bin/qelt", "./usr/bin/qelt-convert", "./usr/share/applications/qelt.desktop",
          "./usr/share/mime/packages/qelt.xml", "./usr/share/thumbnailers/qelt.thumbnailer",
          "./usr/share/icons/hicolor/scalable/apps/qelt.svg",
          "./usr/share/icons/hicolor/256x256/apps/qelt.png"})
        EXPECT_TRUE(contents.out.contains(QString::fromUtf8(file) + QLatin1Char('\n'))) << file;
    // Below /usr only: nothing of the build or of the test programs.
    for (const QString& line : contents.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(line.contains(QStringLiteral(" ./usr/")) ||
                    line.endsWith(QStringLiteral(" ./")))
            << line.toStdString();
}

} // namespace
