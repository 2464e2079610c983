#pragma once
// The account dialog: the settings name and the two identifiers of one account, checked
// against the service before they are taken. Adding uses the long template with the
// buttons that open the service's sign-up pages; editing uses the short one.
#include "CTovBaseThread.h"
#include "Dialog.h"
#include "ResourceIds.h"

#include <QString>
#include <atomic>
#include <memory>

class CTovAffiliateRakutenUser;
class CTovAffiliateSearchService;
class CTovAffiliateUser;

class CTovAffiliateRakutenUserDlg : public plat::Dialog {
    Q_OBJECT
public:
    enum {
        IDD_ADD = tovaff::IDD_ACCOUNT_NEW,
        IDD_EDIT = tovaff::IDD_ACCOUNT_EDIT,
        IDC_DEVELOPER_ID = tovaff::IDC_ACCOUNT_DEVELOPER_ID,
        IDC_AFFILIATE_ID = tovaff::IDC_ACCOUNT_AFFILIATE_ID,
        IDC_NAME = tovaff::IDC_ACCOUNT_NAME,
        IDC_AFFILIATE_PAGE = tovaff::IDC_ACCOUNT_AFFILIATE_PAGE,
        IDC_DEVELOPER_PAGE = tovaff::IDC_ACCOUNT_DEVELOPER_PAGE,
    };

    // The identifier check on its own thread, waited for inside the progress dialog so
    // that a service that never answers can be given up. It owns what it works on.
    class CTovAffCheckIdsThread : public CTovBaseThread {
    public:
        CTovAffCheckIdsThread(const QString& developerId, const QString& affiliateId);
        int Run() override;
        // CTovAffiliateSearchService::Check, CheckNoAnswer when cancelled; read once
        // the worker has finished.
        std::atomic<int> m_nCode{0};
        // The service's word for CheckServiceError; written before the worker finishes.
        QString m_strMessage;

    protected:
        ~CTovAffCheckIdsThread() override;

    private:
        std::unique_ptr<CTovAffiliateRakutenUser> m_pAccount;
        std::unique_ptr<CTovAffiliateSearchService> m_pService; // null without the service's server
    };

    // Works on the account's own fields, which change only when the dialog ends with
    // IDOK; account is the one being edited (not owned), so that its own name is not
    // taken for another's. An empty name means a new account (template 2006).
    CTovAffiliateRakutenUserDlg(QString& developerId, QString& affiliateId, QString& name,
                                CTovAffiliateUser* account, QWidget* parent = nullptr);

protected:
    // Shows the fields; an existing account's dialog is titled 9013.
    bool OnInitDialog() override;
    // 2053 and 2054 open the service's sign-up pages; the rest as any dialog.
    void OnCommand(int id, int notifyCode) override;
    // Trims the three texts (also in the edits), refuses an empty or taken name and an
    // empty developer ID, checks the identifiers with the service when either differs
    // from the account's and only then stores the texts and closes. Every refusal keeps
    // the dialog open.
    void OnOK() override;

    // True when the service accepts the identifiers, or when there is no server to ask.
    // False when the user cancels the check (nothing is said), or after telling the
    // user why: 9037, 9036, the service's own word for an error status, or 9027 for no
    // answer.
    bool checkIds(const QString& developerId, const QString& affiliateId);
    // After the user agrees to confirmation, opens the service's web page with that id
    // in the browser; nothing when the catalogue has no such page.
    void openServicePage(const QString& id, int confirmation);

private:
    // Shows a refusal and puts the focus on the edit concerned (none for 0).
    void refuse(const QString& message, int focusId);

    QString& m_strDeveloperId;
    QString& m_strAffiliateId;
    QString& m_strName;
    CTovAffiliateUser* m_pAccount; // not owned: the account list's, or the caller's new one
};
