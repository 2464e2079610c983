// tovhost: the page host that loads the affiliate module.
//
//   tovhost [PAGE]             edit PAGE (a new empty page without one)
//   tovhost --demo             against a service simulator in this process, with a demo
//                              account and a sample page
//   tovhost --script FILE      run an automation script (AutomationScript.h) and exit
//                              with 0 when it passed, 1 when it failed, 2 when it is bad
//   tovhost --module PATH      load the module from PATH instead of the usual place
//   tovhost --no-module        run without the module (no pane), saying nothing of it
//   tovhost --help, --version  say so and exit
// A bad option, a missing value or a second page is one line on stderr and exit status 2.
// TOV_STARTUP_PROBE in the environment times the start-up and quits at the first paint
// (StartupProbe.h).
#include "AfxMessageBox.h"
#include "AutomationScript.h"
#include "CRegistryBase.h"
#include "DemoSession.h"
#include "HostModule.h"
#include "HostMainWindow.h"
#include "HostResources.h"
#include "ResourceChain.h"
#include "ScriptRunner.h"
#include "StartupProbe.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

struct Options {
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();
    QCommandLineOption demo{QStringLiteral("demo"), QStringLiteral("Run against a built-in service simulator.")};
    QCommandLineOption script{QStringLiteral("script"), QStringLiteral("Run an automation script and exit."),
                              QStringLiteral("FILE")};
    QCommandLineOption module{QStringLiteral("module"), QStringLiteral("Load the module from PATH."),
                              QStringLiteral("PATH")};
    QCommandLineOption noModule{QStringLiteral("no-module"), QStringLiteral("Run without the module.")};

    Options()
    {
        parser.setApplicationDescription(QStringLiteral("The page host of the affiliate module."));
        parser.addOptions({demo, script, module, noModule});
        parser.addPositionalArgument(QStringLiteral("page"), QStringLiteral("The HTML page to edit."),
                                     QStringLiteral("[PAGE]"));
    }

    // The parser's own check and the ones it cannot make; empty when the arguments are good.
    QString parse(const QStringList& arguments)
    {
        if (!parser.parse(arguments))
            return parser.errorText();
        if (parser.positionalArguments().size() > 1)
            return QStringLiteral("only one page can be opened, not %1").arg(parser.positionalArguments().size());
        if (parser.isSet(module) && parser.isSet(noModule))
            return QStringLiteral("--module and --no-module exclude each other");
        return {};
    }
};

// The options the window system takes out of the arguments when it starts (with one or
// two dashes), and whether each takes a value.
const QHash<QString, bool>& windowSystemOptions()
{
    static const QHash<QString, bool> options = {
        {QStringLiteral("platform"), true},   {QStringLiteral("platformpluginpath"), true},
        {QStringLiteral("platformtheme"), true}, {QStringLiteral("plugin"), true},
        {QStringLiteral("qwindowgeometry"), true}, {QStringLiteral("geometry"), true},
        {QStringLiteral("qwindowtitle"), true}, {QStringLiteral("title"), true},
        {QStringLiteral("qwindowicon"), true}, {QStringLiteral("icon"), true},
        {QStringLiteral("style"), true},      {QStringLiteral("stylesheet"), true},
        {QStringLiteral("session"), true},    {QStringLiteral("display"), true},
        {QStringLiteral("name"), true},       {QStringLiteral("reverse"), false},
        {QStringLiteral("widgetcount"), false}, {QStringLiteral("nograb"), false},
        {QStringLiteral("dograb"), false},    {QStringLiteral("sync"), false},
    };
    return options;
}

// The arguments as the program sees them once the window system has taken its own.
QStringList withoutWindowSystemOptions(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (i > 0 && argument.startsWith(QLatin1Char('-'))) {
            const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
            const auto known = windowSystemOptions().constFind(name);
            if (known != windowSystemOptions().constEnd()) {
                if (*known)
                    ++i;
                continue;
            }
            if (name.startsWith(QLatin1String("qmljsdebugger=")))
                continue;
        }
        arguments.append(argument);
    }
    return arguments;
}

QString helpText(const QCommandLineParser& parser)
{
    // Before the application object exists the parser does not know the program's name.
    return parser.helpText().replace(QLatin1String("<executable_name>"), QLatin1String("tovhost"));
}

// The arguments are checked, and --help and --version answered, before the window system
// is reached, so that they work without a display. Returns the exit status, or -1 to go
// on and start.
int checkedBeforeWindows(int argc, char** argv)
{
    Options options;
    if (const QString error = options.parse(withoutWindowSystemOptions(argc, argv)); !error.isEmpty()) {
        std::fprintf(stderr, "tovhost: %s (see tovhost --help)\n", qPrintable(error));
        return 2;
    }
    if (options.parser.isSet(options.help)) {
        std::fputs(qPrintable(helpText(options.parser)), stdout);
        return 0;
    }
    if (options.parser.isSet(options.version)) {
        std::printf("tovhost %s\n", TOV_VERSION);
        return 0;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    StartupProbe probe;
    probe.mark("main");
    QCoreApplication::setApplicationName(QStringLiteral("tovhost"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOV_VERSION));
    if (const int code = checkedBeforeWindows(argc, argv); code >= 0)
        return code;
    probe.mark("options");

    QApplication app(argc, argv);
    probe.mark("application");
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tovhost/tovhost-256.png")));
    Options all;
    if (const QString error = all.parse(QCoreApplication::arguments()); !error.isEmpty()) {
        std::fprintf(stderr, "tovhost: %s (see tovhost --help)\n", qPrintable(error));
        return 2;
    }
    // Qt's own options are listed only once the window system runs.
    if (all.parser.isSet(QStringLiteral("help-all")))
        all.parser.process(app);
    const QCommandLineParser& options = all.parser;
    const QCommandLineOption& demoOption = all.demo;
    const QCommandLineOption& scriptOption = all.script;
    const QCommandLineOption& moduleOption = all.module;
    const QCommandLineOption& noModuleOption = all.noModule;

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
    bool demoReady = false;
    if (options.isSet(demoOption)) {
        QString error;
        demoReady = demo.start(&error);
        probe.mark("demo");
        if (!demoReady)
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
    probe.mark("module");

    HostMainWindow window(&module);
    probe.mark("window");
    probe.watch(&window);
    window.show();
    for (const QString& message : std::as_const(startupMessages))
        tov::afxMessageBox(message, plat::MB_OK | plat::MB_ICONEXCLAMATION);

    if (!options.positionalArguments().isEmpty())
        window.openPage(options.positionalArguments().constFirst());
    else if (demoReady)
        window.openPage(demo.samplePage());
    probe.mark("page");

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
