// Plain XML made from the input bytes (well-formed, UTF-8, no carriage return, DTD, CDATA
// section or processing instruction), read by both XML readers: the host's plain reader
// must take every such document and give exactly the nodes libxml2 gives.
#include "DOM.h"
#include "Document.h"
#include "DomParsers.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Turns the input into a stream of choices, one byte per choice. Past the end, next gives 0, so
// each pick falls to its first entry and more() ends the main loop in make.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool more() const { return m_at < m_size; }
    unsigned next() { return m_at < m_size ? m_data[m_at++] : 0; }
    template <size_t N>
    const char* pick(const char* const (&from)[N]) { return from[next() % N]; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

const char* const kNames[] = {"a", "Item", "header:Header", "itemName", "p:x", "_y", "z.1-2", "Body", "q:a"};
// Attribute names whose local parts differ from each other and from every prefix: the
// plain reader leaves two attributes with one local part (even a declaration's) to libxml2.
const char* const kAttributes[] = {"k", "xml:lang", "p:t", "v-1", "q:r", "_s"};
const char* const kPrefixes[] = {"p", "q", "header"};
const char* const kText[] = {
    "word", " ", "\t", "\n", "  \n  ", "\xE5\x95\x86\xE5\x93\x81", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF",
    "\xEF\xBF\xBD", "\xEF\xBC\x88", "\xC2\x85", "\x7F", "&lt;", "&gt;", "&amp;", "&apos;", "&quot;", "&#13;",
    "&#10;", "&#9;", "&#x1F600;", "&#65;", "&#xFFFD;", "]", "]]", ">", "'", "\"", "-", "0", "x y",
    // Hexadecimal references are written in either case.
    "&#x4a;", "&#x1f600;", "&#xfffd;", "&#xd;", "&#x3C;",
};
// None of these holds "--" or ends in '-', so every comment built from them stays well-formed.
const char* const kComments[] = {"", " c ", "a-b", "\n", "\xE6\x97\xA5", "<r>&amp;", "-x"};

// Writes zero to five pieces. In kText a '<' appears only inside references, and every '&' begins
// one. A quote of 0 means element content.
void text(Bytes& in, std::string& out, char quote)
{
    for (unsigned n = in.next() % 6; n > 0; --n) {
        const char* piece = in.pick(kText);
        // A quote that would end the value is written as a reference, and so is a '>'
        // that would make "]]>" in content.
        for (const char* c = piece; *c; ++c) {
            // The check reads out, so it also catches "]]" made across pieces. For example, the
            // piece "]]" followed by ">" gives "]]&gt;".
            if (*c == '>' && !quote && out.size() >= 2 && out.compare(out.size() - 2, 2, "]]") == 0)
                out += "&gt;";
            else if (*c == quote)
                out += quote == '"' ? "&quot;" : "&apos;";
            else
                out += *c;
        }
    }
}

void space(Bytes& in, std::string& out)
{
    static const char* const spaces[] = {"", " ", "\n", "\t", "\n  "};
    out += in.pick(spaces);
}

// Builds an optional declaration, zero to two comments and a root element, then takes one of seven
// steps per input byte until the input runs out, and then closes every open element.
std::string make(Bytes& in)
{
    std::string out;
    if (in.next() & 1)
        out += in.next() & 1 ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" : "<?xml version='1.0' standalone='yes' ?>";
    std::vector<std::string> open;
    std::vector<std::vector<std::string>> declared; // prefixes declared by each open element
    // Looks through every open level, so a prefix already declared by an ancestor, or earlier on
    // this tag, is not declared again. This way no tag repeats an xmlns attribute.
    const auto isDeclared = [&declared](const std::string& prefix) {
        for (const auto& level : declared)
            for (const std::string& p : level)
                if (p == prefix)
                    return true;
        return false;
    };
    const auto startTag = [&](bool empty) {
        const std::string name = in.pick(kNames);
        out += '<' + name;
        std::vector<std::string> mine;
        // A bitmask over kAttributes' six indices keeps any attribute name from appearing twice in
        // one tag. For example, which = 0x0D gives 13 % 6 = 1, "xml:lang", bit 1.
        unsigned used = 0;
        for (unsigned n = in.next() % 4; n > 0; --n) {
            const unsigned which = in.next();
            // Bytes of 0x80 and above, half of all values, become declarations.
            if (which & 0x80) { // a namespace declaration
                const std::string prefix = in.pick(kPrefixes);
                if (isDeclared(prefix) || std::find(mine.begin(), mine.end(), prefix) != mine.end())
                    continue;
                mine.push_back(prefix);
                out += " xmlns:" + prefix + "=\"urn:" + prefix + "\"";
                continue;
            }
            const unsigned index = which % (sizeof kAttributes / sizeof *kAttributes);
            if (used & (1u << index))
                continue;
            used |= 1u << index;
            // The chosen quote is passed to text, so the same quote inside the value is written as
            // a reference.
            const char quote = in.next() & 1 ? '"' : '\'';
            out += ' ';
            out += kAttributes[index];
            space(in, out);
            out += '=';
            space(in, out);
            out += quote;
            text(in, out, quote);
            out += quote;
        }
        space(in, out);
        // An empty-element tag pushes nothing, so its declarations apply to itself alone.
        if (empty) {
            out += "/>";
            return;
        }
        out += '>';
        // open and declared are pushed here and popped together in case 1, so each declared level
        // matches its open element.
        open.push_back(name);
        declared.push_back(mine);
    };

    for (unsigned n = in.next() % 3; n > 0; --n)
        out += std::string("<!--") + in.pick(kComments) + "-->\n";
    startTag(false);
    while (in.more() && !open.empty()) {
        switch (in.next() % 7) {
        case 0:
            // The depth is capped at 50 open elements.
            if (open.size() < 50)
                startTag(false);
            break;
        case 1:
            // The root is never closed inside the loop, so open stays non-empty and the document
            // keeps one root.
            if (open.size() > 1) {
                out += "</" + open.back();
                space(in, out);
                out += '>';
                open.pop_back();
                declared.pop_back();
            }
            break;
        case 2:
            startTag(true);
            break;
        case 3:
            out += std::string("<!--") + in.pick(kComments) + "-->";
            break;
        case 4:
            space(in, out);
            break;
        default:
            text(in, out, 0);
        }
    }
    while (!open.empty()) {
        out += "</" + open.back() + '>';
        open.pop_back();
    }
    // A comment after the root's end is still well-formed.
    if (in.next() & 1)
        out += "\n<!--end-->\n";
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes in(data, size);
    const std::string xml = make(in);
    const QByteArrayView bytes(xml.data(), qsizetype(xml.size()));
    std::unique_ptr<Document> plain(DOM::getDOM()->createDocument(QStringLiteral("Root")));
    const int plainAdded =
        DomParsers::parseXmlUtf8(plain.get(), plain.get(), bytes, nullptr, DomParsers::XmlReader::PlainOnly);
    std::unique_ptr<Document> libxml(DOM::getDOM()->createDocument(QStringLiteral("Root")));
    bool complete = false;
    const int libxmlAdded =
        DomParsers::parseXmlUtf8(libxml.get(), libxml.get(), bytes, &complete, DomParsers::XmlReader::LibxmlOnly);
    // Both readers must take the document, add the same number of nodes, and write the same
    // source. libxml2 must also report the parse complete.
    if (plainAdded < 0 || !complete || plainAdded != libxmlAdded
        || plain->getChildSource() != libxml->getChildSource())
        __builtin_trap();
    return 0;
}
