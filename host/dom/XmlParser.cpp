#include "DomParsers.h"

#include "Document.h"

#include <QStringDecoder>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <cstdint>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// XML is read with libxml2's SAX interface straight into the host's nodes: it reads the
// service's answers several times faster than a stream reader, which matters because
// every search waits for it. No tree of libxml2's own is built.

namespace {

QString fromUtf8(const char* bytes, qsizetype length)
{
    return DomParsers::textFromUtf8(bytes, length);
}

// Null (a processing instruction without data, say) gives the null text.
QString fromUtf8(const xmlChar* bytes)
{
    if (!bytes)
        return {};
    const auto* chars = reinterpret_cast<const char*>(bytes);
    return fromUtf8(chars, qsizetype(std::strlen(chars)));
}

// Element and attribute names repeat through a document: each distinct name is made
// once, kept by the document, and shared by every node that carries it. The parser hands
// every name out of its own dictionary, one address per distinct name for the whole
// parse, so the addresses are the key and no name is hashed or compared here.
class NameTable {
public:
    explicit NameTable(Document* document) : m_document(document), m_slots(64) {}

    const QString* get(const xmlChar* prefix, const xmlChar* local)
    {
        if (2 * (m_used + 1) > m_slots.size())
            grow();
        Slot& slot = find(prefix, local);
        if (!slot.local) {
            slot = {prefix, local,
                    m_document->keepName(prefix ? fromUtf8(prefix) + QLatin1Char(':') + fromUtf8(local)
                                                : fromUtf8(local))};
            ++m_used;
        }
        return slot.name;
    }

private:
    struct Slot {
        const xmlChar* prefix = nullptr;
        const xmlChar* local = nullptr; // null: the slot is free
        const QString* name = nullptr;
    };

    // Open addressing over a power-of-two table kept at most half full.
    Slot& find(const xmlChar* prefix, const xmlChar* local)
    {
        const size_t mask = m_slots.size() - 1;
        const auto key = (reinterpret_cast<uintptr_t>(local) ^ (reinterpret_cast<uintptr_t>(prefix) << 1))
            * uintptr_t(0x9E3779B97F4A7C15ull);
        for (size_t i = size_t(key >> 32) & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (!slot.local || (slot.local == local && slot.prefix == prefix))
                return slot;
        }
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (Slot& slot : old)
            if (slot.local)
                find(slot.prefix, slot.local) = std::move(slot);
    }

    Document* m_document;
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

struct Reader {
    Reader(Document* d, Node* parent) : document(d), root(parent), current(parent), names(d) {}

    Document* document;
    Node* const root; // where the nodes read go
    // The innermost open element (root when none is open). Every element enclosing it
    // holds an element, the open one, so only the innermost one needs the flag.
    Node* current;
    bool currentHasElement = true; // whitespace text in it is layout
    NameTable names;
    std::string text;         // character data not yet made into a node (UTF-8)
    // Or, while text is empty, such data read in one piece and still in the input. Every
    // tag flushes the text before it, so both are empty when character data begins.
    std::string_view textRun;
    bool skipWrapper = false; // a fragment's neutral wrapper element
    bool refused = false;     // stopped at a DTD
    int added = 0;

    void append(Node* node)
    {
        current->appendNew(node);
        if (current == root)
            ++added;
    }

    // XML's whitespace: space, tab, line feed, carriage return. Layout is mostly runs of
    // spaces, taken eight at a time.
    static bool blank(const char* chars, size_t length)
    {
        const char* const end = chars + length;
        while (chars < end) {
            std::uint64_t word;
            if (end - chars >= 8 && (std::memcpy(&word, chars, 8), word == 0x2020202020202020ull)) {
                chars += 8;
                continue;
            }
            const char c = *chars++;
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return false;
        }
        return true;
    }

    static bool blank(const QString& text)
    {
        for (const QChar c : text)
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                return false;
        return true;
    }

