#pragma once
// The process-wide account list and its file Aff\AffiliateUser.XML in the per-user
// folder. The list owns its accounts; their order is the file's, new ones at the end.
#include <QList>
#include <QString>

class CTovAffiliateUser;

struct AffiliateAccountList {
    QList<CTovAffiliateUser*> accounts;
    // Write the list back to its file when the module unloads.
    bool saveOnRelease = false;
    // The file existed but was not read whole (missing root, a fault part-way, bytes
    // that are not UTF-8): it is kept under a backup name before the list overwrites
    // it, and not overwritten while no backup can be made.
    bool keepUnreadableFile = false;
};

// Relative name of the account file below the per-user folder.
QString accountFileName();

// The list, made and loaded on first use (and released at unload).
AffiliateAccountList* getAccountList();
// 1 when the file was read, 0 otherwise (the list then stays empty).
int loadAccounts(AffiliateAccountList* list);
// 0 when no document could be made, otherwise 1 (also when the write failed or was
// held back for want of a backup of a damaged file).
int saveAccounts(AffiliateAccountList* list);
// The first account whose name equals name without regard to case, or null.
CTovAffiliateUser* findAccount(const AffiliateAccountList* list, const QString& name);
// Saves when asked to, then deletes every account and the list.
void releaseAccountList(AffiliateAccountList* list);
