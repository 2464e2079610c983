#pragma once
// Gives a test its own product-folder root: every per-user file, the options store,
// the download cache and the image folder live below a fresh temporary folder that is
// removed when the test ends. Installed data still comes from the source tree.
#include <QString>
#include <QTemporaryDir>

#include "QtPrinters.h"

namespace tovtest {

class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    QString path() const { return m_dir.path(); }
    // Absolute path of a file below the root ("a/b.xml").
    QString file(const QString& relative) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

// Whole contents of a file, empty when it cannot be read.
QByteArray readAll(const QString& path);
// Writes bytes to a file, creating its folders; true on success.
bool writeAll(const QString& path, const QByteArray& bytes);

} // namespace tovtest
