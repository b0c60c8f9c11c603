// The real qelt under Xvfb with the X11 platform, as users run it, on a bundled drawing: its
// window must show the drawing. QELT_GRAB_TO makes qelt save a picture of its window once the
// first finished picture of the drawing is on screen, then close.

#include "AppFixture.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

// Under AddressSanitizer the program's exit status also reports leaks of the X11 libraries at
// exit, which are not qelt's; the window's own leaks are checked by the in-process tests.
#if defined(__SANITIZE_ADDRESS__)
#define QELT_EXIT_STATUS_HAS_LEAKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QELT_EXIT_STATUS_HAS_LEAKS 1
#endif
#endif

namespace qelt::testing {
namespace {

using WindowSmokeTest = AppTest;

TEST_F(WindowSmokeTest, RealProgramUnderXvfbShowsTheDrawing) {
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    ASSERT_FALSE(xvfbRun.isEmpty()) << "xvfb-run is missing: scripts/deps.sh installs it";
    const QString grab = Files() + "window.png";
    const QString runtime = Files() + "runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess qelt;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QELT_GRAB_TO", grab);
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
#ifdef QELT_EXIT_STATUS_HAS_LEAKS
    // libxkbcommon hands strndup counted strings without an end: the strict string checks
    // would stop the program in the X11 library at start-up.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":strict_string_checks=0");
#endif
    qelt.setProcessEnvironment(env);
    qelt.start(xvfbRun, {"-a", "-s", "-screen 0 1280x800x24", QStringLiteral(QELT_BINARY),
                         QStringLiteral(QELT_BUNDLED_SAMPLES_DIR "/floor-plan.jww")});
    ASSERT_TRUE(qelt.waitForFinished(60000)) << "qelt did not close after its grab";
#ifndef QELT_EXIT_STATUS_HAS_LEAKS
    EXPECT_EQ(qelt.exitCode(), 0) << qelt.readAllStandardError().toStdString();
#endif

    const QImage window(grab);
    ASSERT_FALSE(window.isNull()) << "no grab: " << qelt.readAllStandardError().toStdString();
    EXPECT_EQ(window.size(), QSize(638, 398));
    // The drawing tab: below the tabs and the tool bar, above the status bar. The floor plan's
    // coloured pens and solids fill thousands of its pixels; the other tabs have none.
    const QRect view(0, 80, window.width(), window.height() - 80 - 40);
    EXPECT_GT(ColouredPixels(window, view), 3000);
    // It ended as it should: settings saved, its temporary folder gone.
    EXPECT_TRUE(QFileInfo::exists(SettingsFile()));
    EXPECT_FALSE(QFileInfo::exists(UserFolder() + "TEMP"));
}

} // namespace
} // namespace qelt::testing
