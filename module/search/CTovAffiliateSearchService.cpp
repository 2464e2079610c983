#include "CTovAffiliateSearchService.h"

#include "AffiliateServer.h"
#include "ResourceIds.h"
#include "CTovAffWebAccess.h"
#include "CTovAffiliateConditionIF.h"
#include "CTovAffiliateLoading.h"
#include "CTovAffiliateUser.h"
#include "CTovXMLParser.h"
#include "DecimalText.h"
#include "DOM.h"
#include "Document.h"
#include "ProductItem.h"
#include "ResourceChain.h"

#include "AfxMainWnd.h"

#include <cstring>
#include <vector>

namespace {

using tovaff::IDS_CONNECTION_FAILED;
using tovaff::IDS_DOWNLOADING_PRODUCTS;
using tovaff::IDS_NOT_FOUND;

// Parses an answer into a new scratch document; null when none can be made.
Document* parseAnswer(const CTovAffWebAccess& web)
{
    Document* document = DOM::getDOM()->createDocument(QStringLiteral("Root"));
    if (!document)
        return nullptr;
    document->enableRecord(false);
    document->createNodesFromUtf8(web.getResponse());
    return document;
}

Element* child(const Node* parent, const char* name)
{
    return parent ? parent->getChildNodeByTagName(QString::fromLatin1(name), 1) : nullptr;
}

} // namespace

CTovAffiliateSearchService::CTovAffiliateSearchService(AffiliateServer* server, CTovAffiliateUser* account)
    : m_pAccount(account), m_pServer(server)
{
    // The service's condition belongs to the service's server, known by its name.
    if (server)
        m_pCondition = createCondition(server->serverName);
    if (m_pCondition)
        m_pCondition->setUser(account);
}

CTovAffiliateSearchService::~CTovAffiliateSearchService()
{
    releaseProducts();
    m_pWorker.reset(); // before anything the worker writes into goes
    delete m_pCondition; // saves the condition
}

void CTovAffiliateSearchService::releaseProducts()
{
    for (ProductItem* item : std::as_const(m_products))
        ProductItem::release(item);
    m_products.clear();
}

QString CTovAffiliateSearchService::requestObject(int page) const
{
    if (!m_pAccount || !m_pServer)
        return {};
    QString object = m_pServer->path + QLatin1Char('?') + m_pAccount->getQueryString();
    if (m_pCondition)
        object += m_pCondition->getQuery();
    if (page > 1)
        object += QStringLiteral("&page=") + QString::number(page);
    return object;
}

int CTovAffiliateSearchService::search(int& page)
{
    if (!m_pAccount || !m_pServer || !m_pCondition)
        return StateNotReady;
    releaseProducts();
    m_nPage = page;
    m_pWorker.reset();
    m_pWorker = makeWorker<CTovAffLoadProductThread>();
    m_pWorker->m_pOwner = this;
    if (!m_pWorker->CreateThread()) {
        // No worker runs, so there is nothing to wait for: report no answer.
        m_nState = StateNoAnswer;
        m_nPage = m_nPageCount = m_nCount = 0;
        page = m_nPage;
        return m_nState;
    }
    const QString text = plat::loadString(IDS_DOWNLOADING_PRODUCTS);
    m_pWorker->waitUntilDone(true, tov::afxGetMainWnd(), text, text);
    page = m_nPage;
    return m_nState;
}

int CTovAffiliateSearchService::CTovAffLoadProductThread::Run()
{
    CTovAffiliateSearchService* owner = m_pOwner;
    if (!owner) {
        endRun();
        return 0;
    }
    m_bFinished.store(0);
    const QString object = owner->requestObject(owner->m_nPage);
    CTovAffWebAccess web;
    owner->m_strMessage.clear();
    if (!web.request(owner->m_pServer->hostName, owner->m_pServer->portNumber(), object, 0, QString(),
                     &m_bCancel)) {
        owner->m_nState = StateNoAnswer;
        owner->m_nPage = owner->m_nPageCount = owner->m_nCount = 0;
    } else {
        Document* document = parseAnswer(web);
        if (!document) {
            endRun();
            return 0;
        }
        if (readStatus(document, owner->m_strMessage)) {
            owner->m_nState = StateServiceError;
            owner->m_nPage = owner->m_nPageCount = owner->m_nCount = 0;
        } else {
            readPaging(document, owner->m_nCount, owner->m_nPage, owner->m_nPageCount);
            readProducts(document, owner->m_products);
            owner->m_nState = StateSuccess;
        }
        DOM::getDOM()->deleteDocument(document);
    }
    if (m_pLoading && m_pLoading->m_bCancelled.load())
        owner->m_nState = StateCancelled;
    endRun();
    return 0;
}

