#pragma once
// The items of one update whose element is gone. Those that carry nothing of the user's own
// are deleted at once; those that carry notes or categories (themselves or an item below
// them) are held back until every entry was updated, and then settled in one go: kept when
// the update keeps that kind of data (SScanParams::keepNotes, keepCategories), otherwise
// removed or kept as the user answers one question (notification 136 to the scan's
// callback). Nothing the user wrote is dropped without being told.
//
// Used by the update tasks of one UpdateIS call, on the scan's worker.

#include "scan/base/SScanParams.h"

#include "model/item/CVQCatModuleISI.h"

#include "core/errors/VQError.h"
#include "platform/win/Guid.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace VQScan {

// {0C7E1B7A-5F0E-4F43-9C38-2E4B8C1F6A21}
inline constexpr GUID IID_CVanishedUserDataInfo =
    qbwin::MakeGuid(0x0C7E1B7A, 0x5F0E, 0x4F43, {0x9C, 0x38, 0x2E, 0x4B, 0x8C, 0x1F, 0x6A, 0x21});

// Sent with notification 136: the items gone from the medium that carry notes or
// categories the update does not keep.
class CVanishedUserDataInfo : public CVQQIntI, public std::enable_shared_from_this<CVanishedUserDataInfo> {
public:
    // The notification and its answers; the scan's abort (101) cancels the update, any
    // other answer keeps the items.
    static constexpr LONG kNotify = 136;
    static constexpr LONG kAnswerRemove = 1;
    static constexpr LONG kAnswerKeep = 2;
    // At most this many paths are listed.
    static constexpr std::size_t kMaxPaths = 10;

    CVanishedUserDataInfo(std::size_t count, std::vector<std::wstring> paths)
        : m_count(count), m_paths(std::move(paths))
    {
    }
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;

    // How many items; the paths of the first of them (at most kMaxPaths).
    std::size_t GetCount() const { return m_count; }
    const std::vector<std::wstring>& GetPaths() const { return m_paths; }

private:
    std::size_t m_count;
    std::vector<std::wstring> m_paths;
};

class CUpdateVanished {
public:
    explicit CUpdateVanished(const SScanParams& params);

    // Deletes the items below parentId (their subtrees with them) that carry none of the
    // user's data; holds the others. The ids deleted are appended to deleted (may be null),
    // the parent to the params' removedFrom once for each.
    HRESULT Remove(ULONGLONG parentId, const std::vector<ULONGLONG>& ids, std::vector<std::uint64_t>* deleted);
    // After the last entry: the held items are kept or removed. S_OK, E_ABORT when the user
    // cancelled the update, or the failure of a delete.
    HRESULT Settle(std::vector<std::uint64_t>* deleted);

private:
    struct SCarried {
        bool notes = false;
        bool categories = false;
    };
    struct SHeld {
        ULONGLONG id;
        ULONGLONG parentId;
    };
    SCarried Carried(ULONGLONG id);
    void NoteDeleted(ULONGLONG parentId, const std::vector<ULONGLONG>& ids, std::vector<std::uint64_t>* deleted);
    bool HasCategories(ULONGLONG id);
    std::wstring PathOf(ULONGLONG id) const;

    const SScanParams& m_params;
    CVQCatModuleISPtr m_module;
    // Loaded on the first item asked about.
    std::optional<std::unordered_set<std::uint64_t>> m_noted;
    std::optional<bool> m_categoriesExist;
    std::vector<SHeld> m_held;
    std::vector<SHeld> m_ask; // held, carrying data the update does not keep
};

} // namespace VQScan