    // Makes the pending character data a text node. Whitespace alone is layout when it
    // stands next to an element: before a start tag, or anywhere in an element that
    // already holds elements.
    void flushText(bool beforeStartTag)
    {
        const std::string_view pending = text.empty() ? textRun : std::string_view(text);
        if (pending.empty())
            return;
        if (!((beforeStartTag || currentHasElement) && blank(pending.data(), pending.size()))) {
            Node* last = current->getLastChild();
            if (last && last->getNodeType() == Node::TEXT_NODE)
                last->setNodeValue(last->getNodeValue() + fromUtf8(pending.data(), qsizetype(pending.size())));
            else
                append(document->createTextInPool(QByteArrayView(pending.data(), qsizetype(pending.size()))));
        }
        text.clear(); // keeps the buffer for the next run of character data
        textRun = {};
    }

    // Whitespace kept before the first child element (next to a comment, say) is
    // layout too once the element turns out to hold elements.
    static void dropLeadingLayoutWhitespace(Node* parent)
    {
        for (Node* c = parent->getFirstChild(); c && c->getNodeType() != Node::ELEMENT_NODE;) {
            Node* next = c->getNextSibling();
            if (c->getNodeType() == Node::TEXT_NODE && blank(c->getNodeValue()))
                delete parent->removeChild(c);
            c = next;
        }
    }

    static Reader& of(void* ctx) { return *static_cast<Reader*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }

    // What both readers do with what they read.

    // Opens an element and returns it for its attributes; null for a fragment's wrapper.
    Element* openElement(const QString* name)
    {
        flushText(true);
        if (skipWrapper) {
            skipWrapper = false;
            currentHasElement = false;
            return nullptr;
        }
        Element* e = document->createInPool<Element>(document, name);
        append(e);
        current = e;
        currentHasElement = false;
        return e;
    }

    void closeElement()
    {
        flushText(false);
        if (current != root)
            close();
    }

    void addComment(const QString& value)
    {
        flushText(false);
        append(document->createComment(value));
    }

    // libxml2's events.

    static void startElement(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar*,
                             int namespaceCount, const xmlChar** namespaces, int attributeCount, int,
                             const xmlChar** attributes)
    {
        Reader& r = of(ctx);
        Element* e = r.openElement(r.names.get(prefix, local));
        if (!e)
            return;
        // Namespace declarations are attributes like any other: names are kept as
        // written and no namespace is resolved.
        for (int i = 0; i < namespaceCount; ++i) {
            const xmlChar* nsPrefix = namespaces[2 * i];
            const xmlChar* uri = namespaces[2 * i + 1];
            e->setAttribute(nsPrefix ? *r.names.get(reinterpret_cast<const xmlChar*>("xmlns"), nsPrefix)
                                     : QStringLiteral("xmlns"),
                            fromUtf8(uri));
        }
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar* const* a = attributes + 5 * i;
            const auto* value = reinterpret_cast<const char*>(a[3]);
            e->setAttribute(*r.names.get(a[1], a[0]), fromUtf8(value, a[4] - a[3]));
        }
    }

    static void endElement(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        of(ctx).closeElement();
    }

    // Ends the innermost open element.
    void close()
    {
        if (currentHasElement)
            dropLeadingLayoutWhitespace(current);
        current = current->getParentNode();
        currentHasElement = true;
    }

    static void characters(void* ctx, const xmlChar* chars, int length)
    {
        of(ctx).text.append(reinterpret_cast<const char*>(chars), size_t(length));
    }

    static void comment(void* ctx, const xmlChar* value)
    {
        of(ctx).addComment(fromUtf8(value));
    }

    static void processingInstruction(void* ctx, const xmlChar* target, const xmlChar* data)
    {
        Reader& r = of(ctx);
        r.flushText(false);
        r.append(r.document->createProcessingInstruction(
            fromUtf8(target),
            fromUtf8(data)));
    }

    // Documents with a DTD are not read: its entities could expand without bound or
    // name outside files.
    static void internalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        of(ctx).refused = true;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
    }

    static void quiet(void*, xmlError*) {}
};

// The module's own reader for plain XML: the service's answers and the files the module
// writes are well-formed UTF-8 with ASCII names, no DTD, no CDATA section, no carriage
// return and no processing instruction past the declaration. Such text is read here
// several times faster than libxml2 reads it, into the same nodes through the same
// Reader. At anything else, damaged or merely unusual, the reader gives up and libxml2
// reads the text from the start, so that every fault is met in one way only.
class PlainReader {
public:
    PlainReader(Reader& reader, QByteArrayView utf8)
        : r(reader), p(utf8.data()), end(utf8.data() + utf8.size())
    {
    }

