#pragma once
#include "CTovAffiliateUser.h"
#include "CTovXMLParser.h"

class CTovAffiliateRakutenUser : public CTovAffiliateUser, public CTovXMLParser {
public:
    CTovAffiliateRakutenUser() = default;

    // The account dialog on this account's own fields; 1 when it ended with OK, and only
    // then do the fields change.
    int edit() override;
    bool readXML(Element* element) override;
    bool writeXML(Element* accounts, Document* document) override;
    QString getQueryString() const override;
    QString getName() const override { return m_name; }
    void setName(const QString& name) override { m_name = name; }
    QString getServerName() const override;
    QString getDisplayName() const override;

    QString getDeveloperId() const { return m_developerId; }
    void setDeveloperId(const QString& id) { m_developerId = id; }
    QString getAffiliateId() const { return m_affiliateId; }
    void setAffiliateId(const QString& id) { m_affiliateId = id; }

private:
    QString m_developerId;
    QString m_affiliateId;
    QString m_name;
};
