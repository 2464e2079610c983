#pragma once
// The service provider choice shown before a new account is made: every server of the
// installed catalogue by its display name.
#include "Dialog.h"
#include "ResourceIds.h"

#include <QString>

class CTovAffiliateSelectServerDlg : public plat::Dialog {
    Q_OBJECT
public:
    enum { IDD = tovaff::IDD_PROVIDER, IDC_SERVERS = tovaff::IDC_PROVIDER_LIST };

    // serverName receives the chosen server's name when the dialog ends with IDOK; it
    // must outlive the dialog.
    explicit CTovAffiliateSelectServerDlg(QString& serverName, QWidget* parent = nullptr);

protected:
    // Lists the servers, sorted; with no catalogue says 9022 and ends as cancelled.
    bool OnInitDialog() override;
    // OK: copies the chosen server's name and closes; with no choice says 9008 and stays.
    void OnOK() override;

private:
    QString& m_strServerName;
};
