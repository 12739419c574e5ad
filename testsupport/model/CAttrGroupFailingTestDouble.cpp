/*
 * Makes the calls that look up, store or list attributes throw CVQError with E_FAIL, whatever
 * their arguments.
 */
#include "testsupport/model/CAttrGroupFailingTestDouble.h"

#include "core/errors/VQError.h"

namespace {
// Being noreturn lets the bool methods below end without a return value.
[[noreturn]] void Fail()
{
    throw CVQError(E_FAIL, L"group failure");
}
} // namespace

bool CAttrGroupFailingTestDouble::GetAttribute(const std::wstring&, CVQISAttributePtr&) { Fail(); }
bool CAttrGroupFailingTestDouble::StoreAttribute(const CVQISAttributePtr&) { Fail(); }
void CAttrGroupFailingTestDouble::EnumAttrInfo(std::vector<SAttrInfo>&) const { Fail(); }
bool CAttrGroupFailingTestDouble::GetAttrInfo(const std::wstring&, SAttrInfo&) const { Fail(); }
