#pragma once
// One product of a search result put into the edited page as a small HTML fragment: a
// link block, an inline text, an image-name-description block (a plain link or a block
// that jumps on a click), or a text that opens a popup when the mouse passes over it.
// The product format wizard (CTovAffiliateProductFormatSheet) sets what it holds.
//
// Every service text is escaped for where it goes, and only http: and https: addresses
// become a link or a picture source (MarkupText.h). When the fragment calls a function
// of the product script, the page's head gets the script element once.
// User-interface thread only.
#include "CTovAffiliateInsertionIF.h"

#include <QString>

class Element;
class ProductItem;

class CTovAffiliateProductInsertion : public CTovAffiliateInsertionIF {
public:
    CTovAffiliateProductInsertion();
    ~CTovAffiliateProductInsertion() override;

    // Inserts the fragment at the active page's caret (a popup with a selection wraps
    // the selection); the first success stamps the time and adds this to the history.
    int insert() override;
    int save(Node* parent, Document* document) override;
    int load(Element* record, Document* document) override;
    // Runs the format wizard on this insertion, starting from the host's last product
    // format; 1 when finished (the result is stored back in the host's options), 0 when
    // cancelled.
    int showDialog() override;
    void setUser(CTovAffiliateUser*) override {}
    // Keeps the record (not owned); it names the product's fields for setProduct.
    void setServer(AffiliateServer* server) override { m_pServer = server; }
    QString getName() override { return m_strName; }
    QString getInsertTime() override { return m_strInsertTime; }

    // Fills the texts from product by the server record's field names; nothing without
    // a product or a server record. The affiliate link is tagged before its query.
    void setProduct(const ProductItem* product);

    // The fragment for the current format, flags and texts, each text escaped for its
    // place. Format 1 empties the description when it is not included (as inserting
    // does).
    QString buildFragment();
    // Whether the page's head loads the product script already.
    static bool pageLoadsProductScript(Element* head);
    // The script element's file name, below the installed data folder.
    static QString productScriptName() { return QStringLiteral("AffiliateProductFunctions.js"); }
    // The link with its tag before the first "?", or unchanged without one.
    static QString tagLink(const QString& link);
    // The time text of an insertion made now ("Invalid DateTime" when it cannot be made).
    static QString insertionTimeText();
    // The local copy of a product picture below ProductImages, downloaded when it is not
    // there yet; empty when the address is empty or the download fails.
    static QString localizeImage(const QString& url);
    // Copies a localised picture into the host's web cache under its address, unless the
    // cache already has a file of that name (it is never replaced).
    static void copyToWebCache(const QString& url, const QString& localFile);

    int m_nProductFormat = 0;       // 0 in the page, 1 popup, -1 inline text, -2 link block
    int m_bIncludeImage = 1;
    int m_bUseLargeImage = 0;
    int m_bIncludeName = 1;
    int m_bIncludeDescription = 0;
    int m_bPlainLink = 1;           // 0: a block that jumps through the product script
    QString m_strName;
    QString m_strDescription;
    QString m_strLink;
    QString m_strImage;             // small image address
    QString m_strLargeImage;
    QString m_strInsertTime;        // empty until first inserted
    AffiliateServer* m_pServer = nullptr; // not owned; the catalogue outlives insertions

private:
    // Whether the fragment of the current format calls a function of the product script.
    bool needsProductScript() const;
    // Adds the script element to the page's head unless it is there; false when the page
    // has no head to take it or no element can be made.
    bool ensureProductScript(class DomUtil* dom);
    // Wraps the page's selection in a popup span; false when no span can be made.
    bool wrapSelection(class DomUtil* dom);
};
