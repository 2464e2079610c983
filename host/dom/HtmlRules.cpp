#include "HtmlRules.h"

#include <libxml/HTMLparser.h>

#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// The lists are measured once, so that telling two names apart is mostly comparing
// their lengths.
using Names = std::initializer_list<QStringView>;

bool in(QStringView name, Names names)
{
    // Compared here rather than through the library's call: every start tag is tested
    // against dozens of names, most of them as short as its own.
    const qsizetype size = name.size();
    const char16_t* chars = name.utf16();
    for (QStringView n : names) {
        if (n.size() != size)
            continue;
        const char16_t* other = n.utf16();
        qsizetype i = 0;
        while (i < size && chars[i] == other[i])
            ++i;
        if (i == size)
            return true;
    }
    return false;
}

const Names buttonScope = {u"applet", u"caption", u"html", u"body", u"table", u"td", u"th", u"marquee", u"object",
                           u"template", u"button"};
const Names listScope = {u"applet", u"caption", u"html", u"body", u"table", u"td", u"th", u"marquee", u"object",
                         u"template", u"button", u"ol", u"ul", u"menu", u"dir"};
const Names definitionScope = {u"applet", u"caption", u"html", u"body", u"table", u"td", u"th", u"marquee",
                               u"object", u"template", u"button", u"dl"};
const Names cellScope = {u"tr", u"table", u"html", u"body", u"template"};
const Names rowScope = {u"table", u"tbody", u"thead", u"tfoot", u"html", u"body", u"template"};
const Names sectionScope = {u"table", u"html", u"body", u"template"};
const Names linkScope = {u"td", u"th", u"table", u"caption", u"button", u"object", u"marquee", u"applet", u"html",
                         u"body", u"template"};
const Names rubyScope = {u"ruby", u"html", u"body"};

const Names headings = {u"h1", u"h2", u"h3", u"h4", u"h5", u"h6"};
const Names headContent = {u"base", u"basefont", u"bgsound", u"link", u"meta", u"noscript", u"script", u"style",
                           u"template", u"title"};
const Names voidElements = {u"area",   u"base",    u"basefont", u"bgsound", u"br",     u"col",   u"embed",
                            u"frame",  u"hr",      u"img",      u"input",   u"isindex", u"keygen", u"link",
                            u"meta",   u"param",   u"source",   u"track",   u"wbr"};
const Names rawText = {u"script", u"style", u"xmp", u"iframe", u"noembed", u"noframes"};
// Block starts that end an open paragraph. A table does not: pages without a doctype
// (most pages of the table-layout era) keep it inside the paragraph.
const Names closesParagraph = {u"address", u"article", u"aside", u"blockquote", u"center", u"details", u"dialog",
                               u"dir", u"div", u"dl", u"fieldset", u"figcaption", u"figure", u"footer", u"form",
                               u"h1", u"h2", u"h3", u"h4", u"h5", u"h6", u"header", u"hgroup", u"hr", u"main",
                               u"menu", u"nav", u"ol", u"p", u"pre", u"section", u"summary", u"ul", u"li",
                               u"dd", u"dt", u"listing", u"plaintext", u"xmp"};

// Which of the lists a start tag is tested against hold a name, found at one look-up:
// testing it against each list in turn took dozens of comparisons for every tag.
enum : unsigned { InHeadContent = 1u << 0, InVoid = 1u << 1, InRawText = 1u << 2, InClosesParagraph = 1u << 3,
                  InHeadings = 1u << 4 };

unsigned listsOf(QStringView name)
{
    using Key = std::u16string_view;
    static const std::unordered_map<Key, unsigned> table = [] {
        std::unordered_map<Key, unsigned> made;
        const std::pair<const Names*, unsigned> lists[] = {{&headContent, InHeadContent},
                                                           {&voidElements, InVoid},
                                                           {&rawText, InRawText},
                                                           {&closesParagraph, InClosesParagraph},
                                                           {&headings, InHeadings}};
        for (const auto& [names, list] : lists)
            for (QStringView n : *names)
                made[Key(n.utf16(), size_t(n.size()))] |= list;
        return made;
    }();
    const auto found = table.find(Key(name.utf16(), size_t(name.size())));
    return found == table.end() ? 0 : found->second;
}

