#pragma once
// The parts tab's list of part templates, from which a template is dragged onto the
// page: the drag carries a new part insertion set up for the selected account, which
// asks for its conditions when it is dropped.
#include "ListCtrl.h"

class CTovAffiliateInsertionIF;

class CTovAffiliatePartListCtrl : public plat::ListCtrl {
    Q_OBJECT
public:
    explicit CTovAffiliatePartListCtrl(QWidget* parent = nullptr, unsigned style = plat::ctl::Icon);
    // Lets go of the last drag's insertion.
    ~CTovAffiliatePartListCtrl() override;

    // The insertion of the last drag (this control holds one reference), or null.
    CTovAffiliateInsertionIF* dragInsertion() const { return m_pDragInsertion; }

protected:
    void OnBeginDrag(int item) override;

private:
    CTovAffiliateInsertionIF* m_pDragInsertion = nullptr;
};
