/*
 * Runs the worker's progress dialog through flags shared with the worker: Cancel raises the
 * dialog's and the worker's cancel flags without closing anything, and a 200 ms timer ends the
 * dialog once the worker has raised the close flag.
 */
#include "CTovAffiliateLoading.h"

#include "CTovBaseThread.h"

#include <QWindow>

CTovAffiliateLoading::CTovAffiliateLoading(CTovBaseThread* thread, QWidget* parent, const QString& title,
                                           const QString& text)
    : plat::Dialog(IDD, nullptr), m_strText(text), m_strTitle(title), m_pThread(thread), m_pOver(parent)
{
}

bool CTovAffiliateLoading::OnInitDialog()
{
    plat::Dialog::OnInitDialog();
    if (!m_strTitle.isEmpty())
        setWindowTitle(m_strTitle);
    if (!m_strText.isEmpty())
        SetDlgItemText(IDC_TEXT, m_strText);
    if (QWidget* over = m_pOver ? m_pOver->window() : nullptr) {
        // Above the window without belonging to it: the worker alone owns the dialog.
        winId();
        if (windowHandle() && over->windowHandle())
            windowHandle()->setTransientParent(over->windowHandle());
        // Centres the dialog on that window: an over-window centre of (500,400) and a dialog
        // centre of (100,50) put the dialog's top-left at (400,350).
        move(over->geometry().center() - rect().center());
    }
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
