/*
 * Builds an affiliate part and places it in the open page. insert() may run the condition dialog,
 * then picks a form suffix that no existing part uses, prepares the page's head and body, and
 * inserts the markup from partMarkup(), which wraps innerMarkup()'s hidden fields and visitor
 * controls. preparePage() loads the part script once and rebuilds the head's functions script
 * through addToLoadFunction(), so that the body's onload runs AffiliateLoad(), which submits each
 * part's form. insert() sets m_strFormId before preparePage() and partMarkup() read it. save() and
 * load() use the same child tag names under one Insertion record, so a name changed in one must
 * change in the other.
 */
#include "CTovAffiliateRakutenPartInsertion.h"

#include "AffiliateApiHost.h"
#include "CDOMEngineer.h"
#include "CHisHTMLDocUtil.h"
#include "CTovAdapterIF.h"
#include "CTovAffiliateContext.h"
#include "CTovAffiliateProductInsertion.h"
#include "CTovAffiliateRakutenPartConditionDlg.h"
#include "CTovAffiliateRakutenUser.h"
#include "CTovAppEngineer.h"
#include "CTovXMLParser.h"
#include "CTqmCommon.h"
#include "Document.h"
#include "DomUtBaseCore.h"
#include "DomUtScr.h"
#include "DomUtil.h"
#include "MarkupWriter.h"
#include "PageScripts.h"
#include "PartTemplate.h"
#include "ResourceChain.h"
#include "ResourceIds.h"

#include <QStringList>

#include <chrono>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The id of the head script that holds AffiliateLoad(); preparePage() finds an earlier one by this
// id and replaces it.
const QString kFunctionsId = QStringLiteral("affiliate-seraching-functions");
// The onload value the body is given, and the text that marks the start of the load function in
// the functions script.
const QString kLoadCall = QStringLiteral("AffiliateLoad()");

// An attribute value as the page must hold it: a quote, '<' or '&' in an identifier or
// keyword cannot end the value or start markup.
QString attr(const QString& value)
{
    return MarkupWriter::escapeAttribute(value);
}

QString hiddenField(const QString& name, const QString& value)
{
    // Only the value is escaped; every name passed in is a fixed literal.
    return QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">").arg(name, attr(value)) + kCrLf;
}

// The option whose value equals selectedType exactly (case counts) is marked selected; any other
// selectedType, empty included, leaves none marked, so the browser shows the first.
QString searchTypeList(const QString& selectedType)
{
    struct Option {
        const char* value;
        int label;
    };
    static const Option options[] = {
        {"ItemSearch", tovaff::IDS_TYPE_ITEM_SEARCH},
        {"BookSearch", tovaff::IDS_TYPE_BOOKS_SEARCH},
        {"CDSearch", tovaff::IDS_TYPE_CD_SEARCH},
        {"DVDSearch", tovaff::IDS_TYPE_DVD_SEARCH},
    };
    // The labels come from string resources, so the visible text follows the resource language.
    QStringList lines{QStringLiteral("<p>%1：<br>").arg(plat::loadString(tovaff::IDS_SEARCH_TYPE)),
                      QStringLiteral("<select name=\"type\">")};
    for (const Option& o : options) {
        const QString value = QString::fromLatin1(o.value);
        lines << QStringLiteral("  <option value=\"%1\" %2>%3</option>")
                     .arg(value, selectedType == value ? QStringLiteral("selected") : QString(),
                          plat::loadString(o.label));
    }
    lines << QStringLiteral("</select></p>");
    return lines.join(kCrLf);
}

QString sortList()
{
    // The order must match the resource ids from IDS_SORT_RATE_ASC upward: label advances by one
    // per value, so the nth value takes the label IDS_SORT_RATE_ASC + n.
    static const char* const values[] = {"+affiliateRate", "-affiliateRate", "+reviewCount",
                                         "-reviewCount",   "+itemPrice",     "-itemPrice",
                                         "+updateTimestamp", "-updateTimestamp", "random"};
    QStringList lines{QStringLiteral("<p>ソート：<br>"), QStringLiteral("<select name=\"sort\">")};
    int label = tovaff::IDS_SORT_RATE_ASC;
    for (const char* value : values) {
        // Only the first option, "+affiliateRate", is marked selected; the part's condition does
        // not choose the sort order.
        const QString selected = label == tovaff::IDS_SORT_RATE_ASC ? QStringLiteral(" selected") : QString();
        lines << QStringLiteral("  <option value=\"%1\"%2>%3</option>")
                     .arg(QString::fromLatin1(value), selected, plat::loadString(label++));
    }
    lines << QStringLiteral("</select></p>");
    return lines.join(kCrLf);
}

