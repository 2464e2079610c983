/*
 * Finds, loads and checks the affiliate library, then hands out panes and the settings run through
 * the plug-in object it exports. defaultPath chooses the file, the constructor fixes its absolute
 * name, and load resolves the create, version and release exports, refusing a library of another
 * version before any plug-in object exists. Every later call depends on m_plugin, which load sets
 * only when all checks pass, and the destructor undoes load in reverse: plug-in object, release
 * hook, unload.
 */
#include "HostModule.h"

#include "CTovAffiliateIF.h"
#include "CTovSizableControlBar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString HostModule::defaultPath()
{
    return defaultPath(QCoreApplication::applicationDirPath());
}

QString HostModule::defaultPath(const QString& programFolder)
{
    // Only the build's own program takes the build's library: a program copied or
    // installed elsewhere never reaches back into a build folder.
    const QString folder = QFileInfo(programFolder).canonicalFilePath();
    // canonicalFilePath resolves links and is empty for a folder that does not exist, so a missing
    // folder never matches the build folder.
    if (!folder.isEmpty() && folder == QStringLiteral(TOV_PROGRAM_BUILD_DIR))
        return QStringLiteral(TOV_MODULE_BUILD_PATH);
    // Relative to the program, so that a prefix moved elsewhere keeps working.
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(TOV_MODULE_INSTALL_RELATIVE_PATH)));
}

HostModule::HostModule(const QString& path)
    // An absolute name: a bare one would let the loader search its library path.
    : m_library(path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath())
{
}

HostModule::~HostModule()
{
    // Only a successful load leaves m_plugin set; each failing path in load has already unloaded
    // the library itself.
    if (m_plugin) {
        // The object's code lives in the library, so it must go before the release hook runs and
        // the library unloads.
        m_plugin.reset();
        if (m_release)
            m_release();
        m_library.unload();
    }
}

bool HostModule::load()
{
    // A second call after success changes nothing and reports success again.
    if (m_plugin)
        return true;
    if (!QFileInfo::exists(m_library.fileName())) {
        m_error = QStringLiteral("モジュール %1 が見つかりません。").arg(m_library.fileName());
        return false;
    }
    if (!m_library.load()) {
        m_error = QStringLiteral("モジュール %1 を読み込めませんでした。\n(%2)").arg(m_library.fileName(), m_library.errorString());
        return false;
    }
    const auto create = reinterpret_cast<CreatePluginFunction>(m_library.resolve(kCreatePluginSymbol));
    const auto version = reinterpret_cast<ModuleVersionFunction>(m_library.resolve(kModuleVersionSymbol));
    // With no create export this check is skipped, and the missing plug-in is reported below
    // instead; with create but no version export, the library counts as another version.
    if (create && (!version || qstrcmp(version(), TOV_VERSION) != 0)) {
        m_error = QStringLiteral("モジュール %1 は別の版 (%2) のもので、このプログラムの版 %3 では使えません。")
                      .arg(m_library.fileName(),
                           version ? QString::fromUtf8(version()) : QStringLiteral("不明"),
                           QStringLiteral(TOV_VERSION));
        m_library.unload();
        return false;
    }
    if (create)
        m_plugin.reset(create());
    // The release hook may be absent; the destructor then only unloads.
    m_release = reinterpret_cast<ModuleReleaseFunction>(m_library.resolve(kModuleReleaseSymbol));
    if (!m_plugin) {
        m_error = QStringLiteral("モジュール %1 にはアフィリエイト プラグインがありません。").arg(m_library.fileName());
        m_library.unload();
        return false;
    }
    return true;
}

bool HostModule::isLoaded() const
{
    return m_plugin != nullptr;
}

CTovSizableControlBar* HostModule::makePane(QWidget* parent)
{
    if (!m_plugin)
        return nullptr;
    // If Create fails, the unique_ptr deletes the pane, so a null return leaves nothing behind;
    // release hands ownership to the caller.
    std::unique_ptr<CTovSizableControlBar> pane(m_plugin->getBar());
    if (!pane || !pane->Create(parent))
        return nullptr;
    return pane.release();
}

void HostModule::releasePane(CTovSizableControlBar* pane)
{
    if (!pane)
        return;
    // The window goes first, while the pane object still exists to tear it down.
    pane->DestroyWindow();
    delete pane;
}

void HostModule::setup()
{
    if (m_plugin)
        m_plugin->setup();
}
