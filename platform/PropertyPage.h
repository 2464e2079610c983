#pragma once
// A page of a PropertySheet, built from a child dialog template. Its window (the
// template's controls) is made the first time the sheet shows it, not before. The tab
// shows the template's caption unless the page names a string of its own.
#include "Dialog.h"

namespace plat {

class PropertySheet;

class PropertyPage : public Dialog {
    Q_OBJECT
public:
    // captionId 0 takes the tab text from the template's caption.
    explicit PropertyPage(int templateId, int captionId = 0);
    ~PropertyPage() override;

    // The tab text.
    QString caption() const;
    // The sheet the page was added to, or null.
    PropertySheet* sheet() const { return m_sheet; }

    // Called by the sheet just before the page becomes the active one (its window
    // exists by then); returning false keeps the previous page.
    virtual bool OnSetActive();
    // Called by the sheet before another page takes over; returning false keeps this one.
    virtual bool OnKillActive();

private:
    friend class PropertySheet;
    int m_captionId;
    PropertySheet* m_sheet = nullptr;
};

} // namespace plat