    // Whether the whole text was read.
    bool read()
    {
        if (end - p >= 6 && std::memcmp(p, "<?xml", 5) == 0 && space(p[5]) && !readDeclaration())
            return false;
        if (!readMisc() || p == end || *p != '<' || !readStartTag())
            return false;
        while (!open.empty()) {
            if (!readText())
                return false;
            // At a '<' with at least one byte after it.
            const bool ok = p[1] == '/' ? readEndTag() : p[1] == '!' ? readComment() : readStartTag();
            if (!ok)
                return false;
        }
        return readMisc() && p == end;
    }

private:
    // Limits below libxml2's own, which then reports what is wrong.
    static constexpr size_t kMaxDepth = 200;
    static constexpr qsizetype kMaxName = 1000;
    static constexpr size_t kMaxValue = 1000000;
    static constexpr size_t kMaxAttributes = 64; // each is compared with the others

    enum : unsigned char {
        StopText = 1,  // ends a run of character data
        StopValue = 2, // ends a run of an attribute value
        StopComment = 4,
        NameStart = 8,
        NameChar = 16,
    };

    // Controls other than tab and line feed stop every run: the carriage return because
    // line ends would need normalising, the rest because XML does not allow them. So do
    // the lead bytes of the few three-byte sequences that are not characters in XML.
    static constexpr std::array<unsigned char, 256> kClass = [] {
        std::array<unsigned char, 256> c{};
        for (int b = 0; b < 0x20; ++b)
            c[b] = StopText | StopValue | StopComment;
        c['\t'] = StopValue;
        c['\n'] = StopValue;
        c[0xED] = c[0xEF] = StopText | StopValue | StopComment;
        c['<'] |= StopText | StopValue;
        c['&'] |= StopText | StopValue;
        c[']'] |= StopText;
        c['"'] |= StopValue;
        c['\''] |= StopValue;
        c['-'] |= StopComment | NameChar;
        c['.'] |= NameChar;
        c['_'] |= NameStart | NameChar;
        for (int b = '0'; b <= '9'; ++b)
            c[b] |= NameChar;
        for (int b = 'a'; b <= 'z'; ++b)
            c[b] |= NameStart | NameChar, c[b - 'a' + 'A'] |= NameStart | NameChar;
        return c;
    }();

    static unsigned char cls(char c) { return kClass[static_cast<unsigned char>(c)]; }
    static bool space(char c) { return c == ' ' || c == '\t' || c == '\n'; }

    // Scans from p while the byte's class has none of the stop bits. The scanning
    // loops work on a local pointer: p is a member that any char store could change.
    const char* scan(const char* from, unsigned char stop) const
    {
#ifdef __SSE2__
        if (stop == StopText)
            from = skipText(from);
#endif
        while (from < end && !(cls(*from) & stop))
            ++from;
        return from;
    }

#ifdef __SSE2__
    // Character data, sixteen bytes at a time, up to the first byte that may stop it: a
    // control, a lead byte 0xED or 0xEF, '<', '&' or ']'. Tab and line feed do not stop
    // text; they are passed here one at a time.
    const char* skipText(const char* from) const
    {
        const __m128i controlMax = _mm_set1_epi8(0x1F);
        const __m128i leadBit = _mm_set1_epi8(0x02);
        const __m128i lead = _mm_set1_epi8(char(0xEF));
        const __m128i lt = _mm_set1_epi8('<');
        const __m128i amp = _mm_set1_epi8('&');
        const __m128i bracket = _mm_set1_epi8(']');
        while (end - from >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(v, controlMax), controlMax);
            const __m128i leads = _mm_cmpeq_epi8(_mm_or_si128(v, leadBit), lead);
            const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)),
                                               _mm_cmpeq_epi8(v, bracket));
            const int found = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(control, leads), marks));
            if (!found) {
                from += 16;
                continue;
            }
            const char* at = from + __builtin_ctz(unsigned(found));
            if (cls(*at) & StopText)
                return at;
            from = at + 1; // a tab or a line feed
        }
        return from;
    }
