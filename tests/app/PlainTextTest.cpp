// Strings from a drawing — the names of its layer groups and layers, its memo, its file name —
// are shown as written. No label or tooltip of the window takes them for rich text: a name like
// `<img src="/some/file">` would make the GUI thread read that file, and a pipe there would
// hang the window for good.

#include "AppFixture.h"
#include "app/MainWindow.h"
#include "support/JwwWriter.h"
#include "view/JwPanel.h"
#include "view/LayPanel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qelt::testing {
namespace {

constexpr int kOpenTimeoutMs = 60000;

// Watches a pipe from another thread. A reader that opens a pipe waits for a writer; whenever
// one does, the watch opens the pipe for writing and closes it again — the reader goes on and
// reads nothing, so the test never hangs — and records that the pipe was opened.
class PipeWatch {
public:
    explicit PipeWatch(const QString& path)
        : path_(QFile::encodeName(path)), thread_([this] { Run(); }) {}
    ~PipeWatch() {
        stop_ = true;
        thread_.join();
    }
    bool Opened() const { return opened_; }

private:
    void Run() {
        while (!stop_) {
            // Fails (ENXIO) unless some reader has the pipe open or is waiting in open().
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                opened_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    QByteArray path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread thread_; // last: it starts once the rest exists
};

// What a tooltip shows, worked out as Qt's tooltip does: rich text when Qt guesses so.
QString ShownTip(const QString& tip) {
    QTextDocument doc;
    if (Qt::mightBeRichText(tip))
        doc.setHtml(tip);
    else
        doc.setPlainText(tip);
    return doc.toPlainText();
}

// Shows a widget's tooltip as hovering would, and lets it paint.
void ShowTip(QWidget* w) {
    QToolTip::showText(w->mapToGlobal(QPoint(2, 2)), w->toolTip(), w);
    QTest::qWait(50);
    QToolTip::hideText();
}

using PlainTextTest = AppTest;

// The regression: a layer named `<img src="PIPE">` was shown as rich text by the layer bar's
// label and its button's tooltip, and the window hung reading the pipe.
TEST_F(PlainTextTest, MarkupInNamesOfADrawingIsShownAsWrittenAndLoadsNothing) {
    const QString pipe = Files() + "pipe";
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString markup = "<img src=\"" + pipe + "\">";
    const QString group = markup + "<b>group</b>", layer = markup + "&amp;layer";

    JwwFixture f(700);
    f.header.hd.strMemo = markup;
    f.header.groups[0].aStrGLayName = group;
    f.header.layers[0].aStrLayName = layer;
    AddEntity(f.lists, SampleLine(1));
    AddEntity(f.lists, SampleLine(2));
    // Cut inside its last entity: the status line reports it damaged, under its name.
    const QByteArray bytes = BuildJww(f);
    // The file's name holds markup too; its picture is looked up beside the test's folder.
    const QString name = "<img src=\"pipe\">.jww";
    WriteFile(Files() + name, bytes.left(bytes.size() - 4));
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(Files());

    const PipeWatch watch(pipe);
    {
        TForm1 w;
        w.FormShow();
        w.resize(900, 600);
        w.show();
        QSignalSpy opened(w.JWP, &TJwPanel::opened);
        w.OpenPath(Files() + name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, kOpenTimeoutMs));
        ASSERT_TRUE(opened.at(0).at(1).toBool());
        w.TabControl1->setCurrentWidget(w.TabItem3);
        w.grab();
        ShowTip(w.JLP->btg[0]);
        ShowTip(w.JLP->btl[0]);
        QLabel* status = nullptr;
        for (QLabel* l : w.findChildren<QLabel*>())
            if (!w.StatusText().isEmpty() && l->text() == w.StatusText()) status = l;
        ASSERT_NE(status, nullptr);
        ShowTip(status);
        w.TabControl1->setCurrentWidget(w.TabItem2);
        w.grab();

        // Each shows the text as written (after the number the window puts before a name).
        const auto shows = [](const QString& shown, const QString& text) {
            return shown.contains(text) ? ::testing::AssertionSuccess()
                                        : ::testing::AssertionFailure() << shown.toStdString();
        };
        EXPECT_EQ(w.JLP->lly->textFormat(), Qt::PlainText);
        EXPECT_TRUE(shows(w.JLP->lly->text(), layer));
        EXPECT_EQ(w.JLP->llg->textFormat(), Qt::PlainText);
        EXPECT_TRUE(shows(w.JLP->llg->text(), group));
        EXPECT_TRUE(shows(ShownTip(w.JLP->btg[0]->toolTip()), group + "\n"));
        EXPECT_TRUE(shows(ShownTip(w.JLP->btl[0]->toolTip()), layer + "\n"));
        EXPECT_EQ(status->textFormat(), Qt::PlainText);
        EXPECT_TRUE(status->text().startsWith(name + " ")) << status->text().toStdString();
        EXPECT_EQ(ShownTip(status->toolTip()), status->text());
        EXPECT_TRUE(w.Memo1->toPlainText().contains(markup));
        EXPECT_TRUE(w.windowTitle().startsWith(name + " — "));
    }
    QDir::setCurrent(cwd);
    EXPECT_FALSE(watch.Opened()) << "the window opened the pipe a name points to";
}

} // namespace
} // namespace qelt::testing
