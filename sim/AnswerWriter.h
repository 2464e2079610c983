#pragma once
// Writes the service's answers: a Response holding the header (the request's
// parameters echoed as Args, Status, StatusMsg) and a Body with the operation's
// element. Pretty-printed with two-space indentation, as the service answered.
//
// The JSON form has the same shape: {"Header": {"Args": {"Arg": [{"key", "value",
// "text"}...]}, "Status", "StatusMsg"}, "Body": {"ItemSearch": {"count", ...,
// "Items": {"Item": [{...}...]}}}}; element names lose their namespace prefix, an
// element that may repeat (Arg, Item, a genre's child) is always a list, and numbers
// are numbers.
#include "sim/Catalogue.h"
#include "sim/SiteLinks.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace sim {

// One echoed request parameter: <Arg key="..." value="raw">text</Arg>.
struct AnswerArg {
    QString key;
    QString value;  // the value as sent, still percent-encoded
    QString text;   // the decoded value, or "false" for a rejected identifier
};

struct ItemPage {
    int count = 0;      // matches in all
    int page = 1;
    int first = 0;      // position of the page's first item in all matches, from 1
    int last = 0;
    int hits = 0;       // items on this page
    int carrier = 0;
    int pageCount = 0;
};

enum class AnswerFormat { Xml, Json };

class AnswerWriter {
public:
    AnswerWriter(const Catalogue& catalogue, const SiteLinks& links, bool pretty,
                 AnswerFormat format = AnswerFormat::Xml)
        : m_catalogue(catalogue), m_links(links), m_pretty(pretty), m_format(format) {}

    class Sink;

    bool isJson() const { return m_format == AnswerFormat::Json; }

    // A header-only answer for errors and for NotFound; Body is empty.
    QByteArray status(const QList<AnswerArg>& args, const QString& status, const QString& message) const;
    // affiliateId: empty when the request carried no accepted affiliate ID, which
    // leaves every affiliateUrl empty.
    QByteArray itemSearch(const QList<AnswerArg>& args, const ItemPage& page,
                          const std::vector<const Product*>& items, const QString& affiliateId) const;
    // parent and current may be null (genre 0 has neither).
    QByteArray genreSearch(const QList<AnswerArg>& args, const Genre* parent, const Genre* current,
                           const std::vector<const Genre*>& children) const;

private:
    QByteArray document(const QList<AnswerArg>& args, const QString& status, const QString& message,
                        const std::function<void(Sink&)>& body) const;

    const Catalogue& m_catalogue;
    const SiteLinks& m_links;
    bool m_pretty;
    AnswerFormat m_format;
};

} // namespace sim
