#pragma once
// A view of the host editor onto a page. The module only asks what kind of view it is:
// the source and preview views take no insertion.

class CHisView {
public:
    enum ViewKind {
        DesignView = 1,  // the page as it will look; insertions go here
        SourceView = 3,  // the page's markup as text
        PreviewView = 7, // the page in a browser, read-only
    };

    CHisView() = default;
    CHisView(const CHisView&) = delete;
    CHisView& operator=(const CHisView&) = delete;
    // Tells the active-view watcher that this view is gone, so no one keeps reaching it.
    virtual ~CHisView();

    // The kind of this view (ViewKind; a host may have others).
    virtual int getViewKind() const = 0;
    // Whether an insertion may go into a view of this kind (null means no view: no).
    static bool acceptsInsertion(const CHisView* view);
};
