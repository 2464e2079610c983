#pragma once
// An affiliate part: a search form placed in the user's page, whose hidden fields carry
// the account's identifiers and the display settings. The page's visitors run the
// search through the installed script aff\AffiliatePart.js, which the page loads; a
// load function in the page's head starts every part's search when the page loads.
#include "CTovAffiliateInsertionIF.h"
#include "PartCondition.h"

#include <QString>

#include <memory>

class DomUtil;

class CTovAffiliateRakutenPartInsertion : public CTovAffiliateInsertionIF {
public:
    CTovAffiliateRakutenPartInsertion();
    ~CTovAffiliateRakutenPartInsertion() override;

    int insert() override;
    int save(Node* parent, Document* document) override;
    int load(Element* record, Document* document) override;
    // Runs the part condition dialog; on OK the part takes the dialog's display name.
    int showDialog() override;
    // Takes the identifiers of an account of the shopping service; others change nothing.
    void setUser(CTovAffiliateUser* account) override;
    void setServer(AffiliateServer* server) override;
    // Copies direction, image format, number, refresh period and name.
    void setPartTemplate(PartTemplate* part) override;
    QString getName() override { return m_strName; }
    QString getInsertTime() override { return m_strInsertTime; }

    PartCondition* condition() const { return m_pCondition.get(); }
    const QString& formId() const { return m_strFormId; }
    const QString& developerId() const { return m_strDeveloperId; }
    const QString& affiliateId() const { return m_strAffiliateId; }
    const QString& serverName() const { return m_strServerName; }

    // The form's inner markup (visitor controls and hidden fields) and the whole part,
    // for the current condition and form suffix.
    QString innerMarkup() const;
    QString partMarkup() const;

    // The empty load function that a page's functions script starts from.
    static QString emptyLoadFunction();
    // The functions script's new text: the load function of oldScript (or a new one in
    // front of it) calling the form with suffix formId first, after the page's earlier
    // onload handler (loadText, already without white space) unless that was the load
    // function itself.
    static QString addToLoadFunction(const QString& oldScript, const QString& loadText, const QString& formId);
    // A form suffix not used by any part of the page: the tick count, moved on past any
    // suffix the page already holds.
    static QString uniqueFormId(Document* page, unsigned tick);

private:
    // Loads the part script once and hooks the part's search into the page's load
    // function; false when the page has no head or a script cannot be made.
    bool preparePage(DomUtil* page);

    AffiliateServer* m_pServer = nullptr; // not owned
    std::unique_ptr<PartCondition> m_pCondition;
    QString m_strName;
    QString m_strInsertTime;
    QString m_strServerName;
    QString m_strDeveloperId;
    QString m_strAffiliateId;
    QString m_strFormId;
};
