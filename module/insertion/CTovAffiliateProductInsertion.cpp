/*
 * Builds one product's HTML fragment, puts it into the active page, and saves and loads the
 * insertion's settings as an XML record. A fragment is a list of pieces, literal markup and
 * placeholders, which fill() joins, escaping each value for its place. buildFragment picks the
 * pieces from m_nProductFormat and the include flags. insert() may run the format wizard first
 * (showDialog), adds the product script to the head when the format calls it, then either wraps
 * the selection in a popup span or inserts the fragment and copies local copies of its http:
 * pictures into the web cache.
 */
#include "CTovAffiliateProductInsertion.h"

#include "AffiliateServer.h"
#include "CDOMEngineer.h"
#include "CHisHTMLDocUtil.h"
#include "COptionEngineer.h"
#include "CTovAdapterIF.h"
#include "CTovAffiliateContext.h"
#include "CTovAffiliateHistoryMgr.h"
#include "CTovAffiliateProductFormatSheet.h"
#include "CTovAppEngineer.h"
#include "CTovHttp.h"
#include "CTovXMLParser.h"
#include "CTqmCommon.h"
#include "Document.h"
#include "DomUtil.h"
#include "MarkupText.h"
#include "PageScripts.h"
#include "ModuleResources.h"
#include "ProductImageStore.h"
#include "ResourceChain.h"
#include "ProductItem.h"
#include "ResourceIds.h"
#include "Wizard.h"

#include "CTovAffWebAccess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

using namespace tovaff;

namespace {

// The tag that tagLink puts in front of a link's query.
const QString kLinkTag = QStringLiteral("_UYwydy99372568");

// Where a placeholder stands in a template, and so how its text is escaped.
enum class Place { Text, Url, ScriptText, ScriptUrl };

// The placeholders in the order they are filled.
enum Placeholder { PopupName, Name, Description, Link, Image, PlaceholderCount };

// Maps a Placeholder to its marker text; p must lie in 0..PlaceholderCount-1, because the array is
// indexed directly.
const QString& placeholderText(int p)
{
    static const QString names[PlaceholderCount] = {
        QStringLiteral("$PopupName$"), QStringLiteral("$Name$"), QStringLiteral("$Description$"),
        QStringLiteral("$Link$"), QStringLiteral("$Image$")};
    return names[p];
}

// A template: literal markup and placeholders, each with its place.
struct Piece {
    QString literal;
    // -1 marks a literal piece, which uses only literal; otherwise a Placeholder value, and
    // literal is left empty.
    int placeholder = -1;
    Place place = Place::Text;
};
using Template = QList<Piece>;

// lit makes a literal piece and ph makes a placeholder piece, so templates read in document order.
Piece lit(const char* markup) { return {QString::fromUtf8(markup), -1, Place::Text}; }
Piece ph(int placeholder, Place place) { return {QString(), placeholder, place}; }

// The fragment's templates, with "%s" as the place of a body.
Template linkBlock()
{
    // Format -2: a div holding a link whose text is the product name.
    return {lit("<div class=\"tov-lay-affeliate\"><a href=\""), ph(Link, Place::Url), lit("\">"), ph(Name, Place::Text),
            lit("</a></div>")};
}
Template inlineText()
{
    // Format -1: this span replaces every "%s" in the resource text IDS_IN_TEXT_AFFILIATE.
    return {lit("<span class=\"tov-lay-affeliate-inline\" onclick=\"TovAffiliateLink('"), ph(Link, Place::ScriptUrl),
            lit("')\">"), ph(Name, Place::Text), lit("</span>")};
}
// Format 0 with m_bPlainLink: buildFragment appends the body and the closing "</a>".
Template plainLinkOpen() { return {lit("<a href=\""), ph(Link, Place::Url), lit("\">")}; }
Template clickBlockOpen()
{
    // Format 0 without m_bPlainLink: buildFragment appends the body and the closing "</div>", and
    // a click on the block calls the script.
    return {lit("<div class=\"tov-affiliate-block\" width=\"120\" height=\"200\" onclick=\"TovAffiliateLink('"),
            ph(Link, Place::ScriptUrl), lit("')\">")};
}
Template imageTemplate()
{
    return {lit("<img class=\"tov-affiliate-image\" src=\""), ph(Image, Place::Url), lit("\" border=\"0\">")};
}
Template nameTemplate() { return {lit("<span class=\"tov-affiliate-name\">"), ph(Name, Place::Text), lit("</span>")}; }
Template descriptionTemplate()
{
    return {lit("<span class=\"tov-affiliate-description\">"), ph(Description, Place::Text), lit("</span>")};
}
Template popupTemplate()
{
    // Format 1: the handler's four arguments are popup name, link, image and description, in that
    // order.
    return {lit("<span class=\"tov-lay-affeliate-popup\" onmouseover=\"TovAffiliateShowPopupWindow('"),
            ph(PopupName, Place::ScriptText), lit("', '"), ph(Link, Place::ScriptUrl), lit("', '"),
            ph(Image, Place::ScriptUrl), lit("', '"), ph(Description, Place::ScriptText), lit("')\">"),
            ph(Name, Place::Text), lit("</span>")};
}

// Fills a template. A placeholder takes its value with the later placeholders that the
// value holds filled in too (a name holding "$Link$" shows the link, as filling the
// markup placeholder by placeholder would), and the result escaped for its place.
QString fill(const Template& pieces, const QString (&values)[PlaceholderCount])
{
    QString out;
    for (const Piece& piece : pieces) {
        if (piece.placeholder < 0) {
            out += piece.literal;
            continue;
        }
        // Only later placeholders are replaced. A Name value "see $Link$" becomes "see " followed
        // by the link, but a Link value holding "$Name$" keeps that text, because Name comes
        // before Link. The whole result is then escaped once.
        QString value = values[piece.placeholder];
        for (int later = piece.placeholder + 1; later < PlaceholderCount; ++later)
            value.replace(placeholderText(later), values[later]);
        switch (piece.place) {
        case Place::Text: out += MarkupText::escapeText(value); break;
        // webAddressOrEmpty turns anything that is not a web address into an empty string before
        // attribute escaping, so a bad picture address gives src="".
        case Place::Url: out += MarkupText::escapeAttribute(MarkupText::webAddressOrEmpty(value)); break;
        case Place::ScriptText: out += MarkupText::escapeScriptArgument(value); break;
        case Place::ScriptUrl: out += MarkupText::escapeScriptArgument(MarkupText::webAddressOrEmpty(value)); break;
        }
    }
    return out;
}

} // namespace