// The system's millisecond tick count, as the form suffix starts from.
unsigned tickCount()
{
    using namespace std::chrono;
    // Truncated to unsigned, so the count wraps; uniqueFormId only needs a starting number, not a
    // time.
    return unsigned(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

Element* functionsScript(Element* head)
{
    // Returns the first script in head whose id matches kFunctionsId without regard to case, or
    // null when there is none.
    const NodeList scripts = head->getElementsByTagName(QStringLiteral("script"));
    for (int i = 0; i < scripts.length(); ++i)
        if (scripts.item(i)->getAttribute(QStringLiteral("id")).compare(kFunctionsId, Qt::CaseInsensitive) == 0)
            return scripts.item(i);
    return nullptr;
}

// Strips only spaces, LF, CR and tab, so " AffiliateLoad ( )" becomes "AffiliateLoad()" and the
// startsWith test in addToLoadFunction recognises it.
QString withoutWhiteSpace(QString text)
{
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\t'));
    return text;
}

} // namespace

CTovAffiliateRakutenPartInsertion::CTovAffiliateRakutenPartInsertion()
    : m_pCondition(std::make_unique<PartCondition>())
{
}

CTovAffiliateRakutenPartInsertion::~CTovAffiliateRakutenPartInsertion() = default;

void CTovAffiliateRakutenPartInsertion::setUser(CTovAffiliateUser* account)
{
    // An account is taken only when its server is the service's API host and it really is a
    // CTovAffiliateRakutenUser; any other account leaves all three fields as they were.
    if (!account || account->getServerName() != affiliateApiHost())
        return;
    const auto* rakuten = dynamic_cast<const CTovAffiliateRakutenUser*>(account);
    if (!rakuten)
        return;
    m_strServerName = affiliateApiHost();
    m_strDeveloperId = rakuten->getDeveloperId();
    m_strAffiliateId = rakuten->getAffiliateId();
}

void CTovAffiliateRakutenPartInsertion::setServer(AffiliateServer* server)
{
    m_pServer = server;
}

void CTovAffiliateRakutenPartInsertion::setPartTemplate(PartTemplate* part)
{
    // Keyword, search type, input flags and the other condition fields are left alone; only the
    // template's defaults are copied.
    if (!m_pCondition || !part)
        return;
    m_pCondition->m_strDirection = part->direction;
    m_pCondition->m_strImageFormat = part->imageFormat;
    m_pCondition->m_nDisplayNumber = part->numbers;
    m_pCondition->m_nUpdatingInterval = part->refreshPeriod;
    m_strName = part->name;
}

// Returns 0 on cancel, leaving the name unchanged, and 1 on OK; the dialog edits m_pCondition in
// place.
int CTovAffiliateRakutenPartInsertion::showDialog()
{
    CTovAffiliateRakutenPartConditionDlg dialog(m_pCondition.get(), nullptr);
    if (dialog.DoModal() != plat::IDOK)
        return 0;
    m_strName = m_pCondition->m_strDisplayName;
    return 1;
}

QString CTovAffiliateRakutenPartInsertion::innerMarkup() const
{
    const PartCondition& c = *m_pCondition;
    QString out;
    // The keyword is always sent: as a visible text box when the visitor may change it, otherwise
    // as a hidden field of the same name.
    if (c.m_bKeywordInput)
        out += QStringLiteral("キーワード指定：<br>") + kCrLf
               + QStringLiteral("<input size=\"17\" type=\"text\" name=\"keyword\" value=\"%1\" >").arg(attr(c.m_strKeyword))
               + kCrLf;
    else
        out += hiddenField(QStringLiteral("keyword"), c.m_strKeyword);
    // The submit button appears only if the visitor has at least one control to change; a part
    // with none searches only through the load function.
    if (c.m_bKeywordInput || c.m_bReferenceTypeInput || c.m_bSortingInput)
        out += QStringLiteral("<input type=\"submit\"name=\"search\" value=\"検索\">") + kCrLf;
    out += hiddenField(QStringLiteral("developid"), m_strDeveloperId);
    out += hiddenField(QStringLiteral("affiliateid"), m_strAffiliateId);
    out += hiddenField(QStringLiteral("number"), QString::number(c.m_nDisplayNumber));
    out += hiddenField(QStringLiteral("productformat"), c.m_strDirection);
    out += hiddenField(QStringLiteral("imageformat"), c.m_strImageFormat);
    out += hiddenField(QStringLiteral("imagetype"), QStringLiteral("true"));
    out += hiddenField(QStringLiteral("showCredit"), c.m_bShowCredit ? QStringLiteral("true") : QStringLiteral("false"));
    out += hiddenField(QStringLiteral("descriptionmaximum"), QString::number(c.m_nDesMaxLen));
    out += hiddenField(QStringLiteral("itemwidth"), QString::number(c.m_nDivWidth));
    out += hiddenField(QStringLiteral("updatinginterval"), QString::number(c.m_nUpdatingInterval));
    out += hiddenField(QStringLiteral("page"), QStringLiteral("1"));
    out += hiddenField(QStringLiteral("thread"), QStringLiteral("0"));
    // Both branches send a field named "type", so the script reads the search type the same way
    // whether or not the visitor may choose it.
    out += c.m_bReferenceTypeInput ? searchTypeList(c.m_strReferenceType)
                                   : hiddenField(QStringLiteral("type"), c.m_strReferenceType);
    // With no sorting input the sort field is sent empty.
    out += c.m_bSortingInput ? sortList() : hiddenField(QStringLiteral("sort"), QString());
    return out;
}

QString CTovAffiliateRakutenPartInsertion::partMarkup() const
{
    // Only a direction of "vertical" (any case) fixes the part's width to m_nDivWidth pixels; a
    // horizontal part takes its container's width.
    const bool vertical = m_pCondition->m_strDirection.compare(QLatin1String("vertical"), Qt::CaseInsensitive) == 0;
    // The suffix appears three ways: the form's id attribute (followed by a double quote), the
    // quoted argument to OnSearchButton and showTable (followed by a single quote), and the
    // display function's name (followed by '('). uniqueFormId tests exactly these three endings.
    const QString& id = m_strFormId;
    const QStringList lines{
        vertical ? QStringLiteral("<div class=\"tov-affeliate-part\" style=\"width : %1px;\">").arg(m_pCondition->m_nDivWidth)
                 : QStringLiteral("<div class=\"tov-affeliate-part\">"),
        QStringLiteral("<form id=\"affiliate_form%1\" onsubmit=\"return OnSearchButton('affiliate_form%1')\">").arg(id),
        innerMarkup(),
        QStringLiteral("<script type=\"text/javascript\">"),
        QStringLiteral("<!--"),
        QStringLiteral("function showTable_affiliate_form%1(result) {").arg(id),
        QStringLiteral("   showTable('affiliate_form%1', result);").arg(id),
        QStringLiteral("}"),
        QStringLiteral("//-->"),
        QStringLiteral("</script>"),
        QStringLiteral("</form>"),
        QStringLiteral("</div>"),
    };
    return lines.join(kCrLf);
}

// Text: CRLF, "function AffiliateLoad()", CRLF, "{", CRLF, "}", CRLF; the '{' falls at index 28,
// so addToLoadFunction inserts at 29.
QString CTovAffiliateRakutenPartInsertion::emptyLoadFunction()
{
    return kCrLf + QStringLiteral("function AffiliateLoad()") + kCrLf + QStringLiteral("{") + kCrLf
           + QStringLiteral("}") + kCrLf;
}

QString CTovAffiliateRakutenPartInsertion::addToLoadFunction(const QString& oldScript, const QString& loadText,
                                                             const QString& formId)
{
    QString script = oldScript;
    qsizetype point = -1;
    // The first occurrence of "AffiliateLoad()" is taken to be the function's head, and the first
    // '{' after it is its body.
    const qsizetype at = script.indexOf(kLoadCall);
    if (at >= 0)
        point = script.indexOf(QLatin1Char('{'), at);
    if (point >= 0) {
        // Calls go right after the opening brace, so the newest part's call runs before those of
        // parts added earlier.
        ++point;
    } else {
        // No load function to add to (also when the name stands without a body after
        // it): a new one goes in front, and the old text is kept after it.
        script.prepend(emptyLoadFunction());
        // Example: oldScript empty, loadText "init()", formId "42". The empty function is
        // prepended and point becomes 29, giving the body
        // "\r\n\tinit()\r\n\tOnSearchButton('affiliate_form42')" followed by the original
        // "\r\n}\r\n".
        point = emptyLoadFunction().indexOf(QLatin1Char('{')) + 1;
    }
    QString calls;
    // The earlier onload handler is moved into the load function once; if it already is
    // AffiliateLoad(), copying it would make the function call itself, so it is dropped.
    if (!loadText.isEmpty() && !loadText.startsWith(kLoadCall))
        calls += kCrLf + QLatin1Char('\t') + loadText;
    calls += kCrLf + QLatin1Char('\t') + QStringLiteral("OnSearchButton('affiliate_form%1')").arg(formId);
    return script.left(point) + calls + script.mid(point);
}

QString CTovAffiliateRakutenPartInsertion::uniqueFormId(Document* page, unsigned tick)
{
    // The suffix names the form and its display function, and the load function calls
    // it: any of them in the page already means the suffix is taken.
    const QString source = page ? page->getChildSource() : QString();
    // Counts up from tick until a free suffix is found; the page source is finite, so the loop
    // ends. Example: tick 5000 with "affiliate_form5000'" already in the page gives "5001".
    for (unsigned suffix = tick;; ++suffix) {
        // The qint32 cast makes a tick above 2147483647 wrap to a negative suffix such as "-5".
        const QString id = QString::number(qint32(suffix));
        // The closing character stops prefix matches: an existing "affiliate_form42'" does not
        // block suffix "4", because "affiliate_form4'" does not occur.
        if (!source.contains(QStringLiteral("affiliate_form") + id + QLatin1Char('\''))
            && !source.contains(QStringLiteral("affiliate_form") + id + QLatin1Char('"'))
            && !source.contains(QStringLiteral("affiliate_form") + id + QLatin1Char('(')))
            return id;
    }
}

bool CTovAffiliateRakutenPartInsertion::preparePage(DomUtil* page)
{
    Element* head = page->getHeadElement(true);
    if (!head)
        return false;
    // The script is added only if no head script already has a src ending in AffiliatePart.js, so
    // several parts share one script element.
    if (!tovaff::headLoadsScript(head, QStringLiteral("AffiliatePart.js"))) {
        const QString source = tovaff::installedScriptUrl(QStringLiteral("AffiliatePart.js"));
        Element* script = page->createElementbyId(DomUtBase::TagScript);
        if (!script || source.isEmpty())
            return false;
        script->setAttribute(QStringLiteral("src"), source);
        script->setAttribute(QStringLiteral("language"), QStringLiteral("JavaScript"));
        head->appendChild(script);
    }

    // Only a body the page has: a page without one (a frameset, a fragment) gets the
    // part and its script, but no load hook, rather than a body made up for it.
    Document* document = page->getDocument();
    Element* body = document->getBODYElement(nullptr, false);
    if (!body)
        return true;

    QString script;
    // The old functions script is read and removed before a new one is built, so the head keeps
    // exactly one script with this id, holding every earlier part's call as well as the new one.
    if (Element* old = functionsScript(head)) {
        script = DomUtBaseCore::getScriptData(old);
        page->removeElement(old);
    }
    // Read before onload is overwritten below; on a second part the value is already
    // AffiliateLoad() and is not copied again.
    const QString loadText = withoutWhiteSpace(body->getAttribute(QStringLiteral("onload")));
    Element* functions = DomUtScr(document).createScriptElement(addToLoadFunction(script, loadText, m_strFormId),
                                                                DomUtBase::TagScript);
    if (!functions)
        return false;
    functions->setAttribute(QStringLiteral("id"), kFunctionsId);
    head->appendChild(functions);
    // Set last, only after the functions script is in the head.
    body->setAttribute(QStringLiteral("onload"), kLoadCall);
    return true;
}

int CTovAffiliateRakutenPartInsertion::insert()
{
    // The flag is cleared before the dialog runs, so only the first insert asks; a cancelled
    // dialog returns 1 and inserts nothing.
    if (m_bShowDialogOnInsert) {
        m_bShowDialogOnInsert = 0;
        if (!showDialog())
            return 1;
    }
    CTovAppEngineer* app = CTovAppEngineer::getInstance();
    CTovAdapterIF* adapter = app ? app->getCurrentAdapterIF() : nullptr;
    if (!adapter)
        return 0;
    DomUtil* page = adapter->getDomUtil();
    CHisHTMLDocUtil* docUtil = adapter->getHTMLDocUtil();
    Document* document = CDOMEngineer::getInstance()->getDocument();
    if (!page || !document || !docUtil)
        return 0;
    // Set before preparePage, whose load call names this suffix, and before partMarkup, which
    // builds the form with it.
    m_strFormId = uniqueFormId(document, tickCount());
    if (!preparePage(page))
        return 0;

    const QString markup = partMarkup();
    // The edit block, when the adapter wants one, spans only the insertion; reset() ends it before
    // the views are updated.
    std::unique_ptr<CTovEditBlock> block;
    if (adapter->wantsEditBlock())
        block = adapter->beginEditBlock(0, 0);
    docUtil->preInsertForFLM(false);
    page->insertSubTree(markup, int(markup.size()), -1, true, false, false);
    block.reset();
    docUtil->updateAllViews(nullptr, 0x10000004, nullptr);

    // The time and the history entry are set only on the first successful insert, so inserting the
    // same part again adds no second history entry.
    if (m_strInsertTime.isEmpty()) {
        m_strInsertTime = CTovAffiliateProductInsertion::insertionTimeText();
        getAffiliateContext()->m_history.addInsertion(this);
    }
    return 1;
}

int CTovAffiliateRakutenPartInsertion::save(Node* parent, Document* document)
{
    if (!parent || !document)
        return 0;
    // One Insertion element per part, marked RakutenPart, with each value as a text child; flags
    // are written as numbers (0 or 1 from the dialog).
    Element* record = document->createElement(QStringLiteral("Insertion"));
    record->setAttribute(QStringLiteral("InsertionType"), QStringLiteral("RakutenPart"));
    parent->appendChild(record);
    const auto add = [&](const char* name, const QString& text) {
        CTovXMLParser::appendTextElement(document, record, QString::fromLatin1(name), text);
    };
    const PartCondition& c = *m_pCondition;
    add("ServerName", m_strServerName);
    add("Name", m_strName);
    add("InsertTime", m_strInsertTime);
    add("DevelopID", m_strDeveloperId);
    add("AffiliateID", m_strAffiliateId);
    add("Direction", c.m_strDirection);
    add("ImageFormat", c.m_strImageFormat);
    add("DisplayNumber", QString::number(c.m_nDisplayNumber));
    add("UpdatingInterval", QString::number(c.m_nUpdatingInterval));
    add("Keyword", c.m_strKeyword);
    add("ReferenceType", c.m_strReferenceType);
    add("KeywordInput", QString::number(c.m_bKeywordInput));
    add("ReferenceTypeInput", QString::number(c.m_bReferenceTypeInput));
    // "SortingImput" is the tag load() reads too; both must keep the same spelling for saved
    // records to load.
    add("SortingImput", QString::number(c.m_bSortingInput));
    add("DesMaxLen", QString::number(c.m_nDesMaxLen));
    add("DivWidth", QString::number(c.m_nDivWidth));
    return 1;
}

int CTovAffiliateRakutenPartInsertion::load(Element* record, Document* document)
{
    // Returns 1 whenever both pointers are given; a child missing from the record is not reported.
    if (!record || !document)
        return 0;
    const auto text = [&](const char* name, QString& field) {
        CTovXMLParser::getChildText(record, QString::fromLatin1(name), field);
    };
    // The numbers share one scratch text: a missing one takes the number last read.
    QString scratch;
    const auto number = [&](const char* name, int& field) {
        field = CTovXMLParser::getChildNumber(record, QString::fromLatin1(name), scratch);
    };
    PartCondition& c = *m_pCondition;
    text("ServerName", m_strServerName);
    text("Name", m_strName);
    text("InsertTime", m_strInsertTime);
    text("DevelopID", m_strDeveloperId);
    text("AffiliateID", m_strAffiliateId);
    text("Direction", c.m_strDirection);
    text("ImageFormat", c.m_strImageFormat);
    number("DisplayNumber", c.m_nDisplayNumber);
    number("UpdatingInterval", c.m_nUpdatingInterval);
    text("Keyword", c.m_strKeyword);
    text("ReferenceType", c.m_strReferenceType);
    number("KeywordInput", c.m_bKeywordInput);
    number("ReferenceTypeInput", c.m_bReferenceTypeInput);
    number("SortingImput", c.m_bSortingInput);
    number("DesMaxLen", c.m_nDesMaxLen);
    number("DivWidth", c.m_nDivWidth);
    return 1;
}
