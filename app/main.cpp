// tovhost: the page host that loads the affiliate module.
//
//   tovhost [PAGE]             edit PAGE (a new empty page without one)
//   tovhost --demo             against a service simulator in this process, with a demo
//                              account and a sample page
//   tovhost --script FILE      run an automation script (AutomationScript.h) and exit
//                              with 0 when it passed, 1 when it failed, 2 when it is bad
//   tovhost --module PATH      load the module from PATH instead of the usual place
//   tovhost --no-module        run without the module (no pane), saying nothing of it
#include "AfxMessageBox.h"
#include "AutomationScript.h"
#include "CRegistryBase.h"
#include "DemoSession.h"
#include "HostModule.h"
#include "HostMainWindow.h"
#include "HostResources.h"
#include "ResourceChain.h"
#include "ScriptRunner.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tovhost"));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("The page host of the affiliate module."));
    options.addHelpOption();
    const QCommandLineOption demoOption(QStringLiteral("demo"), QStringLiteral("Run against a built-in service simulator."));
    const QCommandLineOption scriptOption(QStringLiteral("script"), QStringLiteral("Run an automation script and exit."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption moduleOption(QStringLiteral("module"), QStringLiteral("Load the module from PATH."),
                                          QStringLiteral("PATH"));
    const QCommandLineOption noModuleOption(QStringLiteral("no-module"), QStringLiteral("Run without the module."));
    options.addOptions({demoOption, scriptOption, moduleOption, noModuleOption});
    options.addPositionalArgument(QStringLiteral("page"), QStringLiteral("The HTML page to edit."), QStringLiteral("[PAGE]"));
    options.process(app);

    // The script is read before anything runs, so a bad script changes nothing.
    std::unique_ptr<ScriptRunner> runner;
    if (options.isSet(scriptOption)) {
        const QString scriptPath = options.value(scriptOption);
        QFile file(scriptPath);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "tovhost: cannot read the script %s\n", qPrintable(scriptPath));
            return 2;
        }
        const ParsedScript script = AutomationScript::parse(QString::fromUtf8(file.readAll()));
        if (!script.ok()) {
            for (const QString& error : script.errors)
                std::fprintf(stderr, "%s: %s\n", qPrintable(scriptPath), qPrintable(error));
            return 2;
        }
        runner = std::make_unique<ScriptRunner>(script, QFileInfo(scriptPath).absolutePath());
    }

    QStringList startupMessages;
    DemoSession demo;
    if (options.isSet(demoOption)) {
        QString error;
        if (!demo.start(&error))
            startupMessages.append(QStringLiteral("デモを準備できませんでした。\n%1").arg(error));
    }

    // Before the module reads its settings: a damaged options store is kept aside.
    bool damagedOptions = false;
    QString unreadableOptions;
    const QString keptOptions = CRegistryBase::setAsideDamagedStore(&damagedOptions, &unreadableOptions);
    if (!unreadableOptions.isEmpty())
        startupMessages.append(plat::loadString(tov::kStrOptionsStoreUnreadable)
                                   .arg(QDir::toNativeSeparators(CRegistryBase::storePath()), unreadableOptions));
    if (damagedOptions) {
        const QString store = QDir::toNativeSeparators(CRegistryBase::storePath());
        startupMessages.append(keptOptions.isEmpty()
                                   ? plat::loadString(tov::kStrOptionsStoreNotMovable).arg(store)
                                   : plat::loadString(tov::kStrOptionsStoreDamaged)
                                         .arg(store, QDir::toNativeSeparators(keptOptions)));
    }

    HostModule module(options.isSet(moduleOption) ? options.value(moduleOption) : HostModule::defaultPath());
    if (!options.isSet(noModuleOption) && !module.load())
        startupMessages.append(module.errorString() + QStringLiteral("\nアフィリエイト ペインなしで起動します。"));

    HostMainWindow window(&module);
    window.show();
    for (const QString& message : std::as_const(startupMessages))
        tov::afxMessageBox(message, plat::MB_OK | plat::MB_ICONEXCLAMATION);

    if (!options.positionalArguments().isEmpty())
        window.openPage(options.positionalArguments().constFirst());
    else if (options.isSet(demoOption) && demo.port() != 0)
        window.openPage(demo.samplePage());

    if (!runner)
        return app.exec();

    int code = 0;
    QTimer::singleShot(0, &app, [&] {
        const bool passed = runner->run(window);
        if (!passed)
            std::fprintf(stderr, "%s: %s\n", qPrintable(options.value(scriptOption)), qPrintable(runner->error()));
        code = passed ? 0 : 1;
        app.exit(code);
    });
    app.exec();
    return code;
}
