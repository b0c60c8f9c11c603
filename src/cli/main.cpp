// qelt-convert: Jw_cad drawings to PNG, SVG and PDF, summaries and facts, without a window.

#include "cli/Converter.h"
#include "cli/Options.h"
#include "cli/TempFolder.h"

#include "Version.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    using namespace qelt::cli;
    // Made first: when the session names no runtime folder, Qt's goes inside it instead of
    // staying behind in the system's temporary folder.
    TempFolder temp;
    if (!temp.isValid()) {
        Report({}, QStringLiteral("cannot make a temporary folder: ") + temp.errorString());
        return kFailure;
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = temp.makeRuntimeFolder();
        if (!runtime.isEmpty()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    // Fonts need a GUI application, but the converter never shows a window: it runs without a
    // display unless a platform is chosen explicitly.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is given the program's name alone: it would take its own options ("-platform",
    // "-platformpluginpath" …) out of any argument list, even after "--", so that a drawing
    // named like one would load plug-ins from wherever its name points.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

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
    try {
        return Converter(options, temp.images()).run();
    } catch (const std::exception& e) {
        Report({}, QStringLiteral("stopped: ") + QString::fromLocal8Bit(e.what()));
        return kFailure;
    }
}
