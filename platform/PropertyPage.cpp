#include "PropertyPage.h"

#include "PropertySheet.h"
#include "ResourceChain.h"

namespace plat {

PropertyPage::PropertyPage(int templateId, int captionId)
    : Dialog(templateId)
    , m_captionId(captionId)
{
}

PropertyPage::~PropertyPage()
{
    // A page may be deleted before its sheet; the sheet must not reach it afterwards.
    if (m_sheet)
        m_sheet->removePage(this);
}

QString PropertyPage::caption() const
{
    if (m_captionId != 0)
        return loadString(m_captionId);
    const DialogTemplate* t = dialogTemplate();
    return t && t->title ? QString::fromUtf8(t->title) : QString();
}

bool PropertyPage::OnSetActive()
{
    return true;
}

bool PropertyPage::OnKillActive()
{
    return true;
}

} // namespace plat
