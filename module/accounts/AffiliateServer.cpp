/*
 * Reads the installed server catalogue into AffiliateServer records, and chooses the service's
 * condition and part-insertion classes by server name. getServerList builds the list once through
 * the module's first-use holder. loadServers turns each server element into a record with
 * readServer, and the records live until releaseServerList frees them. Unlike the account file,
 * the catalogue comes from the installed-data folder and nothing here writes it.
 */
#include "AffiliateServer.h"

#include "AffiliateApiHost.h"
#include "CTovAffModule.h"
#include "CTovAffiliateRakutenCondition.h"
#include "CTovAffiliateRakutenPartInsertion.h"
#include "CTovXMLParser.h"
#include "CTqmCommon.h"
#include "DecimalText.h"
#include "DOM.h"
#include "Document.h"

namespace {

AffiliateServerList* makeGlobalServerList()
{
    auto* list = new AffiliateServerList;
    // The load result is ignored: on failure the list stays empty, so callers still get a list and
    // simply find no server.
    loadServers(list);
    return list;
}

// Children of parent named exactly name (the catalogue's list entries are matched with
// case), in document order.
template <typename Visit>
void forEachChildNamed(const Element* parent, const QString& name, Visit visit)
{
    // A missing container, such as an absent Fields element, adds nothing.
    if (!parent)
        return;
    for (Node* n = parent->getFirstChild(); n; n = n->getNextSibling())
        if (n->getNodeType() == Node::ELEMENT_NODE && n->getNodeName() == name)
            visit(static_cast<Element*>(n));
}

AffiliateServer* readServer(const Element* element)
{
    auto* server = new AffiliateServer;
    // Each string field comes from the text of the named child; the lambda only turns the tag into
    // a QString.
    auto text = [](const Node* parent, const char* tag, QString& into) {
        CTovXMLParser::getChildText(parent, QString::fromLatin1(tag), into);
    };
    text(element, "ServerName", server->serverName);
    text(element, "ServerDisplayName", server->serverDisplayName);
    // Connection details sit under RequestInfo; without it, hostName, port and path stay empty.
    if (const Element* request = element->getChildNodeByTagName(QStringLiteral("RequestInfo"), 1)) {
        text(request, "HostName", server->hostName);
        text(request, "Port", server->port);
        text(request, "Path", server->path);
    }
    // Answer field names sit under RespondProduce, and its Fields list gives every field name in
    // document order.
    if (const Element* respond = element->getChildNodeByTagName(QStringLiteral("RespondProduce"), 1)) {
        text(respond, "ItemImageField", server->itemImageField);
        text(respond, "ItemSmallImageField", server->itemSmallImageField);
        text(respond, "ItemNameField", server->itemNameField);
        text(respond, "ItemDescriptionField", server->itemDescriptionField);
        text(respond, "ItemURLField", server->itemURLField);
        text(respond, "ItemAffiliateField", server->itemAffiliateField);
        forEachChildNamed(respond->getChildNodeByTagName(QStringLiteral("Fields"), 1), QStringLiteral("Field"),
                          [&](Element* f) { server->fields.append(f->getText()); });
    }
    if (const Element* list = element->getChildNodeByTagName(QStringLiteral("ProductList"), 1)) {
        forEachChildNamed(list->getChildNodeByTagName(QStringLiteral("DisplayedFields"), 1), QStringLiteral("Field"),
                          [&](Element* f) {
                              // Each displayed field pairs the label from DisplayName with the
                              // field name held in the element's text.
                              server->displayedFields.append({f->getAttribute(QStringLiteral("DisplayName")), f->getText()});
                          });
    }
    // Web page links keep their id for webpage(); duplicate ids are all kept, and lookups return
    // the first.
    forEachChildNamed(element->getChildNodeByTagName(QStringLiteral("Webpages"), 1), QStringLiteral("Url"),
                      [&](Element* u) { server->webpages.append({u->getAttribute(QStringLiteral("id")), u->getText()}); });
    return server;
}

} // namespace

int AffiliateServer::portNumber() const
{
    // Only the leading digits count: for example, "8080x" gives 8080 and "abc" gives 0.
    return decimalPrefix(port);
}

QString AffiliateServer::webpage(const QString& id) const
{
    // A linear search without regard to case; with duplicate ids, the one earliest in the
    // catalogue wins.
    for (const WebpageLink& link : webpages)
        if (link.first.compare(id, Qt::CaseInsensitive) == 0)
            return link.second;
    return {};
}

QString serverFileName()
{
    return QStringLiteral("Aff\\AffiliateServer.xml");
}

AffiliateServerList* getServerList()
{
    return CTovAffModule::FirstUse<AffiliateServerList>::get(&makeGlobalServerList, &releaseServerList);
}

int loadServers(AffiliateServerList* list)
{
    // The catalogue is read from the installed-data folder, not from the per-user folder that
    // holds the accounts.
    const QString path = CTqmCommon::getProductFolder(CTqmCommon::InstalledData, 0) + serverFileName();
    DOM* dom = nullptr;
    Document* document = nullptr;
    Element* root = nullptr;
    if (!CTovXMLParser::loadDocument(QStringLiteral("servers"), path, dom, document, &root))
        return 0;
    // Only elements named server become records; text nodes and other elements are skipped.
    for (Node* node = root->getFirstChild(); node; node = node->getNextSibling())
        if (node->getNodeType() == Node::ELEMENT_NODE && CTovXMLParser::isNamed(node, QStringLiteral("server")))
            list->append(readServer(static_cast<Element*>(node)));
    // The parsed document is freed once every record has copied its strings.
    dom->deleteDocument(document);
    return 1;
}

AffiliateServer* findServer(const AffiliateServerList* list, const QString& name)
{
    // The first match wins, so a later server with the same name in another case is never found.
    for (AffiliateServer* server : *list)
        if (server->serverName.compare(name, Qt::CaseInsensitive) == 0)
            return server;
    return nullptr;
}

void releaseServerList(AffiliateServerList* list)
{
    if (!list)
        return;
    // The list owns its records, so each is deleted before the list itself.
    qDeleteAll(*list);
    delete list;
}

CTovAffiliateConditionIF* createCondition(const QString& serverName)
{
    // Any server name other than the service host yields null, so callers must check the result
    // before use.
    if (serverName.compare(affiliateApiHost(), Qt::CaseInsensitive) != 0)
        return nullptr;
    return new CTovAffiliateRakutenCondition;
}

CTovAffiliateInsertionIF* createPartInsertion(const QString& serverName)
{
    if (serverName.compare(affiliateApiHost(), Qt::CaseInsensitive) != 0)
        return nullptr;
    return new CTovAffiliateRakutenPartInsertion;
}
