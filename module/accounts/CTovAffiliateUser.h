#pragma once
// An affiliate account (an "affiliate setting" to the user): a settings name with the
// identifiers the service issued.
#include <QString>

class Document;
class Element;

class CTovAffiliateUser {
public:
    virtual ~CTovAffiliateUser() = default;
    // Opens the account dialog on this account; 1 when the user confirmed.
    virtual int edit() = 0;
    // Fills the account from an account element; false when a field is missing or empty.
    virtual bool readXML(Element* element) = 0;
    // Appends the account to the accounts element; always true.
    virtual bool writeXML(Element* accounts, Document* document) = 0;
    // "developerId=...&affiliateId=..." as stored, without escaping.
    virtual QString getQueryString() const = 0;
    virtual QString getName() const = 0;
    virtual void setName(const QString& name) = 0;
    virtual QString getServerName() const = 0;
    // The text lists show: the service's name and the settings name in parentheses.
    virtual QString getDisplayName() const = 0;
};
