// A drawing whose name does not tell its kind — saved without an extension, renamed, or under
// another kind's extension — opens in the window by its signature, as the desktop's MIME magic
// typed it when it offered qelt to open it.

#include "AppFixture.h"
#include "app/MainWindow.h"
#include "support/JwcWriter.h"
#include "support/JwkWriter.h"
#include "support/JwsWriter.h"
#include "support/JwwWriter.h"
#include "view/JwPanel.h"

#include <QSignalSpy>
#include <QTest>

namespace qelt::testing {
namespace {

constexpr int kOpenTimeoutMs = 60000;

template <typename Fixture> Fixture WithALine(Fixture f) {
    AddEntity(f.lists, SampleLine(1));
    return f;
}

QByteArray DosDrawing() {
    fixtures::JwcFixture f;
    f.lines = {TEntJwcLine{10, 10, 90, 60, 1, 2, 0}};
    return fixtures::WriteJwc(f);
}
QByteArray DosFigure() {
    fixtures::JwkFixture f;
    f.lines = {TEntJwcLine{10, 10, 90, 60, 1, 2, 0}};
    return fixtures::WriteJwk(f);
}

using DrawingKindTest = AppTest;

TEST_F(DrawingKindTest, ADrawingOpensByItsSignatureWhateverItsName) {
    const struct {
        const char* name;
        QByteArray bytes;
        JwFileKind kind;
    } rows[] = {
        {"plan", BuildJww(WithALine(JwwFixture(700))), JwFileKind::Jww},    // no extension
        {"figure.dat", BuildJws(WithALine(JwsFixture())), JwFileKind::Jws}, // another one
        {"old.jww", DosDrawing(), JwFileKind::Jwc}, // a DOS drawing under the Windows kind's
        {"part.JWC", DosFigure(), JwFileKind::Jwk}, // a DOS figure under the drawing's
    };
    TForm1 w;
    w.FormShow();
    w.show();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = Files() + QString::fromUtf8(row.name);
        WriteFile(path, row.bytes);
        QSignalSpy opened(w.JWP, &TJwPanel::opened);
        w.OpenPath(path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, kOpenTimeoutMs));
        EXPECT_TRUE(opened.at(0).at(1).toBool()) << w.StatusText().toStdString();
        ASSERT_NE(w.JWP->Document(), nullptr);
        EXPECT_EQ(w.JWP->Document()->JWtype, row.kind);
        EXPECT_EQ(w.windowTitle().section(QStringLiteral(" — "), 0, 0),
                  QString::fromUtf8(row.name));
    }
}

// Bytes of no kind under no kind's name are refused as no drawing, and say so.
TEST_F(DrawingKindTest, BytesOfNoKindUnderNoKindsNameAreRefused) {
    const QString path = Files() + "notes";
    WriteFile(path, "plain text, no drawing");
    TForm1 w;
    w.FormShow();
    w.OpenPath(path);
    EXPECT_EQ(w.JWP->Document(), nullptr);
    EXPECT_TRUE(w.StatusText().contains("Jw_cad のファイルではありません"))
        << w.StatusText().toStdString();
}

} // namespace
} // namespace qelt::testing