// One closing step: the innermost open element named in `closes`, found before any
// element named in `scope`, is closed with everything inside it. Without a scope only
// the innermost element is looked at.
int step(const HtmlRules::OpenElements& open, int closed, Names closes, const Names* scope)
{
    // Most start tags close nothing: a look for the names alone first, which in a page of
    // hundreds of open elements is far shorter than testing each against the scope.
    if (scope) {
        int top = int(open.size()) - 1 - closed;
        while (top >= 0 && !in(open[top], closes))
            --top;
        if (top < 0)
            return closed;
    }
    for (int i = int(open.size()) - 1 - closed; i >= 0; --i) {
        if (in(open[i], closes))
            return int(open.size()) - i;
        if (!scope || in(open[i], *scope))
            break;
    }
    return closed;
}

int priority(QStringView name)
{
    if (name == u"div")
        return 150;
    if (name == u"td" || name == u"th")
        return 160;
    if (name == u"tr")
        return 170;
    if (name == u"thead" || name == u"tbody" || name == u"tfoot")
        return 180;
    if (name == u"table")
        return 190;
    if (name == u"head" || name == u"body")
        return 200;
    if (name == u"html")
        return 220;
    return 100;
}

} // namespace

bool HtmlRules::isVoid(QStringView name)
{
    return listsOf(name) & InVoid;
}

HtmlRules::Content HtmlRules::contentOf(QStringView name)
{
    if (listsOf(name) & InRawText)
        return Content::RawText;
    if (name == u"title" || name == u"textarea")
        return Content::EscapableRawText;
    if (name == u"plaintext")
        return Content::PlainText;
    return Content::Markup;
}

int HtmlRules::closedByStartTag(QStringView name, const OpenElements& open)
{
    const unsigned lists = listsOf(name);
    int closed = 0;
    if (!(lists & InHeadContent))
        closed = step(open, closed, {u"head"}, nullptr);
    if (name == u"li")
        closed = step(open, closed, {u"li"}, &listScope);
    else if (name == u"dd" || name == u"dt")
        closed = step(open, closed, {u"dd", u"dt"}, &definitionScope);
    else if (name == u"td" || name == u"th")
        closed = step(open, closed, {u"td", u"th"}, &cellScope);
    else if (name == u"tr")
        closed = step(open, closed, {u"tr"}, &rowScope);
    else if (name == u"tbody" || name == u"thead" || name == u"tfoot")
        closed = step(open, closed, {u"tbody", u"thead", u"tfoot"}, &sectionScope);
    else if (name == u"option")
        closed = step(open, closed, {u"option"}, nullptr);
    else if (name == u"optgroup")
        closed = step(open, step(open, closed, {u"option"}, nullptr), {u"optgroup"}, nullptr);
    else if (name == u"a" || name == u"nobr")
        closed = step(open, closed, {name == u"a" ? u"a" : u"nobr"}, &linkScope);
    else if (name == u"rt" || name == u"rp")
        closed = step(open, closed, {u"rb", u"rt", u"rp"}, &rubyScope);
    else if (name == u"rb" || name == u"rtc")
        closed = step(open, closed, {u"rb", u"rt", u"rp", u"rtc"}, &rubyScope);
    if (lists & InClosesParagraph)
        closed = step(open, closed, {u"p"}, &buttonScope);
    if (lists & InHeadings)
        closed = step(open, closed, headings, nullptr);
    return closed;
}

int HtmlRules::closedByEndTag(QStringView name, const OpenElements& open)
{
    // An end tag does not reach past an open element that ranks above it: a stray
    // </font> inside a table cell leaves the cell (and the table) open.
    const int rank = priority(name);
    for (int i = int(open.size()) - 1; i >= 0; --i) {
        if (open[i] == name)
            return int(open.size()) - i;
        if (priority(open[i]) > rank)
            return 0;
    }
    return 0;
}

