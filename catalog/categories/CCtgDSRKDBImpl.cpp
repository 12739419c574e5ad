/*
 * Maps categories to table rows through helpers that exist only between OnAttach and OnDetach.
 * Additions use the record adder, updates go through the finder, and loading walks the whole
 * table. Deletions are collected in a set and reach the table as one statement at detach. A second
 * list, cut into sections by the savepoints' start counts, lets a rollback withdraw just the
 * deletions noted since that savepoint began.
 */
#include "catalog/categories/CCtgDSRKDBImpl.h"

#include "catalog/module/CatalogErrors.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "core/log/CRKLog.h"
#include "database/interfaces/CTableRecIDGen.h"
#include "database/interfaces/RecordValueConv.h"
#include "database/interfaces/SqlHelpers.h"
#include "database/interfaces/TableHelpers.h"
#include "database/sqlite/CRecFinder.h"

#include <algorithm>

namespace {

constexpr const wchar_t* kColCategory = L"ID_Category";
constexpr const wchar_t* kColText = L"STR_Text";
constexpr const wchar_t* kColParent = L"ID_Parent";

// A top-level category keeps NULL in ID_Parent.
VARIANT ParentVariant(const CVQISCategoryI& category)
{
    // No parent and a parent with id 0 are treated alike, so the module's root, which has id 0,
    // never appears in the column as a number.
    const auto parent = category.GetParent();
    const LONGLONG id = parent ? parent->GetID() : 0;
    return id ? qbwin::MakeVariantI8(id) : qbwin::MakeVariantNull();
}

} // namespace

CCtgDSRKDBImpl::CCtgDSRKDBImpl(std::shared_ptr<CDSTypeRKDBI> adapter) : m_adapter(std::move(adapter))
{
    VQVerifyNotNull(m_adapter);
    m_adapter->SetListener(this);
}

// The adapter holds a plain pointer to this object, and it may outlive the data source through its
// other owners, so the pointer is withdrawn here.
CCtgDSRKDBImpl::~CCtgDSRKDBImpl() { m_adapter->SetListener(nullptr); }

void CCtgDSRKDBImpl::OnAttach(const std::shared_ptr<RKDB::CConnectionI>& connection)
{
    VQVerifyNotNull(connection);
    auto catalog = connection->GetCatalog();
    VQVerifyNotNull(catalog);
    EnsureCatalogTable(*catalog, kTblCategories);
    std::shared_ptr<RKDB::CRecFinder> finder;
    ThrowIfFailed(connection->CreateRecFinder(kTblCategories, kColCategory, finder));
    std::shared_ptr<RKDB::CRecordAddI> add;
    ThrowIfFailed(connection->CreateRecordAdd(kTblCategories, add));
    // The finder and adder wait in locals until this last step that can fail is done, so an
    // exception leaves the members as they were. m_connection is what CheckAttached tests.
    m_idGen = RKDB::CTableRecIDGen::GetNextID(*connection, kTblCategories, kColCategory);
    m_finder = std::move(finder);
    m_add = std::move(add);
    m_connection = connection;
}

void CCtgDSRKDBImpl::OnDetach()
{
    // The deletion needs the connection and may throw, so it comes before the resets.
    if (m_connection && !m_pendingDeletes.empty()) {
        ThrowIfFailed(RKDB::ExecuteSQL(*m_connection, MakeDeleteStatement(m_pendingDeletes)));
        m_pendingDeletes.clear();
    }
    m_idGen.reset();
    m_finder.reset();
    m_add.reset();
    m_connection.reset();
}

std::wstring CCtgDSRKDBImpl::MakeDeleteStatement(const std::set<LONGLONG>& ids)
{
    // Ids 3 and 7 give a list ending in "in (3, 7)". OnDetach calls this only with a non-empty
    // set.
    std::wstring sql = L"DELETE FROM ";
    sql += kTblCategories;
    sql += L" where ID_Category in (";
    bool first = true;
    for (const LONGLONG id : ids) {
        if (!first)
            sql += L", ";
        first = false;
        // Ids are positive; a damaged row's negative id is matched as SQLite holds it.
        sql += std::to_wstring(id);
    }
    sql += L')';
    return sql;
}

