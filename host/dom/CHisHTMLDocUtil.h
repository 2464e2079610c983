#pragma once
// The page's edit helper: where an insertion goes, and telling the views to refresh.
#include "Document.h"

class CHisHTMLDocUtil {
public:
    explicit CHisHTMLDocUtil(Document* page) : m_document(page) {}

    // Prepares an insertion; returns the element that receives it (the body, made
    // when the page has none).
    Element* preInsertForFLM(bool flag);
    // Tells every view of the page that it changed.
    void updateAllViews(void* view, long hint, void* object);

private:
    Document* m_document;
};
