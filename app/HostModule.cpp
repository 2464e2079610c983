#include "HostModule.h"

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
    if (m_loaded)
        m_library.unload();
}

bool HostModule::load()
{
    if (m_loaded)
        return true;
    if (!QFileInfo::exists(m_library.fileName())) {
        m_error = QStringLiteral("モジュール %1 が見つかりません。").arg(m_library.fileName());
        return false;
    }
    if (!m_library.load()) {
        m_error = QStringLiteral("モジュール %1 を読み込めませんでした。\n(%2)").arg(m_library.fileName(), m_library.errorString());
        return false;
    }
    // TODO(plug-in object): resolve the exported plug-in object once the module has one.
    m_error = QStringLiteral("モジュール %1 にはアフィリエイト プラグインがありません。").arg(m_library.fileName());
    m_library.unload();
    return false;
}

bool HostModule::isLoaded() const
{
    return m_loaded;
}

QWidget* HostModule::makePane(QWidget*)
{
    return nullptr;
}

void HostModule::setup()
{
}