CTovAffiliateProductInsertion::CTovAffiliateProductInsertion() = default;

QString CTovAffiliateProductInsertion::localizeImage(const QString& url)
{
    return localizeProductImage(url);
}

void CTovAffiliateProductInsertion::copyToWebCache(const QString& url, const QString& localFile)
{
    // An empty cache path, or an empty local file (localizeImage failed), leaves the cache
    // untouched.
    const QString cache = CTovHttp::getCachePath(url, false);
    if (cache.isEmpty() || localFile.isEmpty())
        return;
    // The cache file's folder is created before the copy, because QFile::copy does not create
    // folders.
    CTovXMLParser::ensureFolder(CTovXMLParser::parentFolder(cache));
    const QString target = CTqmCommon::getNativePath(cache);
    // QFile::copy never replaces: an existing cache file stays as it is.
    if (!QFileInfo::exists(target))
        QFile::copy(CTqmCommon::getNativePath(localFile), target);
}

CTovAffiliateProductInsertion::~CTovAffiliateProductInsertion() = default;

QString CTovAffiliateProductInsertion::tagLink(const QString& link)
{
    // For example, "a/b?c=1" becomes "a/b", then the tag, then "?c=1". With no "?", the link is
    // returned unchanged.
    const qsizetype q = link.indexOf(QLatin1Char('?'));
    return q < 0 ? link : link.left(q) + kLinkTag + link.mid(q);
}

QString CTovAffiliateProductInsertion::insertionTimeText()
{
    // The current time in the system locale's short format. An empty text falls back to the fixed
    // string.
    const QString text = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    return text.isEmpty() ? QStringLiteral("Invalid DateTime") : text;
}

