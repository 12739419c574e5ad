#pragma once
// A scan task for queue, space and error tests: it holds an item and its ids, keeps the
// origin a nested element gave it, and counts its runs.

#include "scan/queue/CScanTaskI.h"

#include <memory>
#include <utility>

class CScanTaskTestDouble : public VQScan::CScanTaskI {
public:
    explicit CScanTaskTestDouble(CVQISPtr item = nullptr) : m_item(std::move(item)) {}

    HRESULT Execute(const VQScan::SScanQueueElement&, VQScan::CScanTaskQueue&, const VQScan::SScanParams&) override
    {
        ++runs;
        return S_OK;
    }
    std::uint64_t GetId() const override { return m_id; }
    std::uint64_t GetParentId() const override { return m_parentId; }
    void SetId(std::uint64_t id) override { m_id = id; }
    void SetParentId(std::uint64_t id) override { m_parentId = id; }
    HRESULT GetIS(CVQISPtr& item) override
    {
        item = m_item;
        return m_item ? S_OK : E_FAIL;
    }
    void SetInfOrigin(const CVQInfOriginPtr& origin) override { this->origin = origin; }

    CVQInfOriginPtr origin;
    int runs = 0;

private:
    CVQISPtr m_item;
    std::uint64_t m_id = 0;
    std::uint64_t m_parentId = 0;
};
