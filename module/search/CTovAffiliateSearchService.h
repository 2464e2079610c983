#pragma once
// A product search for one account on one server of the catalogue: builds the request,
// fetches the answer on a worker behind the progress dialog, and reads its status,
// paging numbers and products. Also checks an account's identifiers with a
// one-product request.
#include "CTovBaseThread.h"

#include <QList>
#include <QString>
#include <atomic>

struct AffiliateServer;
class CTovAffiliateConditionIF;
class CTovAffiliateUser;
class Document;
class ProductItem;

class CTovAffiliateSearchService {
public:
    // Results of search().
    enum State {
        StateNoAnswer = 0,   // no connection, status 400 or more, empty body
        StateServiceError = 1, // the service said no; getMessage() has the text
        StateSuccess = 2,
        StateNotReady = 3,   // no account, server or condition: nothing was sent
        StateCancelled = 4,
    };
    // Results of checkAccount().
    enum Check { CheckAccepted = 0, CheckNoAnswer = 1, CheckDeveloperRejected = 2, CheckAffiliateRejected = 3,
                 CheckNoDocument = 4,
                 CheckServiceError = 5, // the service answered with an error status; the message says which
    };

    class CTovAffLoadProductThread : public CTovBaseThread {
    public:
        CTovAffLoadProductThread() : CTovBaseThread(true) {}
        int Run() override;
        CTovAffiliateSearchService* m_pOwner = nullptr;
    };

    CTovAffiliateSearchService(AffiliateServer* server, CTovAffiliateUser* account);
    ~CTovAffiliateSearchService();
    CTovAffiliateSearchService(const CTovAffiliateSearchService&) = delete;
    CTovAffiliateSearchService& operator=(const CTovAffiliateSearchService&) = delete;

    // Runs one search for page, showing the progress dialog until it ends; page becomes
    // the answer's page. Returns the state.
    int search(int& page);
    // The one-product check of the account's identifiers, on the calling thread (the
    // settings run it on a worker). A raised cancel flag ends it as CheckNoAnswer;
    // without one a stalled answer ends at the web access's stall limit. An error status
    // with no identifier rejected ends as CheckServiceError with message set (NotFound
    // is an acceptance: the service searched with the identifiers).
    int checkAccount(QString& message, const std::atomic<int>* cancel = nullptr);

    // The products of the last answer; the product page moves them out and empties it.
    QList<ProductItem*>& getProducts() { return m_products; }
    int getPage() const { return m_nPage; }
    int getPageCount() const { return m_nPageCount; }
    int getCount() const { return m_nCount; }
    const QString& getMessage() const { return m_strMessage; }
    int getState() const { return m_nState; }
    CTovAffiliateConditionIF* getCondition() const { return m_pCondition; }
    CTovAffiliateUser* getAccount() const { return m_pAccount; }
    AffiliateServer* getServer() const { return m_pServer; }

    // Path and query of the request for a page: the server's path, "?", the account's
    // identifiers, the condition's query and, from page 2 on, the page.
    QString requestObject(int page) const;

    // Answer readers. readStatus gives true for an error answer, any status but Success
    // (in any letter case), and sets message: 9028 for NotFound, else the answer's
    // StatusMsg or, without one, 9027. An answer without a header or a status is no
    // error. status, when given, receives the status as sent.
    static bool readStatus(Document* document, QString& message, QString* status = nullptr);
    // Reads count, page and page count; leaves them as they were when the answer's Body
    // has no first element.
    static void readPaging(Document* document, int& count, int& page, int& pageCount);
    static void readProducts(Document* document, QList<ProductItem*>& products);
    // The account check's verdict from an answer's Arg elements.
    static int readAccountCheck(Document* document);

private:
    void releaseProducts();

    CTovAffiliateUser* m_pAccount;
    CTovAffiliateConditionIF* m_pCondition = nullptr;
    AffiliateServer* m_pServer;
    QList<ProductItem*> m_products;
    int m_nPage = 0;
    int m_nPageCount = 0;
    int m_nCount = 0;
    QString m_strMessage;
    int m_nState = StateNotReady;
    WorkerPtr<CTovAffLoadProductThread> m_pWorker;
};
