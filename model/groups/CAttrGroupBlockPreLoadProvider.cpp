/*
 * Keeps the placeholder provider in a function-local static, initialised once even when threads
 * race.
 */
#include "model/groups/CAttrGroupBlockPreLoadProvider.h"

CAttrGroupBlockPreLoadProvider& CAttrGroupBlockPreLoadProvider::Instance()
{
    static CAttrGroupBlockPreLoadProvider instance;
    return instance;
}
