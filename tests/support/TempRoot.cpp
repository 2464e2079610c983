/*
 * Points the product-root environment variable at the test's own temporary folder for as long as
 * the TempRoot lives, and on destruction restores the earlier value or its absence. It also
 * provides whole-file read and write helpers.
 */
#include "TempRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tovtest {

static const char* const kRootVariable = "TOV_PRODUCT_ROOT";

TempRoot::TempRoot()
{
    // Keeping "unset" apart from "set but empty" lets the destructor restore exactly the earlier
    // state.
    m_hadPrevious = qEnvironmentVariableIsSet(kRootVariable);
    m_previous = qgetenv(kRootVariable);
    qputenv(kRootVariable, m_dir.path().toLocal8Bit());
}

TempRoot::~TempRoot()
{
    if (m_hadPrevious)
        qputenv(kRootVariable, m_previous);
    else
        qunsetenv(kRootVariable);
}

QString TempRoot::file(const QString& relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    // Opening for writing does not create missing folders, so the parent path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

} // namespace tovtest
