#pragma once
// What the full-text tests share: documents from a list of fields, storages of both kinds
// an index lives in (memory, and the storage table of a catalogue database), and queries.

#include "database/interfaces/CConnectionI.h"
#include "fulltext/engine/CDocReaderI.h"
#include "fulltext/query/CQueryGenImpl.h"
#include "testsupport/fulltext/CTestMemStorage.h"

#include <memory>
#include <string>
#include <vector>

namespace fttest {

struct SField {
    std::wstring name;
    std::int32_t kind;
    VARIANT value;
};

class CTestDocReader : public RKIdx::CDocReaderI {
public:
    explicit CTestDocReader(std::vector<SField> fields);
    std::size_t GetFieldCount() override { return m_fields.size(); }
    const RKIdx::SDocFieldInfo* GetFieldInfo(std::size_t index) override;
    HRESULT GetFieldValue(std::size_t index, VARIANT& value) override;

private:
    std::vector<SField> m_fields;
    std::vector<RKIdx::SDocFieldInfo> m_infos;
};

// An item document: "IS_ID" (kind 3) and the name in "SDAAls" (kind 6), plus an optional
// description in "SDADesc" (kind 6).
std::shared_ptr<RKIdx::CDocReaderI> ItemDoc(std::uint64_t id, const std::wstring& name,
                                            const std::wstring& description = {});

// A storage table ("tblCMStorage") in a catalogue database kept with the storage.
struct STableStorage {
    std::shared_ptr<RKDB::CConnectionI> connection;
    std::shared_ptr<CVQStorageI> storage;
};
// path empty: a private in-memory database; else the database file at that path, made when missing.
STableStorage OpenTableStorage(const std::wstring& path = {});

// Queries of the three kinds.
RKGenSearch::CQueryPtr TextQuery(const std::wstring& text, const std::wstring& fields = L"SDAAls;SDADesc",
                                 std::int32_t defaultOp = 1);
RKGenSearch::CQueryPtr FieldQuery(const std::wstring& field, const std::wstring& text);

} // namespace fttest
