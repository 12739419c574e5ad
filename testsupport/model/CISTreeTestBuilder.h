#pragma once
// Builds small item trees for the item-helper, origin, sorting and locating tests: stored
// items of the module's item class with a scan-data group and a file group, linked below
// their parents and entered in an items-module double that hands them out by id.

#include "model/item/CVQISImplEx.h"
#include "model/origins/CVQInfOriginI.h"
#include "testsupport/model/AttrGroupTestProviders.h"
#include "testsupport/model/CCatModuleISTestDouble.h"

#include <memory>
#include <string>
#include <vector>

// Stores the origin's buffer form as "SDAInfOr" on a stored item (of any module).
void PutTestInfOrigin(const CVQISPtr& item, const CVQInfOriginI& origin);

class CISTreeTestBuilder {
public:
    CISTreeTestBuilder();

    // A new stored item (ids count from 1) below the parent (0: a root) with the path
    // part (not set when empty) and the accessor code.
    CVQISImplExPtr Add(ULONGLONG parentId, const std::wstring& pathPart, const wchar_t* accCode = nullptr);
    void SetAlias(const CVQISImplExPtr& item, const std::wstring& alias);
    // Stores the origin's buffer form as "SDAInfOr".
    void SetOrigin(const CVQISImplExPtr& item, const CVQInfOriginI& origin);
    void SetOriginBytes(const CVQISImplExPtr& item, const std::vector<std::uint8_t>& bytes);
    // A chain of folders below the parent, one per part; the last one.
    CVQISImplExPtr AddChain(ULONGLONG parentId, const std::vector<std::wstring>& parts);
    // A new item as the items module makes one (next id, scan-data and file groups, flags
    // 0x180), entered in the module but below no parent; the module's CreateIS makes its
    // items this way.
    CVQISImplExPtr Create();

    std::shared_ptr<CCatModuleISTestDouble> module = std::make_shared<CCatModuleISTestDouble>();

private:
    std::unique_ptr<attrtest::CTestProvider> m_scanData;
    std::unique_ptr<attrtest::CTestProvider> m_file;
    ULONGLONG m_nextId = 1;
};
