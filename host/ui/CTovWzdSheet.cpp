/*
 * Passes caption, parent and start page unchanged to the platform's wizard sheet.
 */
#include "CTovWzdSheet.h"

CTovWzdSheet::CTovWzdSheet(const QString& caption, QWidget* parent, int startPage)
    : plat::WizardSheet(caption, parent, startPage)
{
}
