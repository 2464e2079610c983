// Any bytes as the insertion history file: read, written and read again, the store holds
// the same records, whatever the file held.
#include "CTovAffiliateHistoryMgr.h"
#include "CTovAffiliateProductInsertion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The store reads and writes below the product root: one of the run's own.
const QString& historyFile()
{
    // The directory lives until the process ends and the lambda runs once, on the first call, so
    // every input reads and writes the same path. The product root is set there, before any store
    // is built, because each call to historyFile comes before the stores below are constructed.
    static QTemporaryDir root;
    static const QString file = [] {
        qputenv("TOV_PRODUCT_ROOT", QFile::encodeName(root.path()));
        QDir().mkpath(root.path() + QStringLiteral("/user/Aff"));
        return root.path() + QStringLiteral("/user/Aff/AffHistory.xml");
    }();
    return file;
}

// Flattens each insertion into one string, in the store's order, so that two stores compare with
// one list equality. An entry that is not a product insertion keeps only its name and insert time,
// after the prefix "other:".
QStringList records(const CTovAffiliateHistoryMgr& store)
{
    QStringList out;
    for (CTovAffiliateInsertionIF* entry : store.insertions()) {
        auto* p = dynamic_cast<CTovAffiliateProductInsertion*>(entry);
        if (!p) {
            out << QStringLiteral("other:") + entry->getName() + u'|' + entry->getInsertTime();
            continue;
        }
        out << QStringLiteral("%1 %2 %3 %4 %5 %6|%7|%8|%9|%10|%11|%12")
                   .arg(p->m_nProductFormat)
                   .arg(p->m_bIncludeImage)
                   .arg(p->m_bUseLargeImage)
                   .arg(p->m_bIncludeName)
                   .arg(p->m_bIncludeDescription)
                   .arg(p->m_bPlainLink)
                   .arg(p->m_strName, p->m_strDescription, p->m_strLink, p->m_strImage, p->m_strLargeImage,
                        p->m_strInsertTime);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString& path = historyFile();
    // Every file in the directory is removed first, so that files an earlier input's save left
    // cannot reach this input's read.
    for (const QString& old : QDir(QFileInfo(path).path()).entryList(QDir::Files))
        QFile::remove(QFileInfo(path).path() + u'/' + old);
    QFile file(path);
    // A short or failed write would make the store read bytes other than the input, so the run
    // stops there.
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();

    QStringList first;
    {
        CTovAffiliateHistoryMgr store;
        first = records(store);
        store.save(nullptr, nullptr);
    }
    CTovAffiliateHistoryMgr again;
    const QStringList second = records(again);
    // The lists are compared in order, so a save that reorders records fails as well as one that
    // changes them.
    if (first != second) {
        std::fprintf(stderr, "records changed by a save:\n%s\n---\n%s\n", qPrintable(first.join(u'\n')),
                     qPrintable(second.join(u'\n')));
        std::abort();
    }
    return 0;
}
