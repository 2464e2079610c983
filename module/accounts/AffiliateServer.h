#pragma once
// The installed server catalogue Aff\AffiliateServer.xml: how to reach each service,
// which answer fields hold a product's name, links, description and images, which
// fields to show, and the service's web pages. Read once, never written.
#include <QList>
#include <QPair>
#include <QString>

class CTovAffiliateConditionIF;
class CTovAffiliateInsertionIF;

// {DisplayName attribute, field name}
using DisplayedField = QPair<QString, QString>;
// {id attribute, URL}
using WebpageLink = QPair<QString, QString>;

struct AffiliateServer {
    QString serverName;
    QString hostName;
    QString port; // decimal text; see portNumber()
    QString path;
    QString itemSmallImageField;
    QString itemImageField;
    QString itemNameField;
    QString itemDescriptionField;
    QString itemURLField;
    QString itemAffiliateField;
    QList<QString> fields;
    QString serverDisplayName;
    QList<DisplayedField> displayedFields;
    QList<WebpageLink> webpages;

    // The port as a number: leading decimal digits, 0 when there are none. A number
    // outside 0 to 65535 is kept as it is, and the web access refuses it.
    int portNumber() const;
    // The URL of the first web page whose id equals id without regard to case; empty
    // when the server has none.
    QString webpage(const QString& id) const;
};

using AffiliateServerList = QList<AffiliateServer*>;

// Relative name of the catalogue below the installed-data folder.
QString serverFileName();

// The list, made and loaded on first use (and released at unload).
AffiliateServerList* getServerList();
// 1 when the file was read, 0 otherwise (the list then stays empty).
int loadServers(AffiliateServerList* list);
// The first server whose name equals name without regard to case, or null.
AffiliateServer* findServer(const AffiliateServerList* list, const QString& name);
void releaseServerList(AffiliateServerList* list);

// A new search condition for the service's server name (compared without regard to
// case), owned by the caller; null for any other server.
CTovAffiliateConditionIF* createCondition(const QString& serverName);
// A new part insertion for the service's server name (compared without regard to
// case), holding the caller's reference; null for any other server.
CTovAffiliateInsertionIF* createPartInsertion(const QString& serverName);