#endif

    bool skipSpace()
    {
        const char* q = p;
        while (q < end && space(*q))
            ++q;
        const bool skipped = q != p;
        p = q;
        return skipped;
    }

    bool startsWith(const char* literal) const
    {
        const size_t n = std::strlen(literal);
        return size_t(end - p) >= n && std::memcmp(p, literal, n) == 0;
    }

    // After a name: S? '=' S? and the opening quote of its value, where p stops.
    bool atValue()
    {
        skipSpace();
        if (!take('='))
            return false;
        skipSpace();
        return p < end && (*p == '"' || *p == '\'');
    }

    bool take(char c)
    {
        if (p == end || *p != c)
            return false;
        ++p;
        return true;
    }

    // At a lead byte that stopped a run for being 0xED or 0xEF: passes the character
    // unless it is a surrogate or U+FFFE/U+FFFF.
    bool passThreeByteCharacter()
    {
        if (end - p < 3)
            return false;
        const auto b1 = static_cast<unsigned char>(p[1]);
        const auto b2 = static_cast<unsigned char>(p[2]);
        if (static_cast<unsigned char>(*p) == 0xED ? b1 >= 0xA0 : (b1 == 0xBF && b2 >= 0xBE))
            return false;
        p += 3;
        return true;
    }

    // A name as the namespace reader takes it: ASCII letters, digits, '.', '-', '_', and
    // at most one ':' with a name on each side.
    std::string_view readName()
    {
        const char* const from = p;
        bool colon = false;
        if (p == end || !(cls(*p) & NameStart))
            return {};
        const char* q = p + 1;
        for (; q < end; ++q) {
            if (cls(*q) & NameChar)
                continue;
            if (*q != ':' || colon || q + 1 == end || !(cls(q[1]) & NameStart))
                break;
            colon = true;
        }
        p = q;
        if ((q < end && (*q == ':' || static_cast<unsigned char>(*q) >= 0x80)) || q - from > kMaxName)
            return {};
        return {from, size_t(q - from)};
    }

    // At '&': a predefined entity or a character reference, appended as UTF-8.
    bool readReference(std::string& into)
    {
        static const struct {
            const char* text;
            char c;
        } predefined[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
        for (const auto& e : predefined) {
            if (startsWith(e.text)) {
                into += e.c;
                p += std::strlen(e.text);
                return true;
            }
        }
        if (!startsWith("&#"))
            return false;
        p += 2;
        const bool hex = take('x');
        char32_t value = 0;
        int digits = 0;
        for (; p < end && *p != ';'; ++p, ++digits) {
            const char c = *p;
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return false;
            if (digits == 7)
                return false;
            value = value * (hex ? 16 : 10) + char32_t(d);
        }
        if (digits == 0 || !take(';'))
            return false;
        if (!DomParsers::isXmlChar(value))
            return false;
        const QByteArray utf8 = QStringView(QChar::fromUcs4(value)).toUtf8();
        into.append(utf8.constData(), size_t(utf8.size()));
        return true;
    }

    // Character data up to the next '<', into the reader's pending text.
    bool readText()
    {
        const char* run = p;
        for (;;) {
            p = scan(p, StopText);
            if (end - p < 2) // content cannot end the text
                return false;
            switch (*p) {
            case '<':
                if (r.text.empty())
                    r.textRun = std::string_view(run, size_t(p - run)); // the usual text: one piece
                else
                    r.text.append(run, size_t(p - run));
                return true;
            case ']':
                if (p[1] == ']' && end - p >= 3 && p[2] == '>')
                    return false;
                ++p;
                break;
            case '&':
                r.text.append(run, size_t(p - run));
                if (!readReference(r.text))
                    return false;
                run = p;
                break;
            default:
                if (!(static_cast<unsigned char>(*p) >= 0xED && passThreeByteCharacter()))
                    return false;
            }
        }
    }

    // At the opening quote of an attribute value: the value, normalised as XML says.
    bool readValue(std::string& value)
    {
        const char quote = *p++;
        value.clear();
        for (;;) {
            const char* run = p;
            p = scan(p, StopValue);
            value.append(run, size_t(p - run));
            if (p == end || value.size() > kMaxValue)
                return false;
            const char c = *p;
            if (c == quote) {
                ++p;
                return true;
            }
            if (c == '"' || c == '\'') {
                value += *p++;
            } else if (c == '\t' || c == '\n') {
                value += ' ';
                ++p;
            } else if (c == '&') {
                if (!readReference(value))
                    return false;
            } else {
                const char* from = p;
                if (!(static_cast<unsigned char>(c) >= 0xED && passThreeByteCharacter()))
                    return false;
                value.append(from, 3);
            }
        }
    }

    struct Attribute {
        std::string_view name;
        std::string value;
    };

    static std::string_view prefixOf(std::string_view name)
    {
        const size_t colon = name.find(':');
        return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
    }

    static std::string_view localOf(std::string_view name)
    {
        const size_t colon = name.find(':');
        return colon == std::string_view::npos ? name : name.substr(colon + 1);
    }

    // Whether a namespace declaration is one libxml2 passes on as it stands: not for
    // the reserved prefixes or names, not empty for a prefix, and not for a prefix (or
    // the default) already declared here or further out, which it may leave out.
    bool plainDeclaration(std::string_view name, const std::string& value)
    {
        const std::string_view prefix = name.size() > 5 ? name.substr(6) : std::string_view("");
        if (prefix == "xml" || prefix == "xmlns" || (!prefix.empty() && value.empty())
            || value == "http://www.w3.org/XML/1998/namespace" || value == "http://www.w3.org/2000/xmlns/")
            return false;
        for (const auto& bound : declared)
            if (bound.first == prefix)
                return false;
        declared.emplace_back(prefix, open.size());
        return true;
    }

    bool readStartTag()
    {
        ++p; // '<'
        const std::string_view name = readName();
        if (name.empty() || prefixOf(name) == "xmlns" || open.size() >= kMaxDepth)
            return false;
        size_t count = 0;
        bool empty = false;
        for (;;) {
            const bool spaced = skipSpace();
            if (p == end)
                return false;
            if (*p == '>') {
                ++p;
                break;
            }
            if (*p == '/') {
                if (!(end - p >= 2 && p[1] == '>'))
                    return false;
                p += 2;
                empty = true;
                break;
            }
            if (!spaced || count == kMaxAttributes)
                return false;
            const std::string_view attribute = readName();
            if (attribute.empty())
                return false;
            if (!atValue())
                return false;
            if (attributes.size() == count)
                attributes.emplace_back();
            Attribute& a = attributes[count++];
            a.name = attribute;
            if (!readValue(a.value))
                return false;
        }
        // An attribute named twice, even under two prefixes, is left to libxml2 to judge.
        for (size_t i = 0; i < count; ++i)
            for (size_t j = 0; j < i; ++j)
                if (localOf(attributes[i].name) == localOf(attributes[j].name))
                    return false;
        const size_t outer = declared.size();
        const auto isDeclaration = [](std::string_view n) { return n == "xmlns" || prefixOf(n) == "xmlns"; };
        for (size_t i = 0; i < count; ++i)
            if (isDeclaration(attributes[i].name) && !plainDeclaration(attributes[i].name, attributes[i].value))
                return false;

        if (Element* e = r.openElement(nameFor(name))) {
            // Declarations first, as libxml2 hands them on.
            for (const bool declarations : {true, false})
                for (size_t i = 0; i < count; ++i)
                    if (isDeclaration(attributes[i].name) == declarations)
                        e->setAttribute(*nameFor(attributes[i].name),
                                        fromUtf8(attributes[i].value.data(), qsizetype(attributes[i].value.size())));
        }
        if (empty) {
            declared.resize(outer);
            r.closeElement();
        } else {
            open.push_back(name);
        }
        return true;
    }

    bool readEndTag()
    {
        p += 2; // "</"
        const std::string_view name = readName();
        if (name != open.back())
            return false;
        skipSpace();
        if (!take('>'))
            return false;
        open.pop_back();
        while (!declared.empty() && declared.back().second >= open.size())
            declared.pop_back();
        r.closeElement();
        return true;
    }

    bool readComment()
    {
        if (!startsWith("<!--"))
            return false; // a CDATA section or a DTD
        p += 4;
        const char* from = p;
        for (;;) {
            p = scan(p, StopComment);
            if (p == end || size_t(p - from) > kMaxValue)
                return false;
            if (*p == '-') {
                if (end - p >= 2 && p[1] == '-')
                    break;
                ++p;
            } else if (!(static_cast<unsigned char>(*p) >= 0xED && passThreeByteCharacter())) {
                return false;
            }
        }
        // "--" ends a comment, and only as "-->".
        if (!(end - p >= 3 && p[2] == '>'))
            return false;
        r.addComment(fromUtf8(from, p - from));
        p += 3;
        return true;
    }

    // Whitespace and comments around the document element.
    bool readMisc()
    {
        for (;;) {
            skipSpace();
            if (!startsWith("<!--"))
                return true;
            if (!readComment())
                return false;
        }
    }

    // The declaration at the very start, in its plain form only: version 1.0, an
    // encoding of UTF-8 if any, a standalone flag if any.
    bool readDeclaration()
    {
        p += 5;
        const auto pseudoAttribute = [this](const char* name, auto valueOk) {
            const char* back = p;
            if (!skipSpace() || !startsWith(name)) {
                p = back;
                return false;
            }
            p += std::strlen(name);
            if (!atValue())
                return false;
            const char quote = *p++;
            const char* from = p;
            while (p < end && *p != quote)
                ++p;
            if (p == end || !valueOk(std::string_view(from, size_t(p - from))))
                return false;
            ++p;
            return true;
        };
        if (!pseudoAttribute("version", [](std::string_view v) { return v == "1.0"; }))
            return false;
        const char* before = p;
        if (!pseudoAttribute("encoding", [](std::string_view v) {
                return v.size() == 5 && (v[0] | 0x20) == 'u' && (v[1] | 0x20) == 't' && (v[2] | 0x20) == 'f'
                    && v.substr(3) == "-8";
            }) && p != before)
            return false;
        before = p;
        if (!pseudoAttribute("standalone", [](std::string_view v) { return v == "yes" || v == "no"; })
            && p != before)
            return false;
        skipSpace();
        if (!startsWith("?>"))
            return false;
        p += 2;
        return true;
    }

    // Names are made once per distinct text and shared, as in the libxml2 reader.
    const QString* nameFor(std::string_view name)
    {
        // The first and last eight bytes and the length tell names apart well enough.
        std::uint64_t head = 0, tail = 0;
        std::memcpy(&head, name.data(), qMin<size_t>(8, name.size()));
        if (name.size() > 8)
            std::memcpy(&tail, name.data() + name.size() - 8, 8);
        const auto hash = std::uint32_t(((head * 0x9E3779B97F4A7C15ull) ^ (tail + name.size())) * 0xC2B2AE3D27D4EB4Full >> 32);
        if (2 * (used + 1) > m_table.size())
            growNames();
        for (size_t i = hash & (m_table.size() - 1);; i = (i + 1) & (m_table.size() - 1)) {
            NameSlot& slot = m_table[i];
            if (!slot.name) {
                slot = {name, hash, r.document->keepName(QString::fromLatin1(name.data(), qsizetype(name.size())))};
                ++used;
                return slot.name;
            }
            if (slot.hash == hash && slot.text == name)
                return slot.name;
        }
    }

    void growNames()
    {
        std::vector<NameSlot> old(m_table.empty() ? 64 : m_table.size() * 2);
        old.swap(m_table);
        for (const NameSlot& slot : old) {
            if (!slot.name)
                continue;
            size_t i = slot.hash & (m_table.size() - 1);
            while (m_table[i].name)
                i = (i + 1) & (m_table.size() - 1);
            m_table[i] = slot;
        }
    }

    struct NameSlot {
        std::string_view text;
        std::uint32_t hash = 0;
        const QString* name = nullptr; // null: the slot is free
    };

    Reader& r;
    const char* p;
    const char* const end;
    std::vector<std::string_view> open;                              // names of the open elements
    std::vector<std::pair<std::string_view, size_t>> declared;      // prefix, depth declared at
    std::vector<Attribute> attributes;                               // of the tag being read, reused
    std::vector<NameSlot> m_table;
    size_t used = 0;
};

