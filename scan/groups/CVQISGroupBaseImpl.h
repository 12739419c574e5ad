#pragma once
// The id and the name of an item group; the filter is the derived group's.

#include "scan/groups/CVQISGroupI.h"

class CVQISGroupBaseImpl : public CVQISGroupI {
public:
    std::uint32_t GetID() const override { return m_id; }
    const std::wstring& GetName() const override { return m_name; }
    void SetName(const std::wstring& name) override { m_name = name; }

protected:
    // An empty name until the owner sets one.
    explicit CVQISGroupBaseImpl(std::uint32_t id) : m_id(id) {}

private:
    std::wstring m_name;
    const std::uint32_t m_id;
};
