#pragma once
// A search condition: what the user asks the shopping service for, as the service's
// query parameters.
#include <QString>

class CTovAffiliateUser;

class CTovAffiliateConditionIF {
public:
    virtual ~CTovAffiliateConditionIF() = default;
    // Lets the user edit the condition; non-zero when confirmed.
    virtual int showConditionDialog() = 0;
    // The query parameters, each beginning with "&".
    virtual QString getQuery() const = 0;
    // The query of the one-product request that checks an account's identifiers: one
    // the service takes as a search whatever the user has stored, so that its answer
    // speaks of the identifiers and not of a condition never entered.
    virtual QString getCheckQuery() const = 0;
    // The account whose identifiers the condition's dialogs use to load genres.
    virtual void setUser(CTovAffiliateUser* user) = 0;
    // Products per page.
    virtual void setHits(int hits) = 0;
    virtual int getHits() const = 0;
};
