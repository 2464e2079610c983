// Any bytes as a page, and as markup inserted at the caret of a page.
#include "CFileEngineer.h"
#include "DOM.h"
#include "Document.h"
#include "DomUtil.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = CFileEngineer::UTF8ToUnicode(reinterpret_cast<const char*>(data), qsizetype(size));
    std::unique_ptr<Document> page(DOM::getDOM()->createHTMLDocument());
    page->createNodes(text, int(text.size()), nullptr, false);
    page->getChildSource();

    std::unique_ptr<Document> target(DOM::getDOM()->createHTMLDocument());
    const QString base = QStringLiteral("<html><head></head><body><p>one two</p></body></html>");
    target->createNodes(base, int(base.size()), nullptr, false);
    target->setCaret({target->getElementsByTagName(QStringLiteral("p")).item(0)->getFirstChild(), 3});
    DomUtil util(target.get());
    util.insertSubTree(text, int(text.size()));
    target->getChildSource();
    return 0;
}
