/*
 * Loads, saves, searches and releases the per-user account list. getAccountList makes the list
 * once through the module's first-use holder, loading the file and marking the list to be saved on
 * release. releaseAccountList then saves and frees every account. loadAccounts keeps only account
 * elements whose ServerName is the service host and that read completely. saveAccounts backs up a
 * damaged file before overwriting it.
 */
#include "AffiliateAccountList.h"

#include "AffiliateApiHost.h"
#include "CTovAffModule.h"
#include "CTovAffiliateRakutenUser.h"
#include "CTqmCommon.h"
#include "DOM.h"
#include "Document.h"

#include <QFile>
#include <QFileInfo>

namespace {

AffiliateAccountList* makeGlobalAccountList()
{
    auto* list = new AffiliateAccountList;
    loadAccounts(list);
    // Only the process-wide list is marked; any other list that is loaded is never written back on
    // release.
    list->saveOnRelease = true;
    return list;
}

} // namespace

QString accountFileName()
{
    return QStringLiteral("Aff\\AffiliateUser.XML");
}

AffiliateAccountList* getAccountList()
{
    return CTovAffModule::FirstUse<AffiliateAccountList>::get(&makeGlobalAccountList, &releaseAccountList);
}

int loadAccounts(AffiliateAccountList* list)
{
    const QString path = CTovXMLParser::userFilePath(accountFileName());
    DOM* dom = nullptr;
    Document* document = nullptr;
    Element* root = nullptr;
    bool intact = false;
    const bool loaded = CTovXMLParser::loadDocument(QStringLiteral("accounts"), path, dom, document, &root, &intact);
    // Whatever was read of a damaged file, the file is the user's only full copy.
    list->keepUnreadableFile = (!loaded || !intact) && QFileInfo::exists(CTqmCommon::getNativePath(path));
    // A failed load leaves the list empty, yet the flag above may still be set, so the next save
    // first backs up the file that was there.
    if (!loaded)
        return 0;
    for (Node* node = root->getFirstChild(); node; node = node->getNextSibling()) {
        if (node->getNodeType() != Node::ELEMENT_NODE || !CTovXMLParser::isNamed(node, QStringLiteral("account")))
            continue;
        auto* element = static_cast<Element*>(node);
        // Accounts of other servers are skipped here and so disappear from the file at the next
        // save.
        if (element->getAttribute(QStringLiteral("ServerName")).compare(affiliateApiHost(), Qt::CaseInsensitive) != 0)
            continue;
        auto* account = new CTovAffiliateRakutenUser;
        // An account missing any of its three fields is discarded rather than kept half-filled.
        if (account->readXML(element))
            list->accounts.append(account);
        else
            delete account;
    }
    // The parsed document is freed once its data has been copied into the accounts.
    dom->deleteDocument(document);
    return 1;
}

int saveAccounts(AffiliateAccountList* list)
{
    if (list->keepUnreadableFile) {
        // Without its backup a damaged file is not overwritten.
        if (!CTovXMLParser::backupFile(CTovXMLParser::userFilePath(accountFileName())))
            return 1;
        // Cleared after one successful backup, so later saves in the same session overwrite
        // without backing up again.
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
    // A null list is ignored, so releasing twice through a cleared pointer does no harm.
    if (!list)
        return;
    if (list->saveOnRelease)
        saveAccounts(list);
    // The list owns its accounts, so each is deleted here along with the list.
    qDeleteAll(list->accounts);
    delete list;
}
