/*
 * Decides which factory makes each view kind and hands the whole set to the view manager. A
 * constant table describes the placeholder of each kind, and a separate map holds the makers
 * installed at run time. GetAppViewKindTable merges the two: an installed maker replaces the
 * placeholder's, while the table alone sets the order. Installing has to come before
 * RegisterAppViewFactories, which passes on finished factories and does not look at the map again
 * afterwards.
 */
#include "app/shell/views/VQAppViewFactories.h"

#include "app/shell/views/CAppViewPlaceholderImpl.h"
#include "core/errors/VQError.h"
#include "uifw/views/CAppViewManager.h"

#include <map>

namespace QBUI {

namespace {

// What the placeholder of a kind is: whether it takes part in the open catalogue (answers
// the program's view interface), the string of its title (0: the string of the view id)
// and how its window is made.
struct SPlaceholderKind {
    int kind;
    bool answersAppView;
    UINT titleId;
    SAppViewWndParams window;
};

// With the defaults the rectangle is empty, so CreateWnd sets no geometry; the search form's 100 x
// 100 rectangle is not empty and is applied.
SAppViewWndParams ChildWindow(UINT controlId = 0, QRect initialRect = {})
{
    SAppViewWndParams params;
    params.controlId = controlId;
    params.initialRect = initialRect;
    return params;
}

SAppViewWndParams EmbeddedDialog()
{
    SAppViewWndParams params;
    params.dialog = true;
    return params;
}

// In registration order.
const std::vector<SPlaceholderKind>& PlaceholderKinds()
{
    // Built on the first call, so it is ready whenever start-up code installs a factory. It is
    // const from then on, which keeps pointers and references to its entries valid.
    static const std::vector<SPlaceholderKind> kinds = {
        {kAppViewCatTree, true, 903, ChildWindow()},
        {kAppViewCatList, true, 915, ChildWindow(kCatListControlId)},
        {kAppViewISProps, true, 902, EmbeddedDialog()},
        {kAppViewISSearchRes, true, 901, ChildWindow()},
        {kAppViewScanLog, false, 910, ChildWindow()},
        {kAppViewInventory, false, 0, ChildWindow()},
        {kAppViewPersons, false, 0, ChildWindow()},
        {kAppViewItemPreview, true, 917, EmbeddedDialog()},
        {kAppViewItemNotes, true, 916, EmbeddedDialog()},
        {kAppViewTest, false, 0, ChildWindow()},
        {kAppViewCatOverview, false, 919, ChildWindow()},
        {kAppViewISBkmFolder, true, 0, ChildWindow()},
        {kAppViewSearchForm, true, 909, ChildWindow(0, QRect(0, 0, 100, 100))},
    };
    return kinds;
}

const SPlaceholderKind* FindPlaceholderKind(int kind)
{
    for (const SPlaceholderKind& entry : PlaceholderKinds()) {
        if (entry.kind == kind)
            return &entry;
    }
    return nullptr;
}

class CAppViewFactoryPlaceholderImpl : public RKUIMFC::CAppViewFactoryI {
public:
    explicit CAppViewFactoryPlaceholderImpl(const SPlaceholderKind& kind) : m_kind(kind) {}

    // Builds the view, then its window; a window that cannot be made leaves the outputs
    // alone and the view is released with the local pointer.
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override
    {
        auto created = std::make_shared<CAppViewPlaceholderImpl>(viewId, m_kind.answersAppView, m_kind.titleId);
        std::shared_ptr<CHostWndI> wnd = created->CreateWnd(parent, m_kind.window);
        view = std::move(created);
        // The view keeps only a weak reference to the window's host, so the receiver of this
        // pointer has to hold it: once the host is gone, GetWnd answers null.
        window = std::move(wnd);
    }

private:
    // Refers to the entry in the static table, not to a copy; a factory must not be built from a
    // temporary entry.
    const SPlaceholderKind& m_kind;
};

std::map<int, AppViewFactoryMaker>& InstalledFactories()
{
    static std::map<int, AppViewFactoryMaker> installed;
    return installed;
}

} // namespace

RKUIMFC::CAppViewFactoryPtr MakeAppViewPlaceholderFactory(int kind)
{
    const SPlaceholderKind* entry = FindPlaceholderKind(kind);
    if (!entry)
        return nullptr;
    return std::make_shared<CAppViewFactoryPlaceholderImpl>(*entry);
}

void InstallAppViewFactory(int kind, AppViewFactoryMaker create)
{
    // Checked before the map is touched, so a refused call (kind 13, say) leaves an earlier
    // installation in place and the map holds only kinds of the table.
    if (!FindPlaceholderKind(kind) || !create)
        throw CVQError(E_INVALIDARG, L"No view kind " + std::to_wstring(kind) + L" to install a factory for");
    InstalledFactories()[kind] = std::move(create);
}

void UninstallAppViewFactory(int kind) { InstalledFactories().erase(kind); }

std::vector<SAppViewKindEntry> GetAppViewKindTable()
{
    std::vector<SAppViewKindEntry> table;
    for (const SPlaceholderKind& entry : PlaceholderKinds()) {
        const auto installed = InstalledFactories().find(entry.kind);
        if (installed != InstalledFactories().end()) {
            // The maker is copied, so a table already handed out does not change with later
            // installations. With a maker installed for kind 1 the order is still 2, 1, 4 and so
            // on; only the second entry's maker differs.
            table.push_back({entry.kind, installed->second});
        } else {
            const int kind = entry.kind;
            // The kind is looked up again when the maker runs; as it comes from the table itself,
            // the lookup finds it.
            table.push_back({kind, [kind] { return MakeAppViewPlaceholderFactory(kind); }});
        }
    }
    return table;
}

void RegisterAppViewFactories(RKUIMFC::CAppViewManager& manager)
{
    for (const SAppViewKindEntry& entry : GetAppViewKindTable())
        manager.RegisterFactory(entry.kind, entry.createFactory());
}

} // namespace QBUI