void CCtgDSRKDBImpl::CheckAttached() const
{
    if (!m_connection)
        throw CVQError(E_UNEXPECTED, L"The categories of the catalogue are not attached to its file.");
}

bool CCtgDSRKDBImpl::DeleteCategory(LONGLONG id)
{
    // An id that was already pending is not listed again. Otherwise rolling back this savepoint
    // would also withdraw a deletion noted before it began.
    if (m_pendingDeletes.insert(id).second && !m_savepointNoted.empty())
        m_notedInside.push_back(id);
    return true;
}

void CCtgDSRKDBImpl::OnSavepointEnded(bool kept)
{
    if (m_savepointNoted.empty())
        return;
    // With two ids listed when the savepoint began and a third noted since, before is 2: a
    // rollback withdraws only the third and cuts the list back to two.
    const std::size_t before = std::min(m_savepointNoted.back(), m_notedInside.size());
    m_savepointNoted.pop_back();
    if (!kept) {
        // The rows are the file's again.
        for (std::size_t i = before; i < m_notedInside.size(); ++i)
            m_pendingDeletes.erase(m_notedInside[i]);
        m_notedInside.resize(before);
    } else if (m_savepointNoted.empty()) {
        // Keeping an inner savepoint leaves its ids listed, because an outer one may still roll
        // back and must withdraw them too. Only the end of the outermost empties the list.
        m_notedInside.clear();
    }
}

bool CCtgDSRKDBImpl::AddCategory(const CVQISCategoryI& category)
{
    try {
        CheckAttached();
        ThrowIfFailed(m_add->PrepareNew());
        ThrowIfFailed(m_add->SetValue(kColCategory, qbwin::MakeVariantI8(category.GetID())));
        ThrowIfFailed(m_add->SetValue(kColParent, ParentVariant(category)));
        ThrowIfFailed(m_add->SetValue(kColText, qbwin::MakeVariantBstr(category.GetText())));
        ThrowIfFailed(m_add->Update());
        return true;
    } catch (const CVQError& e) {
        return AnswerFailedWrite(L"CCtgDSRKDBImpl::AddCategory", e);
    }
}

bool CCtgDSRKDBImpl::UpdateCategory(const CVQISCategoryI& category)
{
    try {
        CheckAttached();
        std::shared_ptr<RKDB::CRecordI> row;
        // The row must already exist; an update does not fall back to an insert.
        VQVerify(m_finder->FindRecord(qbwin::MakeVariantI8(category.GetID()), row));
        ThrowIfFailed(row->SetValue(kColText, qbwin::MakeVariantBstr(category.GetText())));
        ThrowIfFailed(row->SetValue(kColParent, ParentVariant(category)));
        ThrowIfFailed(row->Update());
        return true;
    } catch (const CVQError& e) {
        return AnswerFailedWrite(L"CCtgDSRKDBImpl::UpdateCategory", e);
    }
}

bool CCtgDSRKDBImpl::LoadCategories(std::vector<SCtgRow>& rows)
{
    // The rows are usable only when the answer is true, as a failure midway leaves those read
    // before it in the vector.
    rows.clear();
    try {
        CheckAttached();
        std::shared_ptr<RKDB::CRecordSetI> rs;
        ThrowIfFailed(m_connection->OpenTable(kTblCategories, rs));
        std::shared_ptr<RKDB::CRecordI> record;
        for (ThrowIfFailed(rs->MoveFirst()); !rs->IsEOF(); ThrowIfFailed(rs->MoveNext())) {
            ThrowIfFailed(rs->GetRecord(record));
            SCtgRow row;
            RKDB::GetRecordString(*record, kColText, row.text);
            std::int64_t id = 0;
            RKDB::GetRecordInt64(*record, kColCategory, id);
            row.id = id;
            VARIANT parent;
            ThrowIfFailed(record->GetValue(kColParent, parent));
            if (parent.vt != VT_NULL && parent.vt != VT_EMPTY) {
                // The variable id is used again for the parent; row.id has already taken its own
                // value.
                RKDB::VariantToInt64OrThrow(parent, id);
                row.parentId = id;
            }
            rows.push_back(std::move(row));
        }
        return true;
    } catch (const CVQError& e) {
        return AnswerFailedWrite(L"CCtgDSRKDBImpl::LoadCategories", e);
    }
}
