#include "app/shell/common/VQCommonCommandEnv.h"

#include "services/settings/CVQAppSettings.h"

namespace QBUI {

namespace {

SCommonCommandEnv& Env()
{
    static SCommonCommandEnv env;
    return env;
}

} // namespace

void SetCommonCommandEnv(SCommonCommandEnv env)
{
    Env() = std::move(env);
}

const SCommonCommandEnv& GetCommonCommandEnv()
{
    return Env();
}

} // namespace QBUI