// The XML declaration as written, kept as a node so that a document saved again starts
// with it. Its pseudo-attributes are not interpreted: every file is read as UTF-8.
void keepDeclaration(Reader& reader, QByteArrayView utf8)
{
    if (!utf8.startsWith("<?xml") || utf8.size() < 6 || !std::strchr(" \t\r\n", utf8[5]))
        return;
    const qsizetype end = utf8.indexOf("?>");
    if (end < 0)
        return;
    reader.append(reader.document->createProcessingInstruction(
        QStringLiteral("xml"), QString::fromUtf8(utf8.sliced(5, end - 5)).trimmed()));
}

} // namespace

namespace {
int readWithLibxml(Document* document, Node* parent, QByteArrayView utf8, bool topLevel, bool* complete);
} // namespace

QString DomParsers::textFromUtf8(const char* bytes, qsizetype length)
{
    // QString::fromUtf8 drops a byte-order mark at the start (one may even begin a name).
    if (length >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(QByteArrayView(bytes, length));
    }
    return QString::fromUtf8(bytes, length);
}

int DomParsers::parseXml(Document* document, Node* parent, const QString& text, bool* complete)
{
    return parseXmlUtf8(document, parent, text.toUtf8(), complete);
}

int DomParsers::parseXmlUtf8(Document* document, Node* parent, QByteArrayView text, bool* complete,
                             XmlReader which)
{
    if (complete)
        *complete = false;
    const bool topLevel = parent == document;
    // A fragment may hold several top-level nodes; a neutral wrapper makes it one
    // document for the parser. The wrapper itself is never kept.
    QByteArray wrapped;
    if (!topLevel)
        wrapped = "<_fragment_>" + text.toByteArray() + "</_fragment_>";
    const QByteArrayView utf8 = topLevel ? text : QByteArrayView(wrapped);
    if (utf8.isEmpty())
        return which == XmlReader::PlainOnly ? -1 : 0;

    if (which != XmlReader::LibxmlOnly) {
        Node* const lastBefore = parent->getLastChild();
        Reader reader(document, parent);
        reader.skipWrapper = !topLevel;
        if (topLevel)
            keepDeclaration(reader, utf8);
        if (PlainReader(reader, utf8).read()) {
            if (complete)
                *complete = true;
            return reader.added;
        }
        // Nothing of the attempt stays.
        while (parent->getLastChild() != lastBefore)
            delete parent->removeChild(parent->getLastChild());
        if (which == XmlReader::PlainOnly)
            return -1;
    }
    return readWithLibxml(document, parent, utf8, topLevel, complete);
}

