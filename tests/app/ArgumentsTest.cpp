// The real qelt given a drawing whose name reads like one of Qt's own options: the drawing
// opens, and Qt never sees the name (it would take it out of the arguments and act on it, as
// on "-platformpluginpath DIR"). Run offscreen: the picture of the window is what matters.

#include "AppFixture.h"

#include <QProcess>

namespace qelt::testing {
namespace {

constexpr int kRunTimeoutMs = 60000;

class ArgumentsTest : public AppTest {
protected:
    // Runs qelt in the test's folder with these arguments; saves a picture of its window once
    // the drawing is on screen. The process's standard output.
    QByteArray Run(const QStringList& args, int* status) {
        const QString runtime = Files() + "runtime";
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess qelt;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QELT_GRAB_TO", Grab());
        env.insert("XDG_RUNTIME_DIR", runtime);
        qelt.setProcessEnvironment(env);
        qelt.setWorkingDirectory(Files());
        qelt.start(QStringLiteral(QELT_BINARY), args);
        EXPECT_TRUE(qelt.waitForFinished(kRunTimeoutMs)) << "qelt did not close";
        *status = qelt.exitCode();
        return qelt.readAllStandardOutput();
    }
    QString Grab() const { return Files() + "window.png"; }
};

TEST_F(ArgumentsTest, ADrawingNamedLikeAQtOptionOpens) {
    const QByteArray plan = ReadFile(QStringLiteral(QELT_BUNDLED_SAMPLES_DIR "/floor-plan.jww"));
    ASSERT_FALSE(plan.isEmpty());
    const struct {
        QStringList args;
        const char* name;
    } rows[] = {
        {{"-platformpluginpath"}, "-platformpluginpath"}, // a lone argument is a path
        {{"-reverse"}, "-reverse"},
        {{"--", "--help"}, "--help"}, // after "--", even one of qelt's own options
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WriteFile(Files() + QString::fromUtf8(row.name), plan);
        QFile::remove(Grab());
        int status = -1;
        Run(row.args, &status);
        EXPECT_EQ(status, 0);
        const QImage window(Grab());
        ASSERT_FALSE(window.isNull());
        // The floor plan's coloured pens and solids on the drawing tab.
        const QRect view(0, 80, window.width(), window.height() - 80 - 40);
        EXPECT_GT(ColouredPixels(window, view), 3000);
    }
}

TEST_F(ArgumentsTest, VersionAndHelpStillAnswer) {
    int status = -1;
    EXPECT_TRUE(Run({"--version"}, &status).startsWith("qelt "));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Run({"--help"}, &status).startsWith("Usage: qelt"));
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace qelt::testing
