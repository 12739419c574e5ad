/*
 * Keeps the service entries of a profile: a default list and one list for each named space, all
 * sorted by UTF-16 code units so that lookups can use binary search. Reads go through the selected
 * space and fall back to the default list, while edits name their space and create it when needed.
 * Entries are stored with their own copies of the options. Changes to the lists or the selection
 * raise m_generation, by which CActiveProfile knows that its remembered answers are out of date.
 */
#include "scan/profiles/CProfile.h"

#include "core/archive/CVQPropSetImpl.h"
#include "core/archive/VQPropSetHelpers.h"

#include <algorithm>
#include <stdexcept>

namespace VQScan {

namespace {

// Walks a wide text as the UTF-16 code units it encodes to.
class CUtf16Units {
public:
    explicit CUtf16Units(std::wstring_view text) : m_text(text) {}
    // False at the end.
    bool Next(char16_t& unit)
    {
        // The second half of a surrogate pair waits here. 0 can mean "none", because a low
        // surrogate is at least 0xDC00.
        if (m_low) {
            unit = m_low;
            m_low = 0;
            return true;
        }
        if (m_pos >= m_text.size())
            return false;
        const auto c = static_cast<char32_t>(m_text[m_pos++]);
        // Values beyond the Unicode range are cut to their low 16 bits, so the walk goes on even
        // over malformed text.
        if (c < 0x10000 || c > 0x10FFFF) {
            unit = static_cast<char16_t>(c);
            return true;
        }
        // U+1F600 gives v = 0xF600 and so the units 0xD83D and 0xDE00.
        const char32_t v = c - 0x10000;
        unit = static_cast<char16_t>(0xD800 + (v >> 10));
        m_low = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        return true;
    }

private:
    std::wstring_view m_text;
    std::size_t m_pos = 0;
    char16_t m_low = 0;
};

bool EntryLess(const SServiceEntry& entry, std::wstring_view name)
{
    return CompareUtf16Ordinal(entry.name, name) < 0;
}

std::vector<SServiceEntry>::iterator LowerBound(std::vector<SServiceEntry>& list, std::wstring_view name)
{
    return std::lower_bound(list.begin(), list.end(), name, EntryLess);
}

// Keeps the list sorted and free of duplicate names: an entry whose name is already present is
// replaced in place.
void PutSorted(std::vector<SServiceEntry>& list, SServiceEntry entry)
{
    auto at = LowerBound(list, entry.name);
    if (at != list.end() && at->name == entry.name)
        *at = std::move(entry);
    else
        list.insert(at, std::move(entry));
}

// Copying the entry alone would share the option set through its pointer, and a change made
// through one entry would show in the other.
SServiceEntry OwnCopy(const SServiceEntry& entry)
{
    SServiceEntry copy = entry;
    copy.options = CopyOptionSet(entry.options);
    return copy;
}

} // namespace

// Differs from comparing code points only where surrogates meet units from 0xE000 up: U+1F600
// sorts before U+FF5E, because 0xD83D is less than 0xFF5E. The lists are sorted and searched with
// this order, so both uses must change together.
int CompareUtf16Ordinal(std::wstring_view a, std::wstring_view b)
{
    CUtf16Units ua(a);
    CUtf16Units ub(b);
    for (;;) {
        char16_t x = 0;
        char16_t y = 0;
        const bool hasX = ua.Next(x);
        const bool hasY = ub.Next(y);
        // When one text is the beginning of the other, the shorter comes first.
        if (!hasX || !hasY)
            return hasX ? 1 : (hasY ? -1 : 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
}

// A null source gives an empty set, so the result is never null.
CVQPropSetPtr CopyOptionSet(const CVQPropSetPtr& source)
{
    auto copy = std::make_shared<CVQPropSetImpl>();
    if (source)
        CopyAllPropSetValues(*copy, *source);
    return copy;
}

void CProfile::SetName(std::wstring name)
{
    m_name = std::move(name);
    m_modified = true;
}

void CProfile::SetDescription(std::wstring description)
{
    m_description = std::move(description);
    m_modified = true;
}

void CProfile::SetGUID(const GUID& guid)
{
    m_guid = guid;
    m_modified = true;
}

void CProfile::SelectSpace(std::wstring_view space)
{
    // Selecting the same space again keeps the generation, and with it the answers remembered by
    // callers.
    if (space != m_selectedSpace) {
        m_selectedSpace.assign(space);
        ++m_generation;
    }
}

const SSpaceBlock* CProfile::FindBlock(std::wstring_view space) const
{
    for (const SSpaceBlock& block : m_spaces) {
        if (block.name == space)
            return &block;
    }
    return nullptr;
}

// A selected space without a list of its own uses the default list.
const SSpaceBlock& CProfile::SelectedBlock() const
{
    if (m_selectedSpace.empty())
        return m_default;
    const SSpaceBlock* block = FindBlock(m_selectedSpace);
    return block ? *block : m_default;
}

// Creates an empty list for an unknown space. From then on SelectedBlock finds that list and no
// longer falls back to the default one.
SSpaceBlock& CProfile::BlockFor(std::wstring_view space)
{
    if (space.empty())
        return m_default;
    if (const SSpaceBlock* found = FindBlock(space))
        return const_cast<SSpaceBlock&>(*found);
    m_spaces.push_back(SSpaceBlock{std::wstring(space), {}});
    return m_spaces.back();
}

std::size_t CProfile::GetServiceCount() const
{
    return SelectedBlock().entries.size();
}

// Throws std::out_of_range for a bad index. The reference points into the list, so adding or
// removing entries can invalidate it.
const SServiceEntry& CProfile::GetServiceAt(std::size_t index) const
{
    return SelectedBlock().entries.at(index);
}

// On success the copy handed out still shares its option set with the stored entry. When nothing
// is found, entry is left untouched.
bool CProfile::FindServiceEntry(std::wstring_view service, SServiceEntry& entry) const
{
    const auto& list = SelectedBlock().entries;
    auto at = std::lower_bound(list.begin(), list.end(), service, EntryLess);
    if (at == list.end() || at->name != service)
        return false;
    entry = *at;
    return true;
}

void CProfile::AddServiceEntry(std::wstring_view space, const SServiceEntry& entry)
{
    PutSorted(BlockFor(space).entries, OwnCopy(entry));
    m_modified = true;
    ++m_generation;
}

void CProfile::RemoveServiceEntry(std::wstring_view space, std::wstring_view service)
{
    // Checked first because BlockFor would create the missing space.
    if (!space.empty() && !HasSpace(space))
        return;
    auto& list = BlockFor(space).entries;
    auto at = LowerBound(list, service);
    if (at != list.end() && at->name == service)
        list.erase(at);
    ++m_generation;
}

bool CProfile::HasSpace(std::wstring_view space) const
{
    return FindBlock(space) != nullptr;
}

void CProfile::CopyDefaultToSpace(std::wstring_view space)
{
    if (space.empty())
        return; // the default list is already itself
    // The copies are complete before the target list is replaced, and they arrive already sorted.
    std::vector<SServiceEntry> copies;
    copies.reserve(m_default.entries.size());
    for (const SServiceEntry& entry : m_default.entries)
        copies.push_back(OwnCopy(entry));
    BlockFor(space).entries = std::move(copies);
    ++m_generation;
}

const SSpaceBlock& CProfile::GetSpaceAt(std::size_t index) const
{
    return m_spaces.at(index);
}

// Empties the lists only; the profile's name, description, GUID and selected space stay.
void CProfile::Clear()
{
    m_default.name.clear();
    m_default.entries.clear();
    m_spaces.clear();
    m_modified = true;
    ++m_generation;
}

void CProfile::CopyFrom(const CProfile& other)
{
    // Clear below would otherwise empty the source as well.
    if (&other == this)
        return;
    m_selectedSpace.clear();
    Clear(); // a new generation
    m_default.name = other.m_default.name;
    // Appending keeps the order, since the source list is sorted already.
    for (const SServiceEntry& entry : other.m_default.entries)
        m_default.entries.push_back(OwnCopy(entry));
    for (const SSpaceBlock& block : other.m_spaces) {
        for (const SServiceEntry& entry : block.entries)
            AddServiceEntry(block.name, entry);
    }
}

} // namespace VQScan
