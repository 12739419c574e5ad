/*
 * Finds the rows of a storage table that cannot be reached from its root, and moves a row below
 * another parent under a given name. The search loads each row's id, parent, name and kind into
 * memory, then follows the parents upwards from one row after another until the answer for that
 * chain is known. The answer is kept in the state of the rows passed, so no stretch of a chain is
 * walked twice. A CVQError on the way is stored in CVQErrorGlobal and comes back as a code.
 */
#include "database/tablestorage/StorageTableTree.h"

#include "core/errors/VQError.h"
#include "database/interfaces/CRecordSetI.h"
#include "database/interfaces/RecordValueConv.h"

#include <algorithm>
#include <unordered_map>

namespace RKDB {

namespace {

// A walk sets state to 1 on entering the row and to 2 or 3 when it ends, so a 1 can only come from
// the walk still under way.
struct SStorageRowNode {
    LONGLONG parent = 0;
    std::wstring name;
    bool storage = false;
    int state = 0; // 0 not seen, 1 on the chain being followed, 2 reaches the root, 3 does not
};

} // namespace

HRESULT FindUnreachableStorageRows(CConnectionI& connection, const std::wstring& table, SUnreachableStorageRows& found)
{
    found = {};
    try {
        std::unordered_map<LONGLONG, SStorageRowNode> rows;
        std::vector<LONGLONG> order;
        auto command = connection.CreateCommand();
        command->SetText(L"select rowid, ID_Parent, STR_Title, NUM_Attrs from " + table + L" order by rowid");
        std::shared_ptr<CRecordSetI> set;
        ThrowIfFailed(command->Execute(set));
        for (HRESULT hr = set->MoveFirst(); !set->IsEOF(); hr = set->MoveNext()) {
            ThrowIfFailed(hr);
            std::shared_ptr<CRecordI> record;
            ThrowIfFailed(set->GetRecord(record));
            std::int64_t id = 0, parent = 0, attrs = 0;
            VARIANT value;
            ThrowIfFailed(record->GetValue(0, value));
            VariantToInt64OrThrow(value, id);
            ThrowIfFailed(record->GetValue(1, value));
            if (value.vt != VT_NULL && value.vt != VT_EMPTY)
                VariantToInt64OrThrow(value, parent);
            ThrowIfFailed(record->GetValue(3, value));
            if (value.vt != VT_NULL && value.vt != VT_EMPTY)
                VariantToInt64OrThrow(value, attrs);
            SStorageRowNode node;
            node.parent = parent;
            // Only the lowest bit tells a sub-storage from a file; a NULL was left at 0 and so
            // gives a file.
            node.storage = (attrs & 1) != 0;
            ThrowIfFailed(record->GetValue(2, value));
            if (value.vt == VT_BSTR)
                node.name = value.bstrVal;
            rows[id] = std::move(node);
            // The map has no order of its own; this list makes the walks start in ascending rowid.
            order.push_back(id);
        }
        std::vector<SStorageRowNode*> chain;
        for (LONGLONG id : order) {
            SStorageRowNode& start = rows[id];
            if (start.state >= 2)
                continue;
            chain.clear();
            LONGLONG current = id;
            SStorageRowNode* at = &start;
            // Stays 3 unless the walk gets to parent 0 or to a row already answered. Running into
            // a row of state 3 leaves top false, because the walk that marked it has reported the
            // top.
            int answer = 3;
            bool top = false;
            for (;;) {
                if (at->state >= 2) {
                    answer = at->state;
                    break;
                }
                if (at->state == 1) {
                    top = true; // a loop: the row that closes it is put back
                    break;
                }
                at->state = 1;
                chain.push_back(at);
                if (at->parent == 0) {
                    answer = 2;
                    break;
                }
                const auto parent = rows.find(at->parent);
                if (parent == rows.end() || !parent->second.storage) {
                    top = true; // its parent is gone, or is no storage
                    break;
                }
                current = at->parent;
                at = &parent->second;
            }
            if (answer == 3 && top) {
                // The row the chain stopped at: the last one on it.
                const LONGLONG topId = chain.empty() ? id : current;
                const SStorageRowNode& node = rows[topId];
                // Example: row 3 has parent 7, 7 has parent 8 and 8 has parent 7. The walk from 3
                // chains 3, 7 and 8, meets 7 again and reports 7 alone, while count grows by 3.
                found.tops.push_back({topId, node.name, node.storage});
            }
            for (SStorageRowNode* member : chain) {
                member->state = answer;
                found.count += answer == 3 ? 1 : 0;
            }
        }
        return S_OK;
    } catch (const CVQError& e) {
        found = {};
        return CVQErrorGlobal::Store(e);
    }
}

// The parent is not checked here: a row placed below itself or one of its own descendants would
// form a new loop.
HRESULT PlaceStorageRow(CConnectionI& connection, const std::wstring& table, LONGLONG row, LONGLONG parent,
                        const std::wstring& name)
{
    try {
        auto command = connection.CreateCommand();
        command->SetText(L"update " + table + L" set ID_Parent=?, STR_Title=? where rowid=?");
        ThrowIfFailed(command->Prepare());
        ThrowIfFailed(command->SetParam(0, qbwin::MakeVariantI8(parent)));
        ThrowIfFailed(command->SetParam(1, qbwin::MakeVariantBstr(name)));
        ThrowIfFailed(command->SetParam(2, qbwin::MakeVariantI8(row)));
        return command->Execute();
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

} // namespace RKDB