void CTovAffiliateProductInsertion::setProduct(const ProductItem* product)
{
    // Without a product or a server record, every text field keeps its old value.
    if (!product || !m_pServer)
        return;
    m_strName = product->field(m_pServer->itemNameField);
    m_strDescription = product->field(m_pServer->itemDescriptionField);
    m_strLink = tagLink(product->field(m_pServer->itemAffiliateField));
    m_strLargeImage = product->field(m_pServer->itemImageField);
    m_strImage = product->field(m_pServer->itemSmallImageField);
}

QString CTovAffiliateProductInsertion::buildFragment()
{
    // Indexed by Placeholder. PopupName and Name both start as the name, and Image is the large or
    // small address depending on m_bUseLargeImage.
    QString values[PlaceholderCount] = {m_strName, m_strName, m_strDescription, m_strLink,
                                        m_bUseLargeImage ? m_strLargeImage : m_strImage};
    switch (m_nProductFormat) {
    case -2:
        return fill(linkBlock(), values);
    case -1:
        return plat::loadString(IDS_IN_TEXT_AFFILIATE).replace(QStringLiteral("%s"), fill(inlineText(), values));
    // Image, name and description, in that order, with "<br>" only between items that are present.
    // For example, image off with name and description on gives name<br>description. With all
    // three off, only the opening and closing tags remain.
    case 0: {
        Template body;
        if (m_bIncludeImage)
            body += imageTemplate();
        if (m_bIncludeName) {
            if (!body.isEmpty())
                body += lit("<br>");
            body += nameTemplate();
        }
        if (m_bIncludeDescription) {
            if (!body.isEmpty())
                body += lit("<br>");
            body += descriptionTemplate();
        }
        if (m_bPlainLink)
            return fill(plainLinkOpen() << body << lit("</a>"), values);
        return fill(clickBlockOpen() << body << lit("</div>"), values);
    }
    // Excluded items are emptied in values only. An excluded name clears PopupName, so the visible
    // Name text stays. An excluded description also clears m_strDescription, so save then writes
    // it empty.
    case 1:
        if (!m_bIncludeImage)
            values[Image].clear();
        if (!m_bIncludeName)
            values[PopupName].clear();
        if (!m_bIncludeDescription) {
            m_strDescription.clear();
            values[Description].clear();
        }
        return fill(popupTemplate(), values);
    // Any other format gives an empty fragment.
    default:
        return {};
    }
}

// Format 0 with a plain link and format -2 use only plain markup and need no script.
bool CTovAffiliateProductInsertion::needsProductScript() const
{
    // The inline text calls the script as well as the click block and the popup.
    return m_nProductFormat == 1 || m_nProductFormat == -1 || (m_nProductFormat == 0 && !m_bPlainLink);
}

bool CTovAffiliateProductInsertion::pageLoadsProductScript(Element* head)
{
    return tovaff::headLoadsScript(head, productScriptName());
}

bool CTovAffiliateProductInsertion::ensureProductScript(DomUtil* dom)
{
    Element* head = dom->getHeadElement(true);
    // Without a head, nothing is added and the insert is abandoned.
    if (!head)
        return false;
    // A head that already loads the script gets no second element.
    if (pageLoadsProductScript(head))
        return true;
    const QString source = tovaff::installedScriptUrl(productScriptName());
    Element* script = dom->createElementbyId(DomUtBase::TagScript);
    // An empty script address fails the same way as a missing element: nothing is inserted.
    if (!script || source.isEmpty())
        return false;
    script->setAttribute(QStringLiteral("src"), source);
    script->setAttribute(QStringLiteral("language"), QStringLiteral("JavaScript"));
    // As in the DOM, a null reference node appends the script as the head's last child.
    head->insertBefore(script, nullptr);
    return true;
}

