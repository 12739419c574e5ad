/*
 * Keeps a position in the navigation context's list and mirrors that list in an attached combo
 * box. Each combo entry carries its list index as item data, which leads from a chosen entry back
 * to a key. Syncing to an item or choosing an entry sets the position, and only then can stepping
 * begin. The list can change between calls, so a position is checked against it before a key is
 * read.
 */
#include "views/nav/navigation/CISNavigationCombo.h"

#include "app/models/VQISLoadHelpers.h"
#include "app/navigation/CISViewNavigationContext.h"
#include "core/errors/VQError.h"
#include "model/helpers/ISNameHelpers.h"

#include <algorithm>
#include <utility>

namespace QBUI {

CISNavigationCombo::CISNavigationCombo(const CISViewNavigationContext& context, ItemLoader loader)
    : m_context(context), m_loader(loader ? std::move(loader) : ItemLoader(&LoadISByRef))
{
}

const SISKeyArray& CISNavigationCombo::List() const { return m_context.GetHistory(); }

void CISNavigationCombo::Reset()
{
    if (!m_combo)
        return;
    m_combo->ResetContent();
    m_position = -1;
    m_combo->Enable(!List().empty());
}

// The count is made signed so that count - 1 compares properly with the position. With three
// items, positions 0 and 1 can go on and 2 cannot.
bool CISNavigationCombo::CanGoNext() const
{
    const auto count = static_cast<long long>(List().size());
    return count > 0 && m_position != -1 && m_position < count - 1;
}

bool CISNavigationCombo::CanGoPrevious() const { return !List().empty() && m_position != -1 && m_position > 0; }

// Position and combo selection move together before the index check, and a failed check returns
// false through the catch.
bool CISNavigationCombo::Step(int delta, SISKey& key)
{
    try {
        m_position += delta;
        if (m_combo)
            m_combo->SetCurSel(m_combo->GetCurSel() + delta);
        const SISKeyArray& list = List();
        VQVerify(m_position >= 0 && static_cast<std::size_t>(m_position) < list.size());
        key = list[static_cast<std::size_t>(m_position)];
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

bool CISNavigationCombo::GoNext(SISKey& key) { return CanGoNext() && Step(1, key); }

bool CISNavigationCombo::GoPrevious(SISKey& key) { return CanGoPrevious() && Step(-1, key); }

bool CISNavigationCombo::OnSelEndOk(SISKey& key)
{
    if (!m_combo)
        return false;
    try {
        const int selection = m_combo->GetCurSel();
        if (selection < 0)
            return false;
        // The list index comes from the item data, not from the selection's row; the -1 of a
        // missing entry fails the check below, before the position changes.
        const int index = m_combo->GetItemData(selection);
        const SISKeyArray& list = List();
        VQVerify(index >= 0 && static_cast<std::size_t>(index) < list.size());
        m_position = index;
        key = list[static_cast<std::size_t>(index)];
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

void CISNavigationCombo::Fill()
{
    if (!m_combo)
        return;
    m_combo->ResetContent();
    try {
        const SISKeyArray& list = List();
        // Without a valid position the combo stays empty, as its content is already cleared.
        VQVerify(m_position != -1 && static_cast<std::size_t>(m_position) < list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            CVQISPtr item;
            const HRESULT hr = m_loader(list[i], item);
            // Turns the loader's failure into the exception caught below, so one unreadable item
            // discards the entries added so far.
            if (FAILED(hr))
                throw CVQError(hr, CVQErrorGlobal::Snapshot().GetDescription());
            VQVerifyNotNull(item);
            const int entry = m_combo->AddString(GetISDisplayName(item));
            m_combo->SetItemData(entry, static_cast<int>(i));
            if (static_cast<int>(i) == m_position)
                m_combo->SetCurSel(entry);
        }
    } catch (const CVQError&) {
        m_combo->ResetContent();
    }
}

void CISNavigationCombo::SyncToItem(const SISKey& key)
{
    if (!m_combo)
        return;
    const SISKeyArray& list = List();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == key) {
            // Set before Fill, which checks this position and selects its entry.
            m_position = static_cast<int>(i);
            Fill();
            return;
        }
    }
}

void CISNavigationCombo::Refresh(const SISKeyArray& changed)
{
    if (!m_combo || m_position == -1)
        return;
    const SISKeyArray& list = List();
    for (const SISKey& key : changed) {
        if (std::find(list.begin(), list.end(), key) != list.end()) {
            // One match is enough, because Fill reloads every name.
            Fill();
            return;
        }
    }
}

} // namespace QBUI
