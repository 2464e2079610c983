/*
 * Registers the platform's string table alone as a host-layer resource set named "platform", so a
 * module set with the same IDs is found first.
 */
#include "PlatformStrings.h"

#include "ResourceRegistration.h"

namespace plat {

namespace {

const StringResource kStrings[] = {
    {IDS_PARSE_INT, "整数を入力してください。"},
    {IDS_PARSE_INT_RANGE, "%1 から %2 までの整数を入力してください。"},
    {IDS_PARSE_STRING_SIZE, "%1 文字以内で入力してください。"},
    {IDS_PARSE_UINT, "正の整数を入力してください。"},
};

const ResourceSet& platformResources()
{
    static const ResourceSet set(QStringLiteral("platform"), kStrings, {}, {}, {});
    return set;
}

const ResourceRegistration registration(platformResources(), ResourceChain::Layer::Host);

} // namespace

} // namespace plat
