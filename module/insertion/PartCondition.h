#pragma once
// The settings of one affiliate part, owned by its insertion: what the part's hidden
// fields carry and what the part's visitor may change.
#include <QString>

struct PartCondition {
    QString m_strDirection;      // "vertical" or "horizontal"
    QString m_strImageFormat;    // "large", "small" or "no"
    int m_nDisplayNumber = 0;    // products shown (1 to 30 through the dialog)
    int m_nUpdatingInterval = 0; // seconds between refreshes; 0 for never
    QString m_strKeyword;
    QString m_strReferenceType;  // search type; the dialog offers "ItemSearch" only
    int m_bKeywordInput = 0;     // the visitor may enter a keyword
    int m_bReferenceTypeInput = 0; // ... choose the search type
    int m_bSortingInput = 0;     // ... choose the sort order
    QString m_strDisplayName;    // made by the dialog for the history
    int m_bShowCredit = 0;       // show the service's credit
    int m_nDesMaxLen = 100;      // longest description shown; 0 for none
    int m_nDivWidth = 200;       // width in pixels of an item and of a vertical part
};
