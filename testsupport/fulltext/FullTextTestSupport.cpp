/*
 * Builds what a full-text test feeds to an index or a search: a document reader over a fixed field
 * list, a table storage with its connection, and query objects filled through parameters. The
 * reader derives its field descriptions once from the values, so one index serves both lists.
 * Failures while opening a storage are reported to the running test, not returned.
 */
#include "testsupport/fulltext/FullTextTestSupport.h"

#include "database/tablestorage/CStorageImpl.h"
#include "testsupport/database/DbTestSupport.h"

#include <gtest/gtest.h>

namespace fttest {

CTestDocReader::CTestDocReader(std::vector<SField> fields) : m_fields(std::move(fields))
{
    // Reads the member because the parameter has been moved from. The descriptions do not change
    // after this loop, so the pointers GetFieldInfo gives stay valid as long as the reader.
    for (const SField& field : m_fields)
        m_infos.push_back(RKIdx::SDocFieldInfo{field.name, field.value.vt, field.kind});
}

const RKIdx::SDocFieldInfo* CTestDocReader::GetFieldInfo(std::size_t index)
{
    return index < m_infos.size() ? &m_infos[index] : nullptr;
}

HRESULT CTestDocReader::GetFieldValue(std::size_t index, VARIANT& value)
{
    if (index >= m_fields.size())
        return E_INVALIDARG;
    // VariantCopy clears its target first, so the caller must pass an initialised VARIANT; it then
    // owns the copy.
    return VariantCopy(&value, &m_fields[index].value);
}

std::shared_ptr<RKIdx::CDocReaderI> ItemDoc(std::uint64_t id, const std::wstring& name, const std::wstring& description)
{
    std::vector<SField> fields{
        {L"IS_ID", RKIdx::FIELD_TERM_STORED, qbwin::MakeVariantUI8(id)},
        {L"SDAAls", RKIdx::FIELD_TEXT, qbwin::MakeVariantBstr(name)},
    };
    if (!description.empty())
        fields.push_back({L"SDADesc", RKIdx::FIELD_TEXT, qbwin::MakeVariantBstr(description)});
    return std::make_shared<CTestDocReader>(std::move(fields));
}

STableStorage OpenTableStorage(const std::wstring& path)
{
    STableStorage result;
    if (path.empty()) {
        result.connection = dbtest::OpenMemory();
    } else {
        result.connection = dbtest::NewConnection();
        const HRESULT opened = result.connection->Open(path);
        if (opened != S_OK) {
            EXPECT_EQ(result.connection->Create(path), S_OK);
        }
    }
    // EXPECT_EQ records a failure but does not leave the function, so the caller may then get an
    // empty storage.
    EXPECT_EQ(RKDB::OpenTableStorage(result.connection, L"tblCMStorage", false, result.storage), S_OK);
    return result;
}

RKGenSearch::CQueryPtr TextQuery(const std::wstring& text, const std::wstring& fields, std::int32_t defaultOp)
{
    auto query = std::make_shared<RKGenSearch::CQueryGenImpl>();
    query->SetParam(RKGenSearch::QPARAM_KIND, std::int32_t{1});
    query->SetParam(RKGenSearch::QPARAM_TEXT, text);
    query->SetParam(RKGenSearch::QPARAM_FIELD_LIST, fields);
    query->SetParam(RKGenSearch::QPARAM_DEFAULT_OP, defaultOp);
    return query;
}

RKGenSearch::CQueryPtr FieldQuery(const std::wstring& field, const std::wstring& text)
{
    auto query = std::make_shared<RKGenSearch::CQueryGenImpl>();
    query->SetParam(RKGenSearch::QPARAM_KIND, std::int32_t{3});
    query->SetParam(RKGenSearch::QPARAM_TEXT, text);
    query->SetParam(RKGenSearch::QPARAM_FIELD, field);
    return query;
}

} // namespace fttest
