#pragma once
// The wizard frame: a modal window showing one page at a time under a header (the
// page's title and subtitle), with Back, Next, Finish and Cancel below. The active page
// says which of Back, Next and Finish are enabled (SetWizardButtons). DoModal returns
// ID_WIZFINISH after Finish and IDCANCEL after Cancel.
//
// Pages are child-page dialogs (DialogStyle::Child templates); a page's window is made
// the first time the page is shown. Pages are not owned by the sheet: their owner keeps
// them alive while the sheet runs (and deletes them, which also takes them off the
// sheet's window).
//
// Going on: Next asks the page's OnWizardNext (-1 stays, 0 the next page, another value
// the page with that template), then its OnKillActive (validation); the new page gets
// OnSetActive. Back is the same with OnWizardBack. Finish asks OnWizardFinish and ends
// the wizard when it agrees. Cancel ends it with nothing asked.
#include "Dialog.h"

#include <QList>
#include <QPointer>

namespace plat {

class WizardSheet;

class WizardPage : public Dialog {
    Q_OBJECT
public:
    WizardPage(int templateId, QString caption, QString headerTitle, QString headerSubtitle);

    const QString& caption() const { return m_caption; }
    const QString& headerTitle() const { return m_headerTitle; }
    const QString& headerSubtitle() const { return m_headerSubtitle; }
    // The sheet the page was added to, or null.
    WizardSheet* sheet() const { return m_sheet; }

    // Called when the page becomes the active one; false refuses (the wizard stays).
    virtual bool OnSetActive();
    // Called before the page is left; the base takes the page's data out with
    // validation, and false keeps the page.
    virtual bool OnKillActive();
    // Next and Back: -1 stays, 0 goes to the neighbouring page, a template ID to that page.
    virtual int OnWizardNext();
    virtual int OnWizardBack();
    // Finish: true ends the wizard. The base validates the page as OnKillActive does.
    virtual bool OnWizardFinish();

private:
    friend class WizardSheet;

    QString m_caption;
    QString m_headerTitle;
    QString m_headerSubtitle;
    WizardSheet* m_sheet = nullptr;
};

class WizardSheet : public Dialog {
    Q_OBJECT
public:
    // Which wizard buttons are enabled.
    enum WizardButton { Back = 0x1, Next = 0x2, Finish = 0x4 };

    // The first page shown is startPage (an index into the pages added).
    WizardSheet(QString caption, QWidget* parent = nullptr, int startPage = 0);
    ~WizardSheet() override;

    // Adds a page at the end (not owned).
    void AddPage(WizardPage* page);
    // Takes a page off the sheet; its window, if made, is deleted with it by its owner.
    void RemovePage(WizardPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    WizardPage* GetPage(int index) const { return m_pages.value(index); }
    // The page shown, or null before the wizard runs.
    WizardPage* GetActivePage() const { return m_pages.value(m_active); }
    int GetActiveIndex() const { return m_active; }
    // The wizard is known by its first page's template (the frame's before any page).
    int seamTemplateId() const override;
    // The template of the page shown, 0 before the wizard runs.
    int activePageTemplateId() const;
    // Help is the page's: the page shown, or the frame's before any page is.
    int helpTemplateId() const override;
    // Shows another page (its window made on first showing); false when it refuses.
    bool SetActivePage(int index);

    // Back | Next | Finish.
    void SetWizardButtons(int buttons);
    int wizardButtons() const { return m_buttons; }

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;
    // Enter on a page is Next (or Finish when only Finish is enabled).
    void OnOK() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutFrame();
    void detachPages();
    void step(int direction, int target);

    QString m_caption;
    int m_startPage;
    QList<QPointer<WizardPage>> m_pages; // owned elsewhere; a page may be deleted first
    int m_active = -1;
    int m_buttons = Back | Next;
    QWidget* m_pageArea = nullptr; // child of the sheet
    int m_headerHeight = 0;
};

} // namespace plat
