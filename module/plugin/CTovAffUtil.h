#pragma once
// The module's plug-in object: it only makes panes and runs the settings.
#include "CTovAffiliateIF.h"

class CTovAffUtil : public CTovAffiliateIF {
public:
    CTovAffUtil();
    ~CTovAffUtil() override;

    // Every call makes a new CTovAffiliateDlgBar, which becomes the context's pane.
    CTovSizableControlBar* getBar() const override;
    void setup() override;
};
