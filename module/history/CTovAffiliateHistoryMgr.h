#pragma once
// The insertion history: every product or part inserted into a page, oldest first, read
// from Aff\AffHistory.xml in the per-user folder when the pane context is made, and
// written back to it whenever the list changes (so a crash loses nothing already
// listed), and again when the module unloads if a write had failed. One store lives in
// the pane context.
//
// The store holds one reference to each insertion in it. It is an insertion itself
// (insert, showDialog and the setters do nothing) so that it can stand where one is
// expected; save and load work on the whole file.
// User-interface thread only.
#include "CTovAffiliateInsertionIF.h"
#include "CTovXMLParser.h"

#include <QList>

class CTovAffiliateHistoryMgr : public CTovAffiliateInsertionIF, public CTovXMLParser {
public:
    // An empty store that reads the file (loadHistory).
    CTovAffiliateHistoryMgr();
    // Writes the file when the last change is not in it yet, then lets go of every entry.
    ~CTovAffiliateHistoryMgr() override;

    int insert() override { return 1; }
    // Writes the whole history file (both arguments are ignored); 0 when no document can
    // be made, else 1 (also when the write failed or waits for a backup of a damaged file).
    int save(Node* parent, Document* document) override;
    // Reads every "Insertion" element of document, wherever it stands, appending the
    // insertions made from them; 0 for a null document. The element is not used.
    int load(Element* record, Document* document) override;
    int showDialog() override { return 1; }
    void setUser(CTovAffiliateUser*) override {}
    void setServer(AffiliateServer*) override {}

    // Reads the history file; a missing or unreadable one leaves the store empty. A file
    // that exists but was not read whole is backed up before it is first overwritten.
    void loadHistory();
    // Appends insertion (taking a reference), writes the file and refreshes the history
    // page when it is open. Null is ignored. Called by an insertion's first insert.
    void addInsertion(CTovAffiliateInsertionIF* insertion);
    // Takes insertion off the list and lets go of the store's reference; an insertion
    // not in the list changes nothing.
    void removeInsertion(CTovAffiliateInsertionIF* insertion);
    // Lets go of every entry, in list order.
    void removeAll();
    // A new insertion for a record type ("ProductInsertion", "RakutenPart", compared
    // with case), owned by the caller; null for any other text.
    static CTovAffiliateInsertionIF* createInsertion(const QString& type);

    // The entries, oldest first (the store's; not to be released by the reader).
    const QList<CTovAffiliateInsertionIF*>& insertions() const { return m_insertions; }

    // Relative name of the history file below the per-user folder.
    static QString historyFileName() { return QStringLiteral("Aff\\AffHistory.xml"); }

private:
    // The list changed: written at once, and shown again when the page is open.
    void changed();

    QList<CTovAffiliateInsertionIF*> m_insertions; // one reference held on each
    // The file existed but was not read whole: kept under a backup name before it is
    // first overwritten, and not overwritten while no backup can be made.
    bool m_keepUnreadableFile = false;
    // A change that is not in the file yet (its write failed or was held back).
    bool m_unsaved = false;
};
