// qelt-convert: Jw_cad drawings to PNG, SVG and PDF, summaries and facts, without a window.

#include "cli/Converter.h"
#include "cli/Options.h"
#include "cli/TempFolder.h"

#include "Version.h"

#include <QGuiApplication>
#include <cstdio>

namespace {

// Qt's own notes about the environment (no runtime folder without a desktop session) are not
// the user's concern; other messages go to standard error as usual.
QtMessageHandler gQtHandler = nullptr;

void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("QStandardPaths: "))) return;
    gQtHandler(type, context, text);
}

} // namespace

int main(int argc, char** argv) {
    // Fonts need a GUI application, but the converter never shows a window: it runs without a
    // display unless a platform is chosen explicitly.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    gQtHandler = qInstallMessageHandler(FilterQtMessages);
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    using namespace qelt::cli;
    Options options;
    QString error;
    switch (ParseOptions(args, options, error)) {
    case Command::Help:
        std::fputs(HelpText().toUtf8().constData(), stdout);
        return kSuccess;
    case Command::Version:
        std::printf("qelt-convert %s\n", qelt::kVersion);
        return kSuccess;
    case Command::Error:
        Report({}, error + QStringLiteral("\nTry 'qelt-convert --help' for more information."));
        return kFailure;
    case Command::Run:
        break;
    }
    TempFolder temp;
    if (!temp.isValid()) {
        Report({}, QStringLiteral("cannot make a temporary folder: ") + temp.errorString());
        return kFailure;
    }
    try {
        return Converter(options, temp.path()).run();
    } catch (const std::exception& e) {
        Report({}, QStringLiteral("stopped: ") + QString::fromLocal8Bit(e.what()));
        return kFailure;
    }
}