bool CTovAffiliateProductInsertion::wrapSelection(DomUtil* dom)
{
    Element* span = dom->createElementbyId(DomUtBase::TagSpan);
    if (!span)
        return false;
    span->setAttribute(QStringLiteral("class"), QStringLiteral("tov-lay-affeliate-popup"));
    // Unlike format 1 in buildFragment, this clears every excluded member, so a later save writes
    // those texts empty.
    if (!m_bIncludeImage)
        m_strImage.clear();
    if (!m_bIncludeName)
        m_strName.clear();
    if (!m_bIncludeDescription)
        m_strDescription.clear();
    // The handler is an attribute value that the document escapes when it writes it:
    // only the script strings are escaped here.
    const QString values[PlaceholderCount] = {m_strName, m_strName, m_strDescription, m_strLink, m_strImage};
    // The same later-placeholder filling as fill(); addresses are filtered to web addresses, then
    // everything is escaped as a script string.
    auto arg = [&](int p, bool url) {
        QString v = values[p];
        for (int later = p + 1; later < PlaceholderCount; ++later)
            v.replace(placeholderText(later), values[later]);
        return MarkupText::escapeScriptString(url ? MarkupText::webAddressOrEmpty(v) : v);
    };
    // The first argument is the name, which equals PopupName here.
    span->setAttribute(QStringLiteral("onmouseover"), QStringLiteral("TovAffiliateShowPopupWindow('%1', '%2', '%3', '%4')")
                                                          .arg(arg(Name, false), arg(Link, true), arg(Image, true),
                                                               arg(Description, false)));
    return dom->insertTag2Selection(span, true);
}

int CTovAffiliateProductInsertion::insert()
{
    // The flag is cleared before the wizard runs, so it shows at most once. A cancelled wizard
    // returns 1 without inserting anything.
    if (m_bShowDialogOnInsert) {
        m_bShowDialogOnInsert = 0;
        if (!showDialog())
            return 1;
    }
    CTovAppEngineer* app = CTovAppEngineer::getInstance();
    CTovAdapterIF* adapter = app ? app->getCurrentAdapterIF() : nullptr;
    DomUtil* dom = adapter ? adapter->getDomUtil() : nullptr;
    CHisHTMLDocUtil* docUtil = adapter ? adapter->getHTMLDocUtil() : nullptr;
    // A missing application, adapter, DOM helper, document helper or document returns 0 before
    // anything is changed.
    if (!dom || !docUtil || !CDOMEngineer::getInstance()->getDocument())
        return 0;
    // The script is ensured before the edit block opens; if that fails, 0 is returned and no
    // fragment is inserted.
    if (needsProductScript() && !ensureProductScript(dom))
        return 0;

    // The block lives until the reset below, so it is closed before the views are updated.
    std::unique_ptr<CTovEditBlock> block;
    if (adapter->wantsEditBlock())
        block = adapter->beginEditBlock(0, -1);

    // Only a popup wraps a selection; every other format, or no selection, inserts the fragment.
    if (dom->isSelection() && m_nProductFormat == 1) {
        wrapSelection(dom);
    } else {
        const QString fragment = buildFragment();
        docUtil->preInsertForFLM(false);
        Node* first = dom->insertSubTree(fragment, int(fragment.size()), -1, true, false, false);
        // Scans the first inserted node and each of its following siblings for img elements.
        for (Node* node = first; node; node = node->getNextSibling()) {
            NodeList images;
            dom->getElementByTagId(images, DomUtBase::TagImg, false, node);
            for (int i = 0; i < images.length(); ++i) {
                if (const Element* image = images.item(i)) {
                    const QString source = image->getAttribute(QStringLiteral("src"));
                    // Only http: sources are cached. An https: picture stays as it is, and a
                    // failed localisation gives an empty file that copyToWebCache ignores.
                    if (CTovHttp::is_protocol(source, QStringLiteral("http:")))
                        copyToWebCache(source, localizeImage(source));
                }
            }
        }
    }
    block.reset();
    docUtil->updateAllViews(nullptr, 0x10000004, nullptr);

    // The time is stamped only once. Inserting a loaded insertion that already has a time neither
    // restamps it nor adds it to the history again.
    if (m_strInsertTime.isEmpty()) {
        m_strInsertTime = insertionTimeText();
        getAffiliateContext()->m_history.addInsertion(this);
    }
    return 1;
}

