/*
 * Registers the platform's string table and the wizard frame template as a host-layer resource
 * set, through a static registration made when the library is initialised.
 */
#include "PlatformResources.h"

#include "CommandIds.h"
#include "ResourceRegistration.h"

namespace plat {

namespace {

const StringResource kStrings[] = {
    {IDS_PARSE_INT, "整数を入力してください。"},
    {IDS_PARSE_INT_RANGE, "%1 から %2 までの整数を入力してください。"},
    {IDS_PARSE_STRING_SIZE, "%1 文字以内で入力してください。"},
    {IDS_PARSE_UINT, "正の整数を入力してください。"},
};

using K = ControlKind;

// Placed again around the pages when the wizard opens (WizardSheet::layoutFrame).
const ControlTemplate kWizardFrame[] = {
    {K::Static, IDC_WIZARD_HEADER_TITLE, "", 7, 5, 200, 9},
    {K::Static, IDC_WIZARD_HEADER_SUBTITLE, "", 14, 16, 193, 18},
    {K::PushButton, ID_WIZBACK, "< 戻る(&B)", 50, 140, 50, 14},
    {K::DefPushButton, ID_WIZNEXT, "次へ(&N) >", 100, 140, 50, 14},
    {K::PushButton, ID_WIZFINISH, "完了", 157, 140, 50, 14},
    {K::PushButton, IDCANCEL, "キャンセル", 214, 140, 50, 14},
};

// One dialog, the wizard frame, whose controls are the entries of kWizardFrame.
const DialogTemplate kDialogs[] = {
    {IDD_WIZARD_FRAME, "", 271, 161, "MS UI Gothic", 9, DialogStyle::Popup, kWizardFrame},
};

const ResourceSet& platformResources()
{
    // A function-local static, so the set exists before the registration below reads it, whatever
    // the initialisation order.
    static const ResourceSet set(QStringLiteral("platform"), kStrings, kDialogs, {}, {});
    return set;
}

const ResourceRegistration registration(platformResources(), ResourceChain::Layer::Host);

} // namespace

} // namespace plat
