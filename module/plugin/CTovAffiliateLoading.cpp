#include "CTovAffiliateLoading.h"

#include "CTovBaseThread.h"

CTovAffiliateLoading::CTovAffiliateLoading(CTovBaseThread* thread, QWidget* parent, const QString& title,
                                           const QString& text)
    : plat::Dialog(IDD, parent), m_strText(text), m_strTitle(title), m_pThread(thread)
{
}

bool CTovAffiliateLoading::OnInitDialog()
{
    plat::Dialog::OnInitDialog();
    if (!m_strTitle.isEmpty())
        setWindowTitle(m_strTitle);
    if (!m_strText.isEmpty())
        SetDlgItemText(IDC_TEXT, m_strText);
    SetTimer(TIMER_ID, TIMER_MS);
    return true;
}

void CTovAffiliateLoading::OnCancel()
{
    m_bCancelled.store(1);
    if (m_pThread)
        m_pThread->m_bCancel.store(1);
}

void CTovAffiliateLoading::OnTimer(int timerId)
{
    if (timerId == TIMER_ID && m_bClose.load())
        EndDialog(0);
}
