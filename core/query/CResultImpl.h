/*
 * Holds a search result in memory as a named vector of rows. Readers get a row by index, as a
 * pointer into the vector or as a copy, and can compare change counts to notice edits. It does no
 * locking itself.
 */
#pragma once

#include "core/query/CResultI.h"

#include <vector>

namespace RKGenSearch {

class CResultImpl : public CResultI {
public:
    explicit CResultImpl(std::wstring name) : m_name(std::move(name)) {}

    std::wstring GetName() const override { return m_name; }
    std::uint32_t GetChangeCount() const override { return m_changeCount; }
    void BeginUpdate() override {}
    void EndUpdate() override {}
    std::size_t GetRowCount() const override { return m_rows.size(); }
    bool GetRow(std::size_t index, const Row*& row) const override;
    bool GetRowCopy(std::size_t index, Row& row) const override;
    void Clear() override;
    std::size_t AddRow(const Row& row) override;

private:
    std::vector<Row> m_rows;
    std::wstring m_name;
    std::uint32_t m_changeCount = 0;
};

} // namespace RKGenSearch
