#pragma once
// The hits of a search: a named table of rows, each a set of fields keyed by field id.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace RKGenSearch {

// A point in time: seconds since 1970-01-01 UTC (shown in local time).
struct STime {
    std::int64_t seconds = 0;
    friend bool operator==(const STime&, const STime&) = default;
};

// Alternatives in this order: 0 integer, 1 time, 2 text, 3 boolean.
using Value = std::variant<std::int64_t, STime, std::wstring, bool>;
using Row = std::map<std::int32_t, Value>;

// Field id under which a full-text hit carries its item id.
constexpr std::int32_t kFieldItemID = 1;

class CResultI {
public:
    virtual ~CResultI() = default;
    virtual std::wstring GetName() const = 0;
    virtual std::uint32_t GetChangeCount() const = 0;
    virtual void BeginUpdate() = 0; // no effect here
    virtual void EndUpdate() = 0;   // no effect here
    virtual std::size_t GetRowCount() const = 0;
    // A pointer to the stored row, valid until the rows change.
    virtual bool GetRow(std::size_t index, const Row*& row) const = 0;
    // Replaces the given row's fields by copies of the stored row's.
    virtual bool GetRowCopy(std::size_t index, Row& row) const = 0;
    virtual void Clear() = 0;
    virtual std::size_t AddRow(const Row& row) = 0;
};

using CResultPtr = std::shared_ptr<CResultI>;

} // namespace RKGenSearch
