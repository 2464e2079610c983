#include "HostModule.h"

#include "CTovAffiliateIF.h"
#include "CTovSizableControlBar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString HostModule::defaultPath()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libtovaffiliateZ2a.so"));
    if (QFileInfo::exists(beside))
        return beside;
    return QStringLiteral(TOV_MODULE_BUILD_PATH);
}

HostModule::HostModule(const QString& path)
    : m_library(path)
{
}

HostModule::~HostModule()
{
    if (m_plugin) {
        m_plugin.reset();
        m_library.unload();
    }
}

bool HostModule::load()
{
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
    if (create)
        m_plugin.reset(create());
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
    std::unique_ptr<CTovSizableControlBar> pane(m_plugin->getBar());
    if (!pane || !pane->Create(parent))
        return nullptr;
    return pane.release();
}

void HostModule::releasePane(CTovSizableControlBar* pane)
{
    if (!pane)
        return;
    pane->DestroyWindow();
    delete pane;
}

void HostModule::setup()
{
    if (m_plugin)
        m_plugin->setup();
}
