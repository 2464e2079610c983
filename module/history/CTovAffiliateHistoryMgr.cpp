/*
 * Keeps the insertion records in memory and in the per-user history file. The constructor reads
 * the file, creating one entry object per record according to its type attribute. Each change
 * through addInsertion, removeInsertion or removeAll saves the whole list at once and refreshes
 * the history page of the context's own store. Added entries take a reference, and every entry the
 * store drops goes through releaseInsertion. A file that exists but loaded damaged is backed up
 * before the first save overwrites it.
 */
#include "CTovAffiliateHistoryMgr.h"

#include "CTovAffiliateContext.h"
#include "CTovAffiliateHistoryPage.h"
#include "CTovAffiliateProductInsertion.h"
#include "CTovAffiliateRakutenPartInsertion.h"
#include "CTqmCommon.h"
#include "DOM.h"
#include "Document.h"

#include <QFileInfo>

CTovAffiliateHistoryMgr::CTovAffiliateHistoryMgr()
{
    loadHistory();
}

CTovAffiliateHistoryMgr::~CTovAffiliateHistoryMgr()
{
    // A save that failed earlier gets one more try.
    if (m_unsaved)
        save(nullptr, nullptr);
    // Taken off the list first: an entry's destructor then sees a consistent store.
    const QList<CTovAffiliateInsertionIF*> entries = std::exchange(m_insertions, {});
    for (CTovAffiliateInsertionIF* entry : entries)
        releaseInsertion(entry);
}

void CTovAffiliateHistoryMgr::loadHistory()
{
    const QString path = userFilePath(historyFileName());
    DOM* dom = nullptr;
    Document* document = nullptr;
    Element* root = nullptr;
    bool intact = false;
    m_unsaved = false;
    const bool loaded = loadDocument(QStringLiteral("HistoryRoot"), path, dom, document, &root, &intact);
    // A missing file needs no backup; an existing one that failed to load or loaded damaged must
    // be copied aside before it is replaced.
    m_keepUnreadableFile = (!loaded || !intact) && QFileInfo::exists(CTqmCommon::getNativePath(path));
    if (!loaded)
        return;
    load(root, document);
    dom->deleteDocument(document);
}

int CTovAffiliateHistoryMgr::load(Element*, Document* document)
{
    if (!document)
        return 0;
    const QString insertionTag = QStringLiteral("Insertion");
    const QString typeAttribute = QStringLiteral("InsertionType");
    const NodeList records = document->getElementsByTagName(insertionTag);
    // Records are found by tag anywhere in the document. One with an unknown InsertionType gets no
    // entry, so the next save does not write it.
    for (int i = 0; i < records.length(); ++i) {
        Element* record = records.item(i);
        if (!record)
            continue;
        if (CTovAffiliateInsertionIF* insertion = createInsertion(record->getAttribute(typeAttribute))) {
            insertion->load(record, document);
            m_insertions.append(insertion);
        }
    }
    return 1;
}

int CTovAffiliateHistoryMgr::save(Node*, Document*)
{
    if (m_keepUnreadableFile) {
        // Without its backup a damaged file is not overwritten.
        if (!backupFile(userFilePath(historyFileName())))
            return 1;
        m_keepUnreadableFile = false;
    }
    bool written = false;
    const int made = saveStore(
        QStringLiteral("HistoryRoot"), historyFileName(),
        [this](Element* root, Document* document) {
            for (CTovAffiliateInsertionIF* entry : std::as_const(m_insertions))
                if (entry)
                    entry->save(root, document);
        },
        false, &written, false);
    // A failed write stays pending for the next change or for the destructor.
    m_unsaved = !written;
    return made;
}

void CTovAffiliateHistoryMgr::addInsertion(CTovAffiliateInsertionIF* insertion)
{
    if (!insertion)
        return;
    // The store's own reference, given back in releaseInsertion when the entry is removed.
    insertion->addReference();
    m_insertions.append(insertion);
    changed();
}

void CTovAffiliateHistoryMgr::removeInsertion(CTovAffiliateInsertionIF* insertion)
{
    const qsizetype at = m_insertions.indexOf(insertion);
    // A pointer the store does not hold changes nothing and causes no save.
    if (at < 0 || !insertion)
        return;
    m_insertions.removeAt(at);
    releaseInsertion(insertion);
    changed();
}

void CTovAffiliateHistoryMgr::removeAll()
{
    const QList<CTovAffiliateInsertionIF*> entries = std::exchange(m_insertions, {});
    for (CTovAffiliateInsertionIF* entry : entries)
        releaseInsertion(entry);
    changed();
}

CTovAffiliateInsertionIF* CTovAffiliateHistoryMgr::createInsertion(const QString& type)
{
    if (type == QLatin1String("ProductInsertion"))
        return new CTovAffiliateProductInsertion;
    if (type == QLatin1String("RakutenPart"))
        return new CTovAffiliateRakutenPartInsertion;
    return nullptr;
}

void CTovAffiliateHistoryMgr::changed()
{
    m_unsaved = true;
    save(nullptr, nullptr);
    // Only the context's own store has a page to show it.
    CTovAffiliateContext* context = existingAffiliateContext();
    if (context && &context->m_history == this && context->m_pHistoryPage)
        context->m_pHistoryPage->refreshList();
}
