/*
 * Lets the user pick one affiliate server. OnInitDialog fills the combo box from the server list
 * and stores each server's pointer as its row's item data. OnOK reads that pointer back from the
 * chosen row and copies the server's name into the caller's string before ending with IDOK.
 */
#include "CTovAffiliateSelectServerDlg.h"

#include "AffiliateServer.h"
#include "ComboBox.h"
#include "CommandIds.h"
#include "MessageBox.h"
#include "ResourceChain.h"

CTovAffiliateSelectServerDlg::CTovAffiliateSelectServerDlg(QString& serverName, QWidget* parent)
    : plat::Dialog(IDD, parent), m_strServerName(serverName)
{
}

bool CTovAffiliateSelectServerDlg::OnInitDialog()
{
    plat::Dialog::OnInitDialog();
    const AffiliateServerList* servers = getServerList();
    auto* combo = dlgItem<plat::ComboBox>(IDC_SERVERS);
    // With no server list, an empty list or no combo box, the user is told and the dialog ends
    // itself as cancelled.
    if (!servers || servers->isEmpty() || !combo) {
        plat::messageBox(this, plat::loadString(tovaff::IDS_NO_SERVERS), {}, plat::MB_OK | plat::MB_ICONINFORMATION);
        EndDialog(plat::IDCANCEL);
        return true;
    }
    for (AffiliateServer* server : *servers)
        combo->addString(server->serverDisplayName, QVariant::fromValue(static_cast<void*>(server)));
    combo->setCurrentIndex(0);
    return true;
}

void CTovAffiliateSelectServerDlg::OnOK()
{
    const auto* combo = dlgItem<plat::ComboBox>(IDC_SERVERS);
    const int selected = combo ? combo->currentIndex() : -1;
    if (selected < 0) {
        plat::messageBox(this, plat::loadString(tovaff::IDS_CHOOSE_SERVER), {}, plat::MB_OK | plat::MB_ICONINFORMATION);
        return;
    }
    const auto* server = static_cast<const AffiliateServer*>(combo->itemData(selected).value<void*>());
    m_strServerName = server->serverName;
    EndDialog(plat::IDOK);
}
