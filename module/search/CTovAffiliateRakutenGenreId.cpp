/*
 * Fetches the service's top-level genres for an account whose server is the service's own. load
 * starts a worker and blocks behind a progress dialog. The worker sends requestObject's genre
 * search through the download cache and turns each "child" element of the answer into a GenreItem
 * owned by m_genres. It records the outcome in m_nState and m_bUnreachable, which load reports
 * once the worker ends. The destructor frees the items.
 */
#include "CTovAffiliateRakutenGenreId.h"

#include "AffiliateApiHost.h"
#include "ResourceIds.h"
#include "AffiliateServer.h"
#include "CTovAffWebAccess.h"
#include "CTovAffiliateLoading.h"
#include "CTovAffiliateUser.h"
#include "CTovXMLParser.h"
#include "DecimalText.h"
#include "CTqmCommon.h"
#include "DOM.h"
#include "Document.h"
#include "ResourceChain.h"

#include <QFile>

namespace {
using tovaff::IDS_DOWNLOADING_GENRES;
}

CTovAffiliateRakutenGenreId::CTovAffiliateRakutenGenreId(CTovAffiliateUser* account)
{
    // An account of any other server leaves m_pAccount null, so load returns 0 and requestObject
    // returns an empty string.
    if (account && account->getServerName() == affiliateApiHost())
        m_pAccount = account;
}

CTovAffiliateRakutenGenreId::~CTovAffiliateRakutenGenreId()
{
    qDeleteAll(m_genres);
}

QString CTovAffiliateRakutenGenreId::requestObject() const
{
    if (!m_pAccount)
        return {};
    const AffiliateServer* server = findServer(getServerList(), m_pAccount->getServerName());
    if (!server)
        return {};
    // Asking for genre 0 makes the answer's child elements the top-level genres.
    return server->path + QLatin1Char('?') + m_pAccount->getQueryString()
        + QStringLiteral("&operation=GenreSearch&version=2007-04-11&genreId=0");
}

int CTovAffiliateRakutenGenreId::load(QWidget* parent)
{
    if (!m_pAccount)
        return 0;
    // Reset before the worker starts, so a result left by an earlier load is not reported again.
    m_nState = 0;
    m_bUnreachable = false;
    getServerList(); // made here, on the window thread, before the worker reads it
    const auto worker = makeWorker<CTovAffLoadGenreIdThread>();
    worker->m_pOwner = this;
    if (!worker->CreateThread())
        return 0; // never started: let go at once
    const QString text = plat::loadString(IDS_DOWNLOADING_GENRES);
    // This blocks until the worker ends, so m_nState holds the worker's final result when it is
    // returned.
    worker->waitUntilDone(true, parent, text, text);
    return m_nState;
}

int CTovAffiliateRakutenGenreId::CTovAffLoadGenreIdThread::Run()
{
    CTovAffiliateRakutenGenreId* owner = m_pOwner;
    // The body is a lambda so that every early return still reaches the cancel check and endRun
    // below.
    [&] {
        if (!owner)
            return;
        const QString object = owner->requestObject();
        CTovAffWebAccess web;
        const AffiliateServer* server = findServer(getServerList(), owner->m_pAccount->getServerName());
        if (!server)
            return;
        if (!web.requestCached(server->hostName, object, server->portNumber(), 1, &m_bCancel)) {
            // A cancelled request is not marked unreachable; only a request that failed on its own
            // is.
            owner->m_bUnreachable = !m_bCancel.load();
            return;
        }
        if (m_bCancel.load())
            return;
        Document* document = DOM::getDOM()->createDocument(QStringLiteral("genreId"));
        if (!document)
            return;
        // When cancel is raised, stopped deletes the document. Every caller returns at once, so it
        // is deleted only once.
        auto stopped = [&] {
            if (!m_bCancel.load())
                return false;
            DOM::getDOM()->deleteDocument(document);
            return true;
        };
        if (stopped())
            return;
        document->enableRecord(false);
        document->createNodesFromUtf8(web.getResponse());
        if (stopped())
            return;
        const NodeList children = document->getElementsByTagName(QStringLiteral("child"));
        for (int i = 0; i < children.length(); ++i) {
            auto* genre = new GenreItem;
            QString value;
            if (CTovXMLParser::getChildText(children.item(i), QStringLiteral("genreId"), value))
                genre->genreId = decimalPrefix(value);
            CTovXMLParser::getChildText(children.item(i), QStringLiteral("genreName"), genre->genreName);
            value.clear();
            if (CTovXMLParser::getChildText(children.item(i), QStringLiteral("genreLevel"), value))
                genre->genreLevel = decimalPrefix(value);
            owner->m_genres.append(genre);
        }
        if (stopped())
            return;
        DOM::getDOM()->deleteDocument(document);
        owner->m_nState = 1;
        // An empty list sets state 0 and deletes the cached file.
        if (owner->m_genres.isEmpty()) {
            // A wrong answer is not kept: the next load asks again.
            if (!web.getCachePath().isEmpty())
                QFile::remove(CTqmCommon::getNativePath(web.getCachePath()));
            owner->m_nState = 0;
        }
    }();
    // A cancel from the progress dialog reports 1, so cancelling is not taken as a failure.
    if (owner && m_pLoading && m_pLoading->m_bCancelled.load())
        owner->m_nState = 1;
    // endRun comes after every write to the owner, so load sees the final values.
    endRun();
    return 0;
}
