#include "CTovAffiliateRakutenUserDlg.h"

#include "AfxMessageBox.h"
#include "AffiliateAccountList.h"
#include "AffiliateApiHost.h"
#include "AffiliateServer.h"
#include "CTovAffiliateRakutenUser.h"
#include "CTovAffiliateSearchService.h"
#include "CommandIds.h"
#include "Desktop.h"
#include "MessageBox.h"
#include "ResourceChain.h"

#include <QLineEdit>
#include <QUrl>
#include <limits>

namespace {

using Service = CTovAffiliateSearchService;

} // namespace

CTovAffiliateRakutenUserDlg::CTovAffCheckIdsThread::CTovAffCheckIdsThread(const QString& developerId,
                                                                          const QString& affiliateId)
    : CTovBaseThread(true), m_pAccount(std::make_unique<CTovAffiliateRakutenUser>())
{
    m_pAccount->setDeveloperId(developerId);
    m_pAccount->setAffiliateId(affiliateId);
    // Looked up here, on the window thread, which makes the catalogue on first use.
    if (AffiliateServer* server = findServer(getServerList(), m_pAccount->getServerName()))
        m_pService = std::make_unique<Service>(server, m_pAccount.get());
}

CTovAffiliateRakutenUserDlg::CTovAffCheckIdsThread::~CTovAffCheckIdsThread() = default;

int CTovAffiliateRakutenUserDlg::CTovAffCheckIdsThread::Run()
{
    int code = Service::CheckAccepted;
    if (m_pService)
        code = m_pService->checkAccount(m_strMessage, &m_bCancel);
    // An answer that came in just as the user gave up still counts as given up.
    if (cancelRequested())
        code = Service::CheckNoAnswer;
    m_nCode.store(code);
    endRun();
    return 0;
}

CTovAffiliateRakutenUserDlg::CTovAffiliateRakutenUserDlg(QString& developerId, QString& affiliateId, QString& name,
                                                         CTovAffiliateUser* account, QWidget* parent)
    : plat::Dialog(name.isEmpty() ? IDD_ADD : IDD_EDIT, parent),
      m_strDeveloperId(developerId),
      m_strAffiliateId(affiliateId),
      m_strName(name),
      m_pAccount(account)
{
}

bool CTovAffiliateRakutenUserDlg::OnInitDialog()
{
    plat::Dialog::OnInitDialog();
    for (int id : {IDC_NAME, IDC_AFFILIATE_ID, IDC_DEVELOPER_ID}) {
        // The edits take any length: a stored text must come back whole, not cut at the
        // edit's usual typing limit.
        if (auto* edit = dlgItem<QLineEdit>(id))
            edit->setMaxLength(std::numeric_limits<int>::max());
    }
    SetDlgItemText(IDC_NAME, m_strName);
    SetDlgItemText(IDC_AFFILIATE_ID, m_strAffiliateId);
    SetDlgItemText(IDC_DEVELOPER_ID, m_strDeveloperId);
    if (!m_strName.isEmpty())
        setWindowTitle(plat::loadString(tovaff::IDS_ACCOUNT_EDIT_TITLE));
    return true;
}

void CTovAffiliateRakutenUserDlg::OnCommand(int id, int notifyCode)
{
    if (id == IDC_AFFILIATE_PAGE && notifyCode == plat::BN_CLICKED)
        openServicePage(QStringLiteral("affiliate"), tovaff::IDS_OPEN_AFFILIATE_PAGE);
    else if (id == IDC_DEVELOPER_PAGE && notifyCode == plat::BN_CLICKED)
        openServicePage(QStringLiteral("webservice"), tovaff::IDS_OPEN_DEVELOPER_PAGE);
    else
        plat::Dialog::OnCommand(id, notifyCode);
}

void CTovAffiliateRakutenUserDlg::refuse(const QString& message, int focusId)
{
    plat::messageBox(this, message, {}, plat::MB_OK | plat::MB_ICONINFORMATION);
    if (QWidget* control = focusId ? GetDlgItem(focusId) : nullptr)
        control->setFocus();
}

void CTovAffiliateRakutenUserDlg::OnOK()
{
    // The user sees what is taken: the trimmed texts go back into the edits at once.
    const auto trimmed = [this](int id) {
        const QString text = GetDlgItemText(id).trimmed();
        SetDlgItemText(id, text);
        return text;
    };
    const QString name = trimmed(IDC_NAME);
    const QString developerId = trimmed(IDC_DEVELOPER_ID);
    const QString affiliateId = trimmed(IDC_AFFILIATE_ID);

    if (name.isEmpty()) {
        refuse(plat::loadString(tovaff::IDS_ENTER_SETTING_NAME), IDC_NAME);
        return;
    }
    const CTovAffiliateUser* holder = findAccount(getAccountList(), name);
    if (holder && holder != m_pAccount) {
        refuse(plat::loadString(tovaff::IDS_SETTING_NAME_IN_USE).replace(QLatin1String("%s"), name), IDC_NAME);
        return;
    }
    if (developerId.isEmpty()) {
        refuse(plat::loadString(tovaff::IDS_ENTER_DEVELOPER_ID), IDC_DEVELOPER_ID);
        return;
    }
    // Identifiers taken before were checked then: asking the service again would only
    // keep a rename from being saved while it cannot be reached.
    const bool idsUnchanged = developerId == m_strDeveloperId && affiliateId == m_strAffiliateId;
    if (!idsUnchanged && !checkIds(developerId, affiliateId))
        return;
    m_strName = name;
    m_strDeveloperId = developerId;
    m_strAffiliateId = affiliateId;
    EndDialog(plat::IDOK);
}

bool CTovAffiliateRakutenUserDlg::checkIds(const QString& developerId, const QString& affiliateId)
{
    const auto worker = makeWorker<CTovAffCheckIdsThread>(developerId, affiliateId);
    int code = Service::CheckNoAnswer;
    QString message;
    if (worker->CreateThread()) {
        const QString text = plat::loadString(tovaff::IDS_CHECKING_IDS);
        // Returns once the worker has finished, also when the user gave the check up.
        worker->waitUntilDone(true, this, text, text);
        // The user's own Cancel needs no explanation: back to the fields as they are.
        if (worker->m_pLoading && worker->m_pLoading->m_bCancelled.load())
            return false;
        code = worker->m_nCode.load();
        message = worker->m_strMessage;
    }

    switch (code) {
    case Service::CheckAccepted:
        return true;
    case Service::CheckDeveloperRejected:
        refuse(plat::loadString(tovaff::IDS_WRONG_DEVELOPER_ID), IDC_DEVELOPER_ID);
        return false;
    case Service::CheckAffiliateRejected:
        refuse(plat::loadString(tovaff::IDS_WRONG_AFFILIATE_ID), IDC_AFFILIATE_ID);
        return false;
    case Service::CheckServiceError:
        refuse(message, 0);
        return false;
    default:
        refuse(plat::loadString(tovaff::IDS_CONNECTION_FAILED), 0);
        return false;
    }
}

void CTovAffiliateRakutenUserDlg::openServicePage(const QString& id, int confirmation)
{
    const AffiliateServer* server = findServer(getServerList(), affiliateApiHost());
    if (!server)
        return;
    // Only a web page is opened: the catalogue is a file on disk, and the shell would
    // run a program or open a local file just as readily.
    const QUrl url(server->webpage(id).trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    if (tov::afxMessageBox(plat::loadString(confirmation), plat::MB_OKCANCEL) != plat::IDOK)
        return;
    plat::openUrl(url);
}
