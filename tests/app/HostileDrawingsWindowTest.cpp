// Every hostile drawing of the shared catalogue, then every poisoned drawing, opened in the
// window in turn, as a user clicking through a folder of them would: each answers within a
// bound, in bounded memory, and one that fails leaves the last good drawing on screen, under
// its title.

#include "AppFixture.h"
#include "app/MainWindow.h"
#include "support/HostileDrawings.h"
#include "support/JwwWriter.h"
#include "support/PoisonedDrawings.h"
#include "view/JwPanel.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <sys/resource.h>

namespace qelt::testing {
namespace {

// Far beyond what any of them takes: not a speed target, a bound on a hang.
constexpr int kAnswerTimeoutMs = 120000;
// The process's peak resident memory, every drawing opened and drawn: a bound on runaway
// allocation (the largest, a tree of a million nested insertions, needs a few hundred MiB).
constexpr long kPeakMemoryKiB = 2L << 20;

using HostileDrawingsWindowTest = AppTest;

TEST_F(HostileDrawingsWindowTest, EachOpensInTurnAndAFailureKeepsTheLastGoodDrawing) {
    TForm1 w;
    w.FormShow();
    w.resize(900, 600);
    w.show();
    w.TabControl1->setCurrentWidget(w.TabItem3);
    QSignalSpy opened(w.JWP, &TJwPanel::opened);

    // Opens one file through the window; whether it opened.
    const auto open = [&](const QString& path) {
        opened.clear();
        w.OpenPath(path);
        const bool answered =
            QTest::qWaitFor([&] { return !opened.isEmpty(); }, kAnswerTimeoutMs) &&
            QTest::qWaitFor([&] { return w.JWP->FrameCurrent(); }, kAnswerTimeoutMs);
        EXPECT_TRUE(answered) << "no answer from the window";
        w.grab();
        return answered && opened.at(0).at(1).toBool();
    };

    JwwFixture good(700);
    AddEntity(good.lists, SampleLine(1));
    QString lastGood = Files() + "good.jww";
    WriteFile(lastGood, BuildJww(good));
    ASSERT_TRUE(open(lastGood));

    for (const HostileDrawing& d : HostileDrawings()) {
        SCOPED_TRACE(d.what);
        const QString path = Files() + d.fileName;
        WriteFile(path, d.bytes);
        const bool ok = open(path);
        EXPECT_EQ(ok, d.opens);
        if (ok) lastGood = path;
        ASSERT_NE(w.JWP->Document(), nullptr);
        EXPECT_EQ(w.JWP->Document()->State().JwFileName, lastGood);
        EXPECT_EQ(w.windowTitle().section(QStringLiteral(" — "), 0, 0),
                  QFileInfo(lastGood).fileName());
        EXPECT_FALSE(w.JWP->Picture().isNull());
        if (!ok) {
            EXPECT_FALSE(w.StatusText().isEmpty());
        }
    }

    // The drawings full of numbers that are no numbers, degenerate shapes and hostile strings
    // all open, each replacing the last.
    for (const hostile::PoisonedFile& d : hostile::PoisonedDrawings()) {
        SCOPED_TRACE(d.name.toStdString());
        const QString path = Files() + d.name;
        WriteFile(path, d.bytes);
        EXPECT_TRUE(open(path));
        EXPECT_FALSE(w.JWP->Picture().isNull());
    }

    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, kPeakMemoryKiB);
}

} // namespace
} // namespace qelt::testing
