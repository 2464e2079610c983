// Any bytes as a page file, and as markup inserted at the caret of a page. A page read
// and written unchanged must give back exactly the text it was read from.
#include "CFileEngineer.h"
#include "DOM.h"
#include "Document.h"
#include "DomUtil.h"
#include "HtmlPageFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray encoding = HtmlPageFile::detectEncoding(bytes);
    const QString page = HtmlPageFile::decode(bytes, encoding);
    std::unique_ptr<Document> doc(DOM::getDOM()->createHTMLDocument());
    doc->createNodes(page, int(page.size()), nullptr, false);
    const QString written = doc->getChildSource();
    if (written != page) {
        std::fprintf(stderr, "page not written back as read:\n%s\n---\n%s\n", qPrintable(page), qPrintable(written));
        std::abort();
    }

    const QString text = CFileEngineer::UTF8ToUnicode(bytes.constData(), bytes.size());
    std::unique_ptr<Document> target(DOM::getDOM()->createHTMLDocument());
    const QString base = QStringLiteral("<html><head></head><body><p>one two</p></body></html>");
    target->createNodes(base, int(base.size()), nullptr, false);
    target->setCaret({target->getElementsByTagName(QStringLiteral("p")).item(0)->getFirstChild(), 3});
    DomUtil util(target.get());
    util.insertSubTree(text, int(text.size()));
    target->getChildSource();
    return 0;
}
