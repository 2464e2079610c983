#pragma once
// The adapter of a page open in the host: what an insertion needs to edit that page.
#include <functional>
#include <memory>

class CHisHTMLDocUtil;
class Document;
class DomUtil;

// An open edit block of a page; deleting it closes the block.
class CTovEditBlock {
public:
    virtual ~CTovEditBlock() = default;
};

class CTovAdapterIF {
public:
    virtual ~CTovAdapterIF() = default;

    // The page's DOM utility object (a DomUtil, hence also its DomUtBase), which holds
    // the page's document; null when the adapter has no page.
    virtual DomUtil* getDomUtil() = 0;
    // The page's edit helper (insertion point, view refresh); null when there is no page.
    virtual CHisHTMLDocUtil* getHTMLDocUtil() = 0;
    // The page document, or null: the document getDomUtil holds.
    Document* getDocument();

    // The yes/no query an insertion asks before it edits: whether the page wants its
    // next edits grouped in a block (beginEditBlock).
    virtual bool wantsEditBlock() = 0;
    // Opens the block an insertion asked for; the caller deletes it after its edits.
    // May return null when the page keeps nothing to group.
    virtual std::unique_ptr<CTovEditBlock> beginEditBlock(int start, int end) = 0;
};

// The adapter of one page document. The document is not owned and must outlive the
// adapter; the page's helpers are made with the adapter and die with it.
class CTovPageAdapter : public CTovAdapterIF {
public:
    // beforeUse runs each time the module reaches the page (a host whose page follows
    // edited text brings it up to date there); it keeps the same document.
    explicit CTovPageAdapter(Document* page, std::function<void()> beforeUse = {});
    ~CTovPageAdapter() override;

    DomUtil* getDomUtil() override;
    CHisHTMLDocUtil* getHTMLDocUtil() override;
    // The host's pages keep no undo history, so there is never anything to group.
    bool wantsEditBlock() override { return false; }
    std::unique_ptr<CTovEditBlock> beginEditBlock(int, int) override { return nullptr; }

private:
    std::unique_ptr<DomUtil> m_domUtil;
    std::unique_ptr<CHisHTMLDocUtil> m_docUtil;
    std::function<void()> m_beforeUse;
};
