#pragma once
// The small modal progress dialog of a worker: one line of text and Cancel. Cancel only
// raises the flags; the dialog closes at its first timer tick after the worker asked it
// to, so the user never leaves a worker running behind a closed dialog.
#include "Dialog.h"
#include "ResourceIds.h"

#include <QPointer>
#include <atomic>

class CTovBaseThread;

class CTovAffiliateLoading : public plat::Dialog {
    Q_OBJECT
public:
    enum { IDD = tovaff::IDD_LOADING, IDC_TEXT = tovaff::IDC_LOADING_TEXT, TIMER_ID = 0, TIMER_MS = 200 };

    // parent is the window the dialog will stand over, not its owner: the worker is.
    CTovAffiliateLoading(CTovBaseThread* thread, QWidget* parent, const QString& title, const QString& text);

    std::atomic<int> m_bCancelled{0};
    QString m_strText;
    QString m_strTitle;
    std::atomic<int> m_bClose{0};
    CTovBaseThread* m_pThread;
    // The window the dialog stands over (centred on it, kept above it). Not its owner,
    // and it may close first.
    QPointer<QWidget> m_pOver;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnTimer(int timerId) override;
};
