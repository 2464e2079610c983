#pragma once
// The service's top-level genres for the condition dialog, fetched with the genre
// search through the download cache on a worker behind the progress dialog.
#include "CTovBaseThread.h"

#include <QList>
#include <QString>

class CTovAffiliateUser;
class QWidget;

struct GenreItem {
    int genreId = 0;
    QString genreName;
    int genreLevel = 0;
};

class CTovAffiliateRakutenGenreId {
public:
    class CTovAffLoadGenreIdThread : public CTovBaseThread {
    public:
        CTovAffLoadGenreIdThread() : CTovBaseThread(true) {}
        int Run() override;
        CTovAffiliateRakutenGenreId* m_pOwner = nullptr;
    };

    // The account is kept only when its server name is exactly the service's.
    explicit CTovAffiliateRakutenGenreId(CTovAffiliateUser* account);
    ~CTovAffiliateRakutenGenreId();
    CTovAffiliateRakutenGenreId(const CTovAffiliateRakutenGenreId&) = delete;
    CTovAffiliateRakutenGenreId& operator=(const CTovAffiliateRakutenGenreId&) = delete;

    // Loads the genres; 1 loaded (or cancelled), 0 failed.
    int load(QWidget* parent);
    const QList<GenreItem*>& getGenres() const { return m_genres; }
    int getState() const { return m_nState; }
    // The last load failed because no answer came (no connection, an HTTP error), not
    // because the service's answer held no genres: the identifiers are not to blame.
    bool unreachable() const { return m_bUnreachable; }

    // The genre search's path and query; empty without account or server.
    QString requestObject() const;

private:
    CTovAffiliateUser* m_pAccount = nullptr;
    QList<GenreItem*> m_genres;
    int m_nState = 0;
    bool m_bUnreachable = false;
};
