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
#include <iconv.h>
#include <memory>

namespace {

// Each page is decoded by a converter of its own, and the C library unloads a
// conversion's module when its last converter closes: loading it again for every input
// was most of the target's time. Converters held open for the whole run keep the
// modules of the encodings pages come in loaded; the decoding itself is unchanged.
void keepConversionsLoaded()
{
    [[maybe_unused]] static iconv_t held[8]; // until the process ends, where the leak checker sees them
    static const bool loaded = [] {
        int i = 0;
        for (const char* from : {"UTF-8", "CP932", "EUC-JP-MS", "ISO-2022-JP"})
            for (const char* to : {"UTF-16LE", "UTF-16BE"})
                held[i++] = iconv_open(to, from);
        return true;
    }();
    (void)loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    keepConversionsLoaded();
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
    // A text's value made from the page's text is the one seen in it, and setting it to
    // what it holds changes nothing written.
    for (Node* n = doc.get(); n;) {
        if (n->getNodeType() == Node::TEXT_NODE) {
            QString made;
            const QString seen = n->valueView(made).toString();
            if (seen != n->getNodeValue() || seen.isEmpty() != n->valueIsEmpty()) {
                std::fprintf(stderr, "a text's value read two ways differs: %s\n", qPrintable(seen));
                std::abort();
            }
            n->setNodeValue(seen);
        }
        if (n->getFirstChild()) {
            n = n->getFirstChild();
            continue;
        }
        while (n && !n->getNextSibling())
            n = n->getParentNode();
        n = n ? n->getNextSibling() : nullptr;
    }
    if (doc->getChildSource() != page) {
        std::fprintf(stderr, "texts set to their own values not written back as read:\n%s\n", qPrintable(page));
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
