#pragma once
// A suite over the two drivers of the items a user makes (virtual folders and web links),
// registered with the attribute descriptions and formatters and the shipped string table,
// and a small item tree to make them in: its root is root.

#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/attrinfo/CVQAttrInfoProvidersMap.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/formatters/AttrFormatterRegistration.h"
#include "model/vfolders/CISPDWebLinkImpl.h"
#include "model/vfolders/CVQISPDVFImpl.h"
#include "core/resources/VQResources.h"
#include "testsupport/model/CISTreeTestBuilder.h"

#include <gtest/gtest.h>

#include <memory>

namespace qbtest {

#ifdef QB_DATA_DIR // defined for test programs
class VirtualItemsFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
        RegisterAttrFormatters();
        GetAttrInfoProvidersMap();
        if (!GetISPDPool().GetByName(CVQISPDVFImpl::kName)) {
            GetISPDPool().Register(std::make_shared<CVQISPDVFImpl>());
            GetISPDPool().Register(std::make_shared<CISPDWebLinkImpl>());
        }
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    CISTreeTestBuilder tree;
    CVQISImplExPtr root = tree.Add(0, L"");
};
#endif

} // namespace qbtest
