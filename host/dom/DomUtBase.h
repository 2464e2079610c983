#pragma once
// Page helpers of the host's document utilities, bound to one page document.
#include "Document.h"

class DomUtBase {
public:
    // Host tag ids the module asks for.
    enum TagId { TagImg = 49, TagScript = 74, TagSpan = 77 };

    explicit DomUtBase(Document* page) : m_document(page) {}
    virtual ~DomUtBase() = default;

    // Takes an element out of the page and destroys it; false when it is not in it.
    virtual bool removeElement(Element* element);

    Document* getDocument() const { return m_document; }
    Element* getHeadElement(bool create) { return m_document ? m_document->getHeadElement(create) : nullptr; }
    // A new element of the page for a host tag id; null for an id it does not know.
    Element* createElementbyId(int id);
    // Whether the page has a selection; the start of it is given back when asked.
    bool isSelection(Node** node = nullptr, int* offset = nullptr) const;
    // Appends to list every element with the tag of id in node's subtree, node itself
    // included, in document order; returns how many were added. The flag is the
    // callers' and does not change the search.
    int getElementByTagId(NodeList& list, int id, bool flag, Node* node) const;

    static QString tagNameOf(int id);

protected:
    Document* m_document;
};
