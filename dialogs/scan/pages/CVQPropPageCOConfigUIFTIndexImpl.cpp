/*
 * Lets the user choose by check boxes which file types a document-filter reader handles, and keeps
 * the resulting masks text in step with the boxes. The filter list is loaded first, the masks row
 * makes one box per record from it, and the row's Apply stores the joined text. Single box changes
 * arrive through event(), bulk changes through RunCommand and SetChecked; both recompute the text
 * of the parent item with JoinCheckedMasks. That text is what gets saved, so a box must not change
 * without it.
 */
#include "dialogs/scan/pages/CVQPropPageCOConfigUIFTIndexImpl.h"

#include "core/archive/VQPropSetHelpers.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "dialogs/scan/optionrows/COptionRows.h"
#include "fulltext/extract/IFilterListFile.h"
#include "platform/ui/widgets/WndMessageEvent.h"
#include "uifw/propgrid/PropGridNotify.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/propgrid/CPropertyGridWnd.h"

#include <QCursor>
#include <QTreeView>
#include <QMenu>

namespace QBUI {

namespace COProps::FTIdx {

namespace {

constexpr const wchar_t* kIFilterReader = L"FTDocRdrFactIFlt";
constexpr PropID kMasksOption = 1;
constexpr UINT kIdsMasksCaption = 10511;
constexpr UINT kIdsMasksDescription = 10512;
constexpr UINT kIdsMasksCategory = 10424;

// The record's extension without its leading dot.
std::wstring ExtensionName(const SIFilterInfo& filter)
{
    // Removes one leading dot if there is one: ".txt" and "txt" both give "txt", and an empty key
    // stays empty.
    return !filter.key.empty() && filter.key.front() == L'.' ? filter.key.substr(1) : filter.key;
}

} // namespace

// For "*.doc, *.txt" the result is {doc, txt}: the empty pieces between neighbouring separators
// are skipped, and the set merges repeated names. Case is kept, so "DOC" and "doc" are different
// names.
std::set<std::wstring> SplitFileMasks(std::wstring_view masks)
{
    std::set<std::wstring> names;
    std::size_t start = 0;
    while (start < masks.size()) {
        const std::size_t end = masks.find_first_of(L" *.,", start);
        const std::size_t stop = end == std::wstring_view::npos ? masks.size() : end;
        if (stop > start)
            names.emplace(masks.substr(start, stop - start));
        // Steps over the separator. After the last name this is one past the size, which ends the
        // loop.
        start = stop + 1;
    }
    return names;
}

// Follows the order of the boxes, not that of the stored text. With doc and txt ticked it gives
// "*.doc, *.txt", which SplitFileMasks takes apart into the same names; with nothing ticked it
// gives an empty string.
std::wstring JoinCheckedMasks(const CPropGridItem& masks)
{
    std::wstring value;
    for (const CPropGridItemPtr& box : masks.GetChildren()) {
        if (!box->GetCheck())
            continue;
        if (!value.empty())
            value += L", ";
        value += L"*." + box->GetCaption();
    }
    return value;
}

// Takes the space and the profile from the context but always names the document-filter reader as
// the object, so the caller may leave the object name empty. The filter list is held by reference,
// not copied.
CPropItemIFilterFileMasksImpl::CPropItemIFilterFileMasksImpl(const SRowBuildContext& context,
                                                             const std::vector<SIFilterInfo>& filters)
    : CPropItemBaseImpl({context.spaceName, kIFilterReader, context.profile}, kIdsMasksCaption, kIdsMasksDescription,
                        kIdsMasksCategory),
      m_filters(filters)
{
}

CPropGridItemPtr CPropItemIFilterFileMasksImpl::CreateGridItem()
{
    if (m_item)
        return m_item;
    const CVQPropSetPtr options = ReadOptions(false);
    std::wstring stored;
    if (!GetPropString(options, kMasksOption, stored))
        throw CVQError(E_FAIL, kInternalErrorText);
    const std::set<std::wstring> names = SplitFileMasks(stored);
    CPropGridItemPtr item = CPropGridItem::MakeCheckGroup();
    SetTexts(*item);
    for (const SIFilterInfo& filter : m_filters) {
        const std::wstring name = ExtensionName(filter);
        // The box starts ticked if its name occurs in the stored masks, compared exactly,
        // including case.
        CPropGridItemPtr box = CPropGridItem::MakeCheck(names.count(name) != 0);
        box->SetCaption(name);
        box->SetDescription(filter.description.empty() ? filter.filterName
                                                       : filter.description + L" (" + filter.filterName + L")");
        item->AddChild(box);
    }
    // The value is joined from the boxes, not taken from the stored text, and is made the default
    // too, so the item starts out unchanged. If "*.doc, *.xyz" is stored and no filter has xyz,
    // the item shows "*.doc" without counting as edited.
    const std::wstring value = JoinCheckedMasks(*item);
    item->SetValue(value);
    item->SetDefaultValue(value);
    m_item = item;
    return m_item;
}

void CPropItemIFilterFileMasksImpl::Apply()
{
    if (!m_item || !m_item->IsValueChanged())
        return;
    ReadOptions(true)->SetValue(kMasksOption, PropValue(m_item->GetText()));
    Profile().SetModified();
    // The written value becomes the new default, so applying again without a further edit writes
    // nothing.
    m_item->SetDefaultValue(m_item->GetValue());
}

} // namespace COProps::FTIdx

CVQPropPageCOConfigUIFTIndexImpl::CVQPropPageCOConfigUIFTIndexImpl(const std::wstring& displayName,
                                                                   std::shared_ptr<VQScan::CProfile> profile,
                                                                   CVQPropPageScanProfileContextPtr context,
                                                                   FilterListLoader loader)
    : CVQPropPageCOConfigUIDefaultImpl(displayName, std::move(profile), std::move(context)), m_loader(std::move(loader))
{
    // Without a loader from the caller, the list is loaded from the file if its path can be found,
    // and built directly otherwise.
    if (!m_loader) {
        m_loader = [](std::vector<SIFilterInfo>& filters) {
            std::wstring path;
            if (GetIFiltersFilePath(path))
                LoadIFilterList(path, filters);
            else
                BuildIFilterList(filters);
        };
    }
}

void CVQPropPageCOConfigUIFTIndexImpl::OnInitPage()
{
    // The list must be complete before the base class runs, because its OnInitPage calls
    // BuildRows, which passes m_filters to the masks row. Later rebuilds use this same list
    // without loading it again.
    m_filters.clear();
    m_loader(m_filters);
    CVQPropPageCOConfigUIDefaultImpl::OnInitPage();
}

// The masks row always comes first and is also kept in m_masksRow, so that the page can reach its
// item later. The plain-text rows are added only if their creation succeeds as a whole; otherwise
// the page has the masks row alone.
void CVQPropPageCOConfigUIFTIndexImpl::BuildRows(const std::wstring& spaceName, CPropItemArray& rows)
{
    rows.clear();
    m_masksRow = std::make_shared<COProps::FTIdx::CPropItemIFilterFileMasksImpl>(
        COProps::SRowBuildContext{spaceName, {}, GetProfile()}, m_filters);
    rows.push_back(m_masksRow);
    CPropItemArray plainText;
    if (COProps::CreatePagePropItems({spaceName, L"FTDocRdrFactPT", GetProfile()}, plainText))
        rows.insert(rows.end(), plainText.begin(), plainText.end());
}

CPropGridItemPtr CVQPropPageCOConfigUIFTIndexImpl::GetMasksItem() const
{
    if (!m_masksRow || !GetGrid())
        return nullptr;
    try {
        // The row returns the item it has kept, so this is the same object the grid displays. If
        // the item could not be made before, this tries again and answers null on another failure.
        return m_masksRow->CreateGridItem();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Compares addresses, not captions, so a plain-text row that happens to have the same caption as a
// box is not mistaken for one.
CPropGridItemPtr CVQPropPageCOConfigUIFTIndexImpl::GroupOf(const CPropGridItem& item) const
{
    CPropGridItemPtr masks = GetMasksItem();
    if (!masks)
        return nullptr;
    if (masks.get() == &item)
        return masks;
    for (const CPropGridItemPtr& box : masks->GetChildren())
        if (box.get() == &item)
            return masks;
    return nullptr;
}

// Sets the boxes whose captions are in names and leaves the others as they are. The parent text is
// joined once, after the last box, since it depends on all of them. The grid must exist, which
// RunCommand ensures by getting the masks item first.
void CVQPropPageCOConfigUIFTIndexImpl::SetChecked(CPropGridItem& masks, const std::set<std::wstring>& names,
                                                  bool checked)
{
    for (const CPropGridItemPtr& box : masks.GetChildren())
        if (names.count(box->GetCaption()))
            box->SetValue(checked);
    masks.SetValue(COProps::FTIdx::JoinCheckedMasks(masks));
    GetGrid()->RefreshValues();
}

// Turns each command into a set of captions and a tick state, then leaves the change to
// SetChecked. Unknown ids, a missing masks item and an unsuitable selection change nothing.
void CVQPropPageCOConfigUIFTIndexImpl::RunCommand(UINT id)
{
    RunUserActionGuarded(L"CVQPropPageCOConfigUIFTIndexImpl::RunCommand", [&] {
        CPropGridItemPtr masks = GetMasksItem();
        if (!masks)
            return;
        std::set<std::wstring> names;
        bool checked = id == kCmdCheckAll || id == kCmdCheckFilter;
        if (id == kCmdCheckAll || id == kCmdClearAll) {
            for (const CPropGridItemPtr& box : masks->GetChildren())
                names.insert(box->GetCaption());
        } else if (id == kCmdCheckFilter || id == kCmdClearFilter) {
            const CPropGridItem* selected = GetGrid()->ItemAt(GetGrid()->Tree()->currentIndex());
            // The two filter commands need a box to start from; the masks item itself belongs to
            // no single filter.
            if (!selected || selected == masks.get() || GroupOf(*selected) != masks)
                return;
            const SIFilterInfo* record = nullptr;
            // Captions have no leading dot, so it is put back for the comparison. If several
            // records share the key, the first one decides the handler.
            for (const SIFilterInfo& filter : m_filters)
                if (filter.key == L"." + selected->GetCaption() && !record)
                    record = &filter;
            if (!record)
                return;
            // Collects every type with the same handler. If .doc and .dot share one, a command on
            // the doc box changes both boxes.
            for (const SIFilterInfo& filter : m_filters)
                if (filter.handler == record->handler)
                    names.insert(filter.key.substr(1));
        } else {
            return;
        }
        SetChecked(*masks, names, checked);
    });
}

// The masks item gets the two commands for all types, a box also the two for its filter. The page
// is the parent, but a caller may delete the menu earlier, as Qt then takes it off its parent.
QMenu* CVQPropPageCOConfigUIFTIndexImpl::CreateContextMenu(const CPropGridItem& item)
{
    const CPropGridItemPtr masks = GroupOf(item);
    if (!masks)
        return nullptr;
    auto* menu = new QMenu(this);
    std::vector<UINT> ids{kCmdCheckAll, kCmdClearAll};
    if (masks.get() != &item) {
        ids.push_back(kCmdCheckFilter);
        ids.push_back(kCmdClearFilter);
    }
    for (UINT id : ids) {
        std::wstring text;
        // The command ids double as the resource ids of the menu texts.
        LoadResString(id, text);
        QAction* action = menu->addAction(QString::fromStdWString(text));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
    return menu;
}

bool CVQPropPageCOConfigUIFTIndexImpl::event(QEvent* e)
{
    if (e->type() != QBUI::CWndMessageEvent::EventType())
        return CVQPropPageCOConfigUIDefaultImpl::event(e);
    const auto* message = static_cast<QBUI::CWndMessageEvent*>(e);
    // Only converted here; the pointer is not followed until the message is known to be a grid
    // notification.
    auto* item = reinterpret_cast<CPropGridItem*>(message->LParam());
    if (message->Message() != kMsgPropGridNotify || !item || !GetGrid())
        return CVQPropPageCOConfigUIDefaultImpl::event(e);
    const CPropGridItemPtr masks = GroupOf(*item);
    if (!masks)
        return CVQPropPageCOConfigUIDefaultImpl::event(e);
    // A changed box needs the parent text joined again. A change of the masks item itself is left
    // out, since its text is the result of that join.
    if (message->WParam() == kPropGridValueChanged && masks.get() != item) {
        masks->SetValue(COProps::FTIdx::JoinCheckedMasks(*masks));
        GetGrid()->RefreshValues();
    } else if (message->WParam() == kPropGridRightClick) {
        const QModelIndex index = GetGrid()->ValueIndexOf(item);
        // The clicked row is made current before the menu opens, because the filter commands work
        // on the current item of the tree.
        if (index.isValid())
            GetGrid()->Tree()->setCurrentIndex(index.siblingAtColumn(0));
        std::unique_ptr<QMenu> menu(CreateContextMenu(*item));
        // Blocks until the menu closes; the chosen command has run by then, and the menu is
        // deleted at the end of this branch.
        if (menu)
            menu->exec(QCursor::pos());
    }
    // Other notifications about the masks item or its boxes end here too, without reaching the
    // base class.
    e->accept();
    return true;
}

} // namespace QBUI
