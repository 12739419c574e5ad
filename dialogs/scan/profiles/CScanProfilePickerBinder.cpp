/*
 * Keeps a row list and a profiles manager in step. Refill stores the manager and rebuilds the rows
 * sorted by folded name; the queries lead from the selected or ticked row back to a profile. The
 * link is the number each row carries, the profile's index in the manager, which sorting leaves
 * alone. Those indices go stale when the catalogue gains or loses a profile, so a Refill has to
 * come before the next query.
 */
#include "dialogs/scan/profiles/CScanProfilePickerBinder.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/text/VQStrHelpers.h"

#include <algorithm>

namespace QBUI {

namespace {

constexpr UINT kIdsNoneEntry = 10036;
constexpr UINT kIdsNoneDescription = 10038;

struct SPickerRow {
    std::wstring name;
    std::wstring key; // the name with its case folded, compared as CompareNoCase compares names
    int index;
};

std::wstring FoldedName(const std::wstring& name)
{
    std::wstring key(name.size(), L'\0');
    std::transform(name.begin(), name.end(), key.begin(), FoldCase);
    return key;
}

} // namespace

void CScanProfilePickerBinder::Bind(CScanProfileListI* list, DescriptionSink description)
{
    m_list = list;
    m_description = std::move(description);
}

void CScanProfilePickerBinder::Refill(std::shared_ptr<VQScan::CProfilesManager> profiles)
{
    VQVerifyPtr(m_list);
    m_profiles = std::move(profiles);
    // Read before ResetContent, which takes the rows away.
    int selected = m_list->GetCurSel();
    std::vector<CScanProfileListI::SRow> shown;
    if (m_noneEntry)
        shown.push_back({LoadResStringOrThrow(kIdsNoneEntry), -1});

    std::vector<SPickerRow> rows;
    if (m_profiles) {
        rows.reserve(m_profiles->GetProfileCount());
        VQScan::SProfileInfo info;
        for (std::size_t i = 0; i < m_profiles->GetProfileCount(); ++i) {
            m_profiles->GetProfileInfoAt(i, info);
            rows.push_back({info.name, FoldedName(info.name), static_cast<int>(i)});
        }
    }
    // The names are folded once each, not once per comparison.
    std::sort(rows.begin(), rows.end(), [](const SPickerRow& a, const SPickerRow& b) { return a.key < b.key; });
    shown.reserve(shown.size() + rows.size());
    for (SPickerRow& row : rows)
        shown.push_back({std::move(row.name), row.index});
    m_list->ResetContent();
    m_list->AddRows(shown);

    if (selected < 0)
        selected = 0;
    const int count = m_list->GetCount();
    // With three rows and row 2 selected, a refill to two rows gives 2 >= 2 and selects row 1. It
    // steps back once only: an index that is still out of range, or an empty list, ends as -1
    // below.
    if (selected >= count)
        --selected;
    m_list->SetCurSel(selected >= 0 && selected < count ? selected : -1);
    // Called directly because the owner may have silenced the list's signals during the refill, as
    // CVQDlgManageScanProfiles does.
    UpdateDescription();
}

void CScanProfilePickerBinder::UpdateDescription()
{
    if (!m_list)
        return;
    std::wstring text;
    if (m_list->GetCount() > 0) {
        const int row = m_list->GetCurSel();
        // No selected row counts as -1, like the "none" row, so both show that row's description.
        // A list without rows sends an empty text instead.
        const int index = row >= 0 ? m_list->GetItemData(row) : -1;
        if (index < 0 || !m_profiles) {
            text = LoadResStringOrThrow(kIdsNoneDescription);
        } else {
            VQScan::SProfileInfo info;
            m_profiles->GetProfileInfoAt(static_cast<std::size_t>(index), info);
            text = info.description;
        }
    }
    if (m_description)
        m_description(text);
}

void CScanProfilePickerBinder::SelectProfile(const VQScan::CProfile& profile)
{
    if (!m_list || !m_profiles)
        return;
    VQScan::SProfileInfo info;
    for (std::size_t i = 0; i < m_profiles->GetProfileCount(); ++i) {
        m_profiles->GetProfileInfoAt(i, info);
        if (info.guid != profile.GetGUID())
            continue;
        // Rows are searched by their number because sorting moved them. With "Zip" at index 0,
        // "audio" at index 1 and a "none" row, "audio" is in row 1 and "Zip" in row 2.
        for (int row = 0; row < m_list->GetCount(); ++row) {
            if (m_list->GetItemData(row) == static_cast<int>(i)) {
                m_list->SetCurSel(row);
                UpdateDescription();
                return;
            }
        }
        return;
    }
}

bool CScanProfilePickerBinder::GetSelectedProfile(std::shared_ptr<VQScan::CProfile>& profile) const
{
    if (!m_list || m_list->GetCount() == 0)
        return false;
    // The "none" row can stand in the list without a manager, so having rows does not prove that
    // there is one.
    VQVerifyNotNull(m_profiles);
    const int row = m_list->GetCurSel();
    // The flag is read as it is now, not as it was at the last fill, so SetNoneEntry needs a
    // Refill before row 0 is judged again.
    if (row == 0 && m_noneEntry) {
        profile = m_profiles->GetDefaultProfile();
        return true;
    }
    const int index = row >= 0 ? m_list->GetItemData(row) : -1;
    if (index < 0 || static_cast<std::size_t>(index) >= m_profiles->GetProfileCount())
        throw CVQError(E_INVALIDARG, kInternalErrorText);
    // Loaded into a local first, so the caller's pointer stays as it was when loading fails.
    std::shared_ptr<VQScan::CProfile> loaded;
    ThrowIfFailed(m_profiles->GetProfileAt(static_cast<std::size_t>(index), loaded));
    profile = std::move(loaded);
    return true;
}

bool CScanProfilePickerBinder::IsNoneSelected() const
{
    return m_noneEntry && m_list && m_list->GetCount() > 0 && m_list->GetCurSel() == 0;
}

std::vector<GUID> CScanProfilePickerBinder::GetCheckedProfileIDs() const
{
    std::vector<GUID> ids;
    if (!m_list || !m_list->IsCheckList() || !m_profiles)
        return ids;
    VQScan::SProfileInfo info;
    for (int row = 0; row < m_list->GetCount(); ++row) {
        const int index = m_list->GetItemData(row);
        // A ticked "none" row carries -1 and adds no GUID.
        if (!m_list->GetCheck(row) || index < 0)
            continue;
        m_profiles->GetProfileInfoAt(static_cast<std::size_t>(index), info);
        ids.push_back(info.guid);
    }
    return ids;
}

} // namespace QBUI