int CTovAffiliateProductInsertion::showDialog()
{
    COptionEngineer* options = COptionEngineer::getInstance();
    // The stored options overwrite the current members before the wizard runs, so the pages start
    // from them. After a cancel, the members keep these stored values.
    const COptionEngineer::ProductFormat stored = options->getProductFormat();
    m_nProductFormat = stored.format;
    m_bIncludeImage = stored.includeImage;
    m_bUseLargeImage = stored.useLargeImage;
    m_bIncludeName = stored.includeName;
    m_bIncludeDescription = stored.includeDescription;
    m_bPlainLink = stored.plainLink;

    CTovAffiliateProductFormatSheet sheet(QString(), nullptr, 0);
    sheet.setInsertion(this);
    sheet.SetWizardMode();
    // Any result other than Finish counts as cancelled.
    if (sheet.DoModal() != plat::ID_WIZFINISH)
        return 0;
    // The items page was applied at Next; only the format page is applied here.
    sheet.applyLastPage();
    COptionEngineer::ProductFormat chosen;
    chosen.format = m_nProductFormat;
    // The int flags are stored as booleans: any nonzero value becomes true.
    chosen.includeImage = m_bIncludeImage != 0;
    chosen.useLargeImage = m_bUseLargeImage != 0;
    chosen.includeName = m_bIncludeName != 0;
    chosen.includeDescription = m_bIncludeDescription != 0;
    chosen.plainLink = m_bPlainLink != 0;
    options->setProductFormat(chosen);
    return 1;
}

int CTovAffiliateProductInsertion::save(Node* parent, Document* document)
{
    if (!parent || !document)
        return 0;
    // load reads the same element names, including "lagreImage", so renaming one here breaks
    // reading records already saved.
    Element* record = document->createElement(QStringLiteral("Insertion"));
    record->setAttribute(QStringLiteral("InsertionType"), QStringLiteral("ProductInsertion"));
    parent->appendChild(record);
    // Numbers are written as decimal text, which load reads back with getChildNumber.
    CTovXMLParser::appendTextElement(document, record, QStringLiteral("productFormat"), QString::number(m_nProductFormat));
    CTovXMLParser::appendTextElement(document, record, QStringLiteral("customImage"), QString::number(m_bIncludeImage));
    CTovXMLParser::appendTextElement(document, record, QStringLiteral("customLargeImage"), QString::number(m_bUseLargeImage));
    CTovXMLParser::appendTextElement(document, record, QStringLiteral("customName"), QString::number(m_bIncludeName));
    CTovXMLParser::appendTextElement(document, record, QStringLiteral("customDescription"), QString::number(m_bIncludeDescription));
    CTovXMLParser::appendTextElement(document, record, QStringLiteral("name"), m_strName);
    CTovXMLParser::appendTextElement(document, record, QStringLiteral("description"), m_strDescription);
    CTovXMLParser::appendTextElement(document, record, QStringLiteral("link"), m_strLink);
    CTovXMLParser::appendTextElement(document, record, QStringLiteral("image"), m_strImage);
    CTovXMLParser::appendTextElement(document, record, QStringLiteral("lagreImage"), m_strLargeImage);
    CTovXMLParser::appendTextElement(document, record, QStringLiteral("insertdate"), m_strInsertTime);
    return 1;
}

int CTovAffiliateProductInsertion::load(Element* record, Document* document)
{
    // A null record or document returns 0 and leaves every member unchanged.
    if (!record || !document)
        return 0;
    QString scratch;
    m_nProductFormat = CTovXMLParser::getChildNumber(record, QStringLiteral("productFormat"), scratch);
    m_bIncludeImage = CTovXMLParser::getChildNumber(record, QStringLiteral("customImage"), scratch);
    m_bUseLargeImage = CTovXMLParser::getChildNumber(record, QStringLiteral("customLargeImage"), scratch);
    m_bIncludeName = CTovXMLParser::getChildNumber(record, QStringLiteral("customName"), scratch);
    m_bIncludeDescription = CTovXMLParser::getChildNumber(record, QStringLiteral("customDescription"), scratch);
    CTovXMLParser::getChildText(record, QStringLiteral("name"), m_strName);
    CTovXMLParser::getChildText(record, QStringLiteral("description"), m_strDescription);
    CTovXMLParser::getChildText(record, QStringLiteral("link"), m_strLink);
    CTovXMLParser::getChildText(record, QStringLiteral("image"), m_strImage);
    CTovXMLParser::getChildText(record, QStringLiteral("lagreImage"), m_strLargeImage);
    CTovXMLParser::getChildText(record, QStringLiteral("insertdate"), m_strInsertTime);
    return 1;
}
