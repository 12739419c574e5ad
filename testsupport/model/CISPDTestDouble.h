#pragma once
// An item-kind driver for item tests: a name, a described list of attributes and a
// chosen answer of CreateAttrGroup (S_OK gives a real, empty block group). The driver
// answers of the collection, sorting and pool tests are public fields.

#include "model/coreobjects/CVQCoreObjectBaseImpl.h"
#include "model/item/CVQISPDI.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CISPDTestDouble : public CVQCoreObjectBaseImpl<CVQISPDI> {
public:
    // attrs: {name, type code} in the provider's order.
    CISPDTestDouble(std::wstring name, const std::vector<std::pair<std::wstring, std::uint32_t>>& attrs,
                    HRESULT createResult = S_OK, WORD version = 0x0100);

    const ProvAttrInfoMap& GetAttrInfoMap() const override { return m_map; }
    const ProvAttrInfoList& GetAttrInfoList() const override { return m_list; }
    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) override;
    bool GetCode(std::uint32_t*) const override { return false; }

    HRESULT Scan(const VQScan::SScanQueueElement&, const VQScan::SScanParams&) override { return scanResult; }
    HRESULT ScanChildrenInfo(const VQScan::SScanQueueElement&, const VQScan::SScanParams&,
                             VQScan::NestedElementArray& nested) override
    {
        nested = nestedElements;
        return S_OK;
    }
    HRESULT OpenContainerStorage(const VQScan::SScanQueueElement&, std::shared_ptr<VQAcc::CAccessorI>&,
                                 std::shared_ptr<CVQStorageI>&) override
    {
        return E_UNEXPECTED;
    }
    bool IsContainer() const override { return container; }
    LONG GetLevel() const override { return level; }
    std::wstring GetTypeText(const std::shared_ptr<CVQISI>&) override { return typeText; }
    bool AcceptsFile(const std::wstring& fileName) override { return fileTest && fileTest(fileName); }
    bool IsFileTestByExtension() override { return byExtension; }
    bool HasSecondFileTest() override { return static_cast<bool>(secondFileTest); }
    bool PassesSecondFileTest(const std::wstring& fileName) override
    {
        return secondFileTest && secondFileTest(fileName);
    }

    HRESULT scanResult = S_OK;
    VQScan::NestedElementArray nestedElements;
    bool container = false;
    LONG level = kISPDLevelContent;
    std::wstring typeText;
    std::function<bool(const std::wstring&)> fileTest;       // none: accepts nothing
    std::function<bool(const std::wstring&)> secondFileTest; // none: no second test
    bool byExtension = false;                                 // what fileTest declares

private:
    HRESULT m_createResult;
    ProvAttrInfoMap m_map;
    ProvAttrInfoList m_list;
};
