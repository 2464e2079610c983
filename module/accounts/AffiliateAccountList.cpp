#include "AffiliateAccountList.h"

#include "AffiliateApiHost.h"
#include "CTovAffModule.h"
#include "CTovAffiliateRakutenUser.h"
#include "CTqmCommon.h"
#include "DOM.h"
#include "Document.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

AffiliateAccountList* g_accounts = nullptr;

void releaseGlobalAccountList()
{
    AffiliateAccountList* list = g_accounts;
    g_accounts = nullptr;
    releaseAccountList(list);
}

// Copies a damaged account file aside so that the save that follows does not cost the
// user the only copy of their accounts.
void keepDamagedFile(const QString& path)
{
    const QString native = CTqmCommon::getNativePath(path);
    if (!QFileInfo::exists(native))
        return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::copy(native, native + QLatin1Char('.') + stamp + QStringLiteral(".bak"));
}

} // namespace

QString accountFileName()
{
    return QStringLiteral("Aff\\AffiliateUser.XML");
}

AffiliateAccountList* getAccountList()
{
    if (!g_accounts) {
        g_accounts = new AffiliateAccountList;
        loadAccounts(g_accounts);
        g_accounts->saveOnRelease = true;
        CTovAffModule::atUnload(&releaseGlobalAccountList);
    }
    return g_accounts;
}

int loadAccounts(AffiliateAccountList* list)
{
    const QString path = CTovXMLParser::userFilePath(accountFileName());
    DOM* dom = nullptr;
    Document* document = nullptr;
    Element* root = nullptr;
    if (!CTovXMLParser::loadDocument(QStringLiteral("accounts"), path, dom, document, &root)) {
        list->keepUnreadableFile = QFileInfo::exists(CTqmCommon::getNativePath(path));
        return 0;
    }
    for (Node* node = root->getFirstChild(); node; node = node->getNextSibling()) {
        if (node->getNodeType() != Node::ELEMENT_NODE || !CTovXMLParser::isNamed(node, QStringLiteral("account")))
            continue;
        auto* element = static_cast<Element*>(node);
        if (element->getAttribute(QStringLiteral("ServerName")).compare(affiliateApiHost(), Qt::CaseInsensitive) != 0)
            continue;
        auto* account = new CTovAffiliateRakutenUser;
        if (account->readXML(element))
            list->accounts.append(account);
        else
            delete account;
    }
    dom->deleteDocument(document);
    return 1;
}

int saveAccounts(AffiliateAccountList* list)
{
    if (list->keepUnreadableFile) {
        keepDamagedFile(CTovXMLParser::userFilePath(accountFileName()));
        list->keepUnreadableFile = false;
    }
    // The file holds the service credentials: only its owner may read it.
    return CTovXMLParser::saveStore(
        QStringLiteral("accounts"), accountFileName(),
        [list](Element* root, Document* document) {
            for (CTovAffiliateUser* account : list->accounts)
                account->writeXML(root, document);
        },
        true);
}

CTovAffiliateUser* findAccount(const AffiliateAccountList* list, const QString& name)
{
    for (CTovAffiliateUser* account : list->accounts)
        if (account->getName().compare(name, Qt::CaseInsensitive) == 0)
            return account;
    return nullptr;
}

void releaseAccountList(AffiliateAccountList* list)
{
    if (!list)
        return;
    if (list->saveOnRelease)
        saveAccounts(list);
    qDeleteAll(list->accounts);
    delete list;
}
