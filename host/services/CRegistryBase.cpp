#include "CRegistryBase.h"

#include "CTqmCommon.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Numbers and texts share one store; a type tag keeps a text that happens to look like a
// number from being read as a DWORD and vice versa.
const QString kDword = QStringLiteral("dword:");
const QString kString = QStringLiteral("sz:");

// Set when the store could not be read: the settings of this session live in a file of
// their own, so that nothing is written over the store that was not read.
std::unique_ptr<QTemporaryDir>& sessionFolder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

std::unique_ptr<QSettings> openStoreFile()
{
    const QString root = CTqmCommon::overrideRoot();
    if (!root.isEmpty())
        return std::make_unique<QSettings>(root + QStringLiteral("/options.ini"), QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("tovpage"), QStringLiteral("options"));
}

std::unique_ptr<QSettings> openStore()
{
    if (const auto& session = sessionFolder(); session && session->isValid())
        return std::make_unique<QSettings>(session->filePath(QStringLiteral("options.ini")), QSettings::IniFormat);
    return openStoreFile();
}

} // namespace

QString CRegistryBase::storePath()
{
    return openStoreFile()->fileName();
}

bool CRegistryBase::isSessionOnly()
{
    return sessionFolder() != nullptr;
}

QString CRegistryBase::setAsideDamagedStore(bool* damaged, QString* unreadable)
{
    sessionFolder().reset();
    if (damaged)
        *damaged = false;
    if (unreadable)
        unreadable->clear();
    // Only the first reader after the file changed sees its parse status (the settings
    // class shares one parsed copy per file in the process), and only once every
    // section has been parsed, which asking for all keys does.
    std::unique_ptr<QSettings> settings = openStoreFile();
    settings->allKeys();
    const QString path = settings->fileName();
    QFile file(path);
    bool bad = false;
    if (file.exists()) {
        // An unreadable store reads as empty, and the next write would replace it: it is
        // left alone, and this session keeps its settings elsewhere.
        if (!file.open(QIODevice::ReadOnly)) {
            settings.reset();
            sessionFolder() = std::make_unique<QTemporaryDir>();
            if (unreadable)
                *unreadable = file.errorString().isEmpty() ? QStringLiteral("?") : file.errorString();
            return {};
        }
        bad = settings->status() != QSettings::NoError;
        file.close();
    }
    settings.reset();
    if (damaged)
        *damaged = bad;
    if (!bad)
        return {};
    for (int n = 1; n < 100; ++n) {
        const QString aside = path + QStringLiteral(".damaged") + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        if (!QFile::exists(aside) && QFile::rename(path, aside))
            return aside;
    }
    return {};
}

CRegistryBase::CRegistryBase(const QString& keyPath, int /*create*/, int write)
    : m_settings(openStore())
    , m_group(QString(keyPath).replace(QLatin1Char('\\'), QLatin1Char('/')))
    , m_writable(write != 0)
{
}

CRegistryBase::~CRegistryBase()
{
    if (m_writable)
        m_settings->sync();
}

QString CRegistryBase::key(const QString& name) const
{
    return m_group + QLatin1Char('/') + name;
}

quint32 CRegistryBase::GetValueDWORD(const QString& name, quint32 defaultValue, int) const
{
    const QString stored = m_settings->value(key(name)).toString();
    if (!stored.startsWith(kDword))
        return defaultValue;
    bool ok = false;
    const quint32 value = QStringView(stored).mid(kDword.size()).toUInt(&ok);
    return ok ? value : defaultValue;
}

bool CRegistryBase::SetValueDWORD(const QString& name, quint32 value)
{
    if (!m_writable)
        return false;
    m_settings->setValue(key(name), kDword + QString::number(value));
    return true;
}

QString CRegistryBase::GetValueString(const QString& name, const QString& defaultValue, int) const
{
    const QString stored = m_settings->value(key(name)).toString();
    if (!stored.startsWith(kString))
        return defaultValue;
    return stored.mid(kString.size());
}

bool CRegistryBase::SetValueString(const QString& name, const QString& value)
{
    if (!m_writable)
        return false;
    m_settings->setValue(key(name), kString + value);
    return true;
}
