#pragma once
// How HTML markup nests when its authors leave end tags out: which open elements a
// start tag or an end tag closes. The page reader builds its tree with these rules and
// the writer asks them whether an end tag the page left out may stay out, so both
// always agree.
#include <QString>
#include <QStringView>
#include <vector>

namespace HtmlRules {

// Open elements, outermost first, by lower-case tag name.
using OpenElements = std::vector<QStringView>;

bool isVoid(QStringView name);

enum class Content { Markup, RawText, EscapableRawText, PlainText };
// How the text after a start tag is read: script and style text as it stands, title
// and textarea text with character references but no tags.
Content contentOf(QStringView name);

// Character references: the text of markup with "&copy;", "&#169;" and the like
// resolved. In an attribute a name left without its ";" is resolved only where it
// cannot be the start of a query parameter ("?a=1&copy=2" stays as written).
QString decodeReferences(QStringView markup, bool attribute);
// Where in markup the value offset `offset` of its decoded text begins; -1 when it
// falls inside what one reference stands for.
qsizetype markupOffset(QStringView markup, qsizetype offset, bool attribute);

// The number of innermost open elements a start tag closes before it opens.
int closedByStartTag(QStringView name, const OpenElements& open);
// The number of innermost open elements an end tag closes, its own element included;
// 0 when it matches nothing it may close (a stray end tag).
int closedByEndTag(QStringView name, const OpenElements& open);

} // namespace HtmlRules