namespace {

int readWithLibxml(Document* document, Node* parent, QByteArrayView utf8, bool topLevel, bool* complete)
{
    // The parser's global state must be set up once before threads share it: answers
    // are read on worker threads, and the first two reads may run at once.
    static const bool initialized = (xmlInitParser(), true);
    (void)initialized;

    Reader reader(document, parent);
    reader.skipWrapper = !topLevel;
    if (topLevel)
        keepDeclaration(reader, utf8);

    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = &Reader::startElement;
    handler.endElementNs = &Reader::endElement;
    handler.characters = &Reader::characters;
    handler.ignorableWhitespace = &Reader::characters;
    handler.cdataBlock = &Reader::characters;
    handler.comment = &Reader::comment;
    handler.processingInstruction = &Reader::processingInstruction;
    handler.internalSubset = &Reader::internalSubset;
    handler.serror = &Reader::quiet;

    xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(utf8.constData(), int(utf8.size()));
    if (!context)
        return reader.added;
    std::memcpy(context->sax, &handler, sizeof handler);
    context->_private = &reader;
    context->userData = context; // callbacks get the context and find the reader in it
    // No network and no DTD loading. References are replaced in attribute values as in
    // text (only the predefined entities and character references can occur: a DTD
    // stops the parse). The declared encoding is ignored: the text is UTF-8 already.
    xmlCtxtUseOptions(context,
                      XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_IGNORE_ENC | XML_PARSE_NOERROR
                          | XML_PARSE_NOWARNING);
    // The bytes are UTF-8 whatever they begin with: no guessing from the first bytes
    // (four NULs would otherwise be taken for UCS-4).
    context->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
    xmlParseDocument(context);
    if (complete)
        *complete = context->wellFormed && !reader.refused;
    // Elements a damaged document left open end here, as their end tags would have.
    reader.flushText(false);
    while (reader.current != reader.root)
        reader.close();
    if (context->myDoc)
        xmlFreeDoc(context->myDoc);
    xmlFreeParserCtxt(context);
    return reader.added;
}

} // namespace
