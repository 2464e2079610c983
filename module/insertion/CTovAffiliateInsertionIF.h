#pragma once
// What the module puts into a page: an insertion object knows what to insert, asks the
// user for its settings, inserts itself at the active page's caret and writes itself to
// and reads itself from the insertion history.
//
// Insertion objects are counted: the creator holds the first reference; the history
// store and a list that started a drag each hold one more. A holder takes a reference
// with addReference and lets go with releaseInsertion, the one place that frees them.
//
// Every live insertion is registered with the host's parameter singleton, so drag data
// names it by serial number and a drop reaches it only while it lives.
//
// Everything is inline and virtual on purpose: the host program, which never links the
// module, resolves dropped objects as this type and calls them through it.
// User-interface thread only.
#include "CParamEngineer.h"

#include <QString>

class CTovAffiliateUser;
class QMimeData;
class Document;
class Element;
class Node;
struct AffiliateServer;
struct PartTemplate;

class CTovAffiliateInsertionIF {
public:
    CTovAffiliateInsertionIF() { CParamEngineer::getInstance()->addLive(this); }
    // Called only through releaseInsertion (or by an owner that never shared the object).
    virtual ~CTovAffiliateInsertionIF() { CParamEngineer::getInstance()->removeLive(this); }
    CTovAffiliateInsertionIF(const CTovAffiliateInsertionIF&) = delete;
    CTovAffiliateInsertionIF& operator=(const CTovAffiliateInsertionIF&) = delete;

    // Inserts into the active page (first running showDialog when the show-dialog flag
    // is set, which it clears). Non-zero when handled, a cancelled dialog included; 0
    // when there is no active page or it lacks what the insertion needs.
    virtual int insert() = 0;
    // Appends this insertion's history record to parent; 0 for a null argument.
    virtual int save(Node* parent, Document* document) = 0;
    // Reads this insertion from its history record; 0 for a null argument.
    virtual int load(Element* record, Document* document) = 0;
    // Asks the user for the insertion's settings; non-zero when they were confirmed.
    virtual int showDialog() = 0;
    // Takes what the insertion needs of the account (not kept).
    virtual void setUser(CTovAffiliateUser* account) = 0;
    // Keeps the server record (not owned; the server catalogue outlives insertions).
    virtual void setServer(AffiliateServer* server) = 0;
    // Copies the settings of a part template; nothing for insertions other than parts.
    virtual void setPartTemplate(PartTemplate*) {}
    // The name shown in the history list.
    virtual QString getName() { return QStringLiteral("_"); }
    // The insertion time shown in the history list; empty until first inserted.
    virtual QString getInsertTime() { return QStringLiteral("_"); }
    // Makes the next insert ask for the settings first (a dropped object does).
    virtual void setShowDialogOnInsert(int show) { m_bShowDialogOnInsert = show; }

    // Drag data naming this insertion, owned by the caller. Made as the interface type
    // whatever pointer type the caller holds, since the host resolves drops only as
    // CTovAffiliateInsertionIF.
    QMimeData* makeDragData() { return CParamEngineer::getInstance()->makeDragData<CTovAffiliateInsertionIF>(this); }

    // One more holder.
    void addReference() { ++m_nRefCount; }
    int referenceCount() const { return m_nRefCount; }
    int showDialogOnInsert() const { return m_bShowDialogOnInsert; }

protected:
    int m_bShowDialogOnInsert = 0;
    int m_nRefCount = 1;

    friend void releaseInsertion(CTovAffiliateInsertionIF* insertion);
};

// A holder lets go of insertion (null does nothing); the last holder's release frees it.
inline void releaseInsertion(CTovAffiliateInsertionIF* insertion)
{
    if (insertion && insertion->m_nRefCount-- == 1)
        delete insertion;
}
