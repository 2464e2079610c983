#pragma once
// The product format wizard: which items of a product the fragment holds (items page,
// template 9033, with a preview of the product's picture), then whether it goes into
// the page or shows as a popup and how it links (format page, template 9038). The pages
// work on copies of the insertion's settings and apply them when left: the items page
// at Next, the format page at Finish (CTovAffiliateProductFormatSheet::applyLastPage).
#include "CTovWzdPage.h"
#include "CTovWzdSheet.h"

#include <QImage>
#include <memory>

class CTovAffiliateProductInsertion;

class CTovAffiliateProductCustomFormatPage : public CTovWzdPage {
    Q_OBJECT
public:
    // insertion: not owned; it outlives the wizard.
    explicit CTovAffiliateProductCustomFormatPage(CTovAffiliateProductInsertion* insertion);

    // Copies the page's four flags into the insertion and puts the chosen picture into
    // the web cache. False (after message 9075) when no item is chosen.
    bool apply();
    // The preview picture; null when none is loaded.
    const QImage& previewImage() const { return m_image; }
    // Where a picture of size is drawn in frame: scaled down (never up) to fit, centred.
    static QRect previewPlace(const QSize& picture, const QRect& frame);

    bool OnSetActive() override;
    int OnWizardNext() override;
    bool OnWizardFinish() override;

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void loadPreview();
    void applyIncludeImageRule();

    CTovAffiliateProductInsertion* m_pInsertion; // not owned
    int m_bIncludeImage;
    int m_bUseLargeImage;
    int m_bIncludeName;
    int m_bIncludeDescription;
    QImage m_image;
};

class CTovAffiliateProductTypeAndLinkPage : public CTovWzdPage {
    Q_OBJECT
public:
    // insertion: not owned; it outlives the wizard.
    explicit CTovAffiliateProductTypeAndLinkPage(CTovAffiliateProductInsertion* insertion);

    // Sets the insertion's format and link method from the choice; nothing when neither
    // format is chosen.
    void apply();

    bool OnSetActive() override;

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;

private:
    void selectInPage();
    void selectPopup();
    void setPlainLink(bool plain);

    CTovAffiliateProductInsertion* m_pInsertion; // not owned
    int m_nFormatChoice = 0;                     // 1 in the page, 2 popup, else none
    int m_bPlainLink;
};

class CTovAffiliateProductFormatSheet : public CTovWzdSheet {
    Q_OBJECT
public:
    CTovAffiliateProductFormatSheet(const QString& caption, QWidget* parent, int startPage);
    ~CTovAffiliateProductFormatSheet() override;

    // Makes the two pages for insertion (not owned) and adds them, items page first.
    void setInsertion(CTovAffiliateProductInsertion* insertion);
    // After Finish: applies the last page of the wizard (the format page).
    void applyLastPage();

private:
    std::unique_ptr<CTovAffiliateProductCustomFormatPage> m_pItemsPage;
    std::unique_ptr<CTovAffiliateProductTypeAndLinkPage> m_pTypeAndLinkPage;
    CTovAffiliateProductInsertion* m_pInsertion = nullptr; // not owned
};
