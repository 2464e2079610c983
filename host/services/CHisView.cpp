/*
 * Each destroyed view reports itself to the watcher; every view kind except source and preview
 * accepts insertion.
 */
#include "CHisView.h"

#include "CAVWatcher.h"

CHisView::~CHisView()
{
    CAVWatcher::getInstance()->viewClosed(this);
}

bool CHisView::acceptsInsertion(const CHisView* view)
{
    if (!view)
        return false;
    const int kind = view->getViewKind();
    return kind != SourceView && kind != PreviewView;
}