namespace {

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

int digitValue(QChar c, bool hex)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (hex && u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (hex && u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Pages of the era wrote Windows-1252 punctuation as references to C1 controls
// (&#150; for an en dash); browsers read them as the punctuation.
char32_t fromC1(char32_t c)
{
    static const char16_t table[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                       0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    return c >= 0x80 && c <= 0x9F ? table[c - 0x80] : c;
}

int entityValue(QStringView name)
{
    char ascii[40];
    if (name.size() >= qsizetype(sizeof ascii))
        return -1;
    for (qsizetype i = 0; i < name.size(); ++i)
        ascii[i] = char(name[i].unicode());
    ascii[name.size()] = 0;
    const htmlEntityDesc* e = htmlEntityLookup(reinterpret_cast<const xmlChar*>(ascii));
    return e ? int(e->value) : -1;
}

// Reads the reference at markup[at] ('&'). Returns how many characters it takes (0
// when it is no reference) and sets the character it stands for.
qsizetype readReference(QStringView s, qsizetype at, bool attribute, char32_t& value)
{
    const qsizetype n = s.size();
    qsizetype j = at + 1;
    if (j < n && s[j] == u'#') {
        ++j;
        const bool hex = j < n && (s[j] == u'x' || s[j] == u'X');
        if (hex)
            ++j;
        const qsizetype digits = j;
        char32_t v = 0;
        for (int d; j < n && (d = digitValue(s[j], hex)) >= 0; ++j)
            v = v > 0x10FFFF ? v : v * (hex ? 16 : 10) + char32_t(d);
        if (j == digits)
            return 0;
        if (j < n && s[j] == u';')
            ++j;
        value = (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) ? 0xFFFD : fromC1(v);
        return j - at;
    }
    qsizetype k = j;
    while (k < n && k - j < 32 && isAsciiAlnum(s[k]))
        ++k;
    if (k == j)
        return 0;
    if (k < n && s[k] == u';') {
        const int v = entityValue(s.mid(j, k - j));
        if (v >= 0) {
            value = char32_t(v);
            return k + 1 - at;
        }
    }
    // The Latin-1 names were understood without their ";" too ("&nbsp", "&copy2005").
    for (qsizetype len = qMin<qsizetype>(k - j, 6); len >= 2; --len) {
        const int v = entityValue(s.mid(j, len));
        if (v < 0 || v > 255)
            continue;
        if (attribute && j + len < n && (isAsciiAlnum(s[j + len]) || s[j + len] == u'='))
            return 0;
        value = char32_t(v);
        return 1 + len;
    }
    return 0;
}

} // namespace

QString HtmlRules::decodeReferences(QStringView s, bool attribute)
{
    qsizetype amp = s.indexOf(u'&');
    if (amp < 0)
        return s.toString();
    QString out;
    out.reserve(s.size());
    qsizetype done = 0;
    while (amp >= 0) {
        char32_t c = 0;
        const qsizetype len = readReference(s, amp, attribute, c);
        if (len > 0) {
            out += s.mid(done, amp - done);
            out += QChar::fromUcs4(c);
            done = amp + len;
        }
        amp = s.indexOf(u'&', len > 0 ? amp + len : amp + 1);
    }
    out += s.mid(done);
    return out;
}

qsizetype HtmlRules::markupOffset(QStringView s, qsizetype offset, bool attribute)
{
    qsizetype value = 0;
    for (qsizetype i = 0; i < s.size();) {
        if (value == offset)
            return i;
        if (value > offset)
            return -1;
        char32_t c = 0;
        const qsizetype len = s[i] == u'&' ? readReference(s, i, attribute, c) : 0;
        if (len > 0) {
            value += QChar::requiresSurrogates(c) ? 2 : 1;
            i += len;
        } else {
            ++value;
            ++i;
        }
    }
    return value == offset ? s.size() : -1;
}
