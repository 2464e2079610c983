#pragma once
// How the pane's sheet hands the keyboard focus back to the pane around it.
class CTovAffiliatePropertySheetIF {
public:
    virtual ~CTovAffiliatePropertySheetIF() = default;
    // F6 in the sheet: the focus leaves the pane for the host; true when it did.
    virtual bool focusOutOfPane() = 0;
    // Shift+Tab on the tab control: the pane's last control takes the focus; true when
    // one did.
    virtual bool focusLastPaneControl() = 0;
    // Tab past the sheet's last control: the pane's first enabled command button takes
    // the focus; true when one did.
    virtual bool focusFirstPaneButton() = 0;
};
