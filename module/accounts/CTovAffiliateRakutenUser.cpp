/*
 * Implements one account of the shopping service. It edits its three fields through the account
 * dialog, reads and writes them as an account element of the account file, and builds the query
 * string and display name. Its ServerName is always the service host, never a stored value.
 */
#include "CTovAffiliateRakutenUser.h"

#include "AffiliateApiHost.h"
#include "AfxMainWnd.h"
#include "CTovAffiliateRakutenUserDlg.h"
#include "CommandIds.h"
#include "ResourceIds.h"
#include "Document.h"
#include "ResourceChain.h"

#include <QApplication>

namespace {
using tovaff::IDS_RAKUTEN_AFFILIATE;
}

int CTovAffiliateRakutenUser::edit()
{
    // Over the settings list when it runs, as the platform picks an owner for a dialog
    // made without one.
    QWidget* owner = QApplication::activeModalWidget();
    // The dialog gets references to the three fields and this account, so it can write them back
    // on OK and skip this account when checking whether the name is already taken.
    CTovAffiliateRakutenUserDlg dialog(m_developerId, m_affiliateId, m_name, this,
                                       owner ? owner : tov::afxGetMainWnd());
    // Any other result, such as Cancel, gives 0.
    return dialog.DoModal() == plat::IDOK ? 1 : 0;
}

// Fields read before a missing one keep their new values: for example, a good name but no
// affiliateId leaves m_name set and returns false.
bool CTovAffiliateRakutenUser::readXML(Element* element)
{
    // Read in this order, stopping at the first missing or empty field.
    return getChildText(element, QStringLiteral("name"), m_name) && !m_name.isEmpty()
        && getChildText(element, QStringLiteral("affiliateId"), m_affiliateId) && !m_affiliateId.isEmpty()
        && getChildText(element, QStringLiteral("developerId"), m_developerId) && !m_developerId.isEmpty();
}

bool CTovAffiliateRakutenUser::writeXML(Element* accounts, Document* document)
{
    // The text nodes indent each account by two spaces and its fields by four, with CRLF line
    // ends, so the file stays readable by hand.
    accounts->appendChild(document->createTextNode(QStringLiteral("\r\n  ")));
    Element* account = document->createElement(QStringLiteral("account"));
    account->setAttribute(QStringLiteral("ServerName"), affiliateApiHost());
    accounts->appendChild(account);
    // Pointers to the members let each value be written as a child element without copying it
    // first.
    const std::pair<QString, const QString*> fields[] = {
        {QStringLiteral("name"), &m_name},
        {QStringLiteral("developerId"), &m_developerId},
        {QStringLiteral("affiliateId"), &m_affiliateId},
    };
    for (const auto& [tag, value] : fields) {
        account->appendChild(document->createTextNode(QStringLiteral("\r\n    ")));
        Element* e = document->createElement(tag);
        e->appendChild(document->createTextNode(*value));
        account->appendChild(e);
    }
    // The trailing text node puts the account's closing tag on its own line.
    account->appendChild(document->createTextNode(QStringLiteral("\r\n    ")));
    // Nothing here reports failure, so true is always returned.
    return true;
}

QString CTovAffiliateRakutenUser::getQueryString() const
{
    // For example, the ids abc and x1 give developerId=abc&affiliateId=x1.
    return QStringLiteral("developerId=") + m_developerId + QStringLiteral("&affiliateId=") + m_affiliateId;
}

QString CTovAffiliateRakutenUser::getServerName() const
{
    return affiliateApiHost();
}

QString CTovAffiliateRakutenUser::getDisplayName() const
{
    // The service's label from the string table, then the account name in parentheses: for
    // example, a name of Home gives the label followed by (Home).
    return plat::loadString(IDS_RAKUTEN_AFFILIATE) + QStringLiteral(" (") + m_name + QLatin1Char(')');
}