bool CTovAffiliateSearchService::readStatus(Document* document, QString& message, QString* status)
{
    message.clear();
    if (status)
        status->clear();
    const Element* header = child(child(document, "Response"), "header:Header");
    if (!header)
        return false;
    QString text;
    CTovXMLParser::getChildText(header, QStringLiteral("Status"), text);
    if (status)
        *status = text;
    if (text.isEmpty() || text.compare(QLatin1String("Success"), Qt::CaseInsensitive) == 0)
        return false;
    if (text.compare(QLatin1String("NotFound"), Qt::CaseInsensitive) == 0) {
        message = plat::loadString(IDS_NOT_FOUND);
        return true;
    }
    // The service's refusals and its own troubles (ServerError, Maintenance,
    // AccessForbidden ...) alike: an empty list shown for them would say nothing.
    CTovXMLParser::getChildText(header, QStringLiteral("StatusMsg"), message);
    if (message.trimmed().isEmpty())
        message = plat::loadString(IDS_CONNECTION_FAILED);
    return true;
}

void CTovAffiliateSearchService::readPaging(Document* document, int& count, int& page, int& pageCount)
{
    const Element* body = child(child(document, "Response"), "Body");
    const Node* first = body ? body->getFirstChild() : nullptr;
    if (!first || first->getNodeType() == Node::TEXT_NODE)
        return;
    auto number = [first](const char* name) {
        QString text;
        CTovXMLParser::getChildText(first, QString::fromLatin1(name), text);
        return decimalPrefix(text);
    };
    count = number("count");
    page = number("page");
    pageCount = number("pageCount");
}

void CTovAffiliateSearchService::readProducts(Document* document, QList<ProductItem*>& products)
{
    const NodeList items = document->getElementsByTagName(QStringLiteral("Item"));
    std::vector<QByteArrayView> values;
    QList<QByteArray> made; // texts that were not in the document as UTF-8
    for (int i = 0; i < items.length(); ++i) {
        auto* product = new ProductItem;
        products.append(product);
        const Element* item = items.item(i);
        std::vector<ProductItem::Field> fields;
        fields.reserve(size_t(item->childCount()));
        values.clear();
        made.clear();
        qsizetype size = 0;
        for (const Node* n = item->getFirstChild(); n; n = n->getNextSibling()) {
            if (n->getNodeType() != Node::ELEMENT_NODE)
                continue;
            const auto* field = static_cast<const Element*>(n);
            // A field's text is nearly always its one text node, taken as it stands.
            const Node* only = field->getFirstChild();
            if (only && !only->getNextSibling() && only->getNodeType() == Node::TEXT_NODE) {
                QByteArray converted;
                values.push_back(only->valueUtf8(converted));
                if (!converted.isNull())
                    made.append(std::move(converted)); // the view points into its bytes
            } else {
                made.append(field->getText().toUtf8());
                values.push_back(made.last());
            }
            fields.push_back({field->getTagName(), size, values.back().size()});
            size += values.back().size();
        }
        QByteArray utf8(size, Qt::Uninitialized);
        char* out = utf8.data();
        for (const QByteArrayView value : values) {
            if (!value.isEmpty())
                std::memcpy(out, value.data(), size_t(value.size()));
            out += value.size();
        }
        product->setFields(std::move(utf8), std::move(fields));
    }
}

int CTovAffiliateSearchService::readAccountCheck(Document* document)
{
    // The first identifier the answer marks false decides.
    const NodeList args = document->getElementsByTagName(QStringLiteral("Arg"));
    for (int i = 0; i < args.length(); ++i) {
        const Element* arg = args.item(i);
        if (arg->getText().compare(QLatin1String("false"), Qt::CaseInsensitive) != 0)
            continue;
        const QString key = arg->getAttribute(QStringLiteral("key"));
        if (key.compare(QLatin1String("developerId"), Qt::CaseInsensitive) == 0)
            return CheckDeveloperRejected;
        if (key.compare(QLatin1String("affiliateId"), Qt::CaseInsensitive) == 0)
            return CheckAffiliateRejected;
    }
    return CheckAccepted;
}

int CTovAffiliateSearchService::checkAccount(QString& message, const std::atomic<int>* cancel)
{
    if (!m_pAccount || !m_pServer || !m_pCondition)
        return StateNotReady;
    // One product is enough to learn whether the identifiers are accepted; the page size
    // of the user's condition is left as it is, so that it does not store 1.
    const QString object = m_pServer->path + QLatin1Char('?') + m_pAccount->getQueryString()
        + m_pCondition->getCheckQuery();
    CTovAffWebAccess web;
    if (!web.request(m_pServer->hostName, m_pServer->portNumber(), object, 0, QString(), cancel))
        return CheckNoAnswer;
    Document* document = parseAnswer(web);
    if (!document)
        return CheckNoDocument;
    // Only the service's own answer says anything about the identifiers: a page that is
    // not one (an HTML page, garbage) is no answer rather than an approval.
    const Element* header = child(child(document, "Response"), "header:Header");
    int result = child(header, "Status") ? readAccountCheck(document) : CheckNoAnswer;
    QString status;
    const bool error = readStatus(document, message, &status);
    // An answer that finds nothing has still taken the identifiers; any other status
    // but success says nothing for them.
    if (result == CheckAccepted && error && status.compare(QLatin1String("NotFound"), Qt::CaseInsensitive) != 0)
        result = CheckServiceError;
    DOM::getDOM()->deleteDocument(document);
    return result;
}
