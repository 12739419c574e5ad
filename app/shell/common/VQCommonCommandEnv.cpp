/*
 * Widens the three address macros from UTF-8 into an SProductAddresses, with an empty literal
 * standing in for a macro the build leaves undefined.
 */
#include "app/shell/common/VQCommonCommandEnv.h"

#include "platform/win/StrConv.h"
#include "services/settings/CVQAppSettings.h"

#ifndef QB_WEB_ADDRESS
#define QB_WEB_ADDRESS ""
#endif
#ifndef QB_SUPPORT_ADDRESS
#define QB_SUPPORT_ADDRESS ""
#endif
#ifndef QB_SUPPORT_MAIL
#define QB_SUPPORT_MAIL ""
#endif

namespace QBUI {

SProductAddresses GetBuildProductAddresses()
{
    return {qbwin::Utf8ToWide(QB_WEB_ADDRESS), qbwin::Utf8ToWide(QB_SUPPORT_ADDRESS), qbwin::Utf8ToWide(QB_SUPPORT_MAIL)};
}

} // namespace QBUI
