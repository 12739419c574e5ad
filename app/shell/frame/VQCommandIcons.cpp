#include "app/shell/frame/VQCommandIcons.h"

#include "model/icons/CVQIconThemeSystemImpl.h"
#include "platform/ui/commands/CCommandActions.h"

#include <QAction>
#include <QIcon>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace QBUI {

namespace {

struct SCommandIcon {
    UINT id;
    const wchar_t* name;
};

// In command order; the menus (data/rcdll/menus) and toolbars (data/rcdll/toolbars) name
// the commands.
constexpr SCommandIcon kCommandIcons[] = {
    {101, L"document-new"},               // New Catalog
    {102, L"document-open"},              // Open Catalog
    {103, L"document-save"},              // Save Catalog
    {105, L"window-close"},               // Close Catalog
    {121, L"document-send"},              // Export Catalog to XML
    {122, L"insert-object"},              // Import Catalog from XML
    {132, L"folder-new"},                 // New Virtual Folder
    {133, L"accessories-text-editor"},    // Rename
    {134, L"emblem-default"},             // Assign Categories
    {135, L"edit-delete"},                // Delete
    {137, L"insert-link"},                // New Web Link
    {138, L"edit-select-all"},            // Select All
    {140, L"go-jump"},                    // Move To
    {161, L"list-add"},                   // Add Disc or Folder
    {163, L"emblem-documents"},           // Categories
    {165, L"system-search"},              // Locate in Catalog
    {166, L"document-properties"},        // Scan Profiles
    {167, L"document-revert"},            // Repair Catalog
    {168, L"edit-clear"},                 // Compact Catalog
    {169, L"view-refresh"},               // Update
    {181, L"preferences-system"},         // Options
    {185, L"insert-link"},                // Import Web Links
    {187, L"x-office-document"},          // Report
    {201, L"help-contents"},              // Help Contents
    {202, L"help-about"},                 // About
    {203, L"applications-internet"},      // Quillbrook on the Web
    {205, L"help-browser"},               // Support Page
    {206, L"dialog-information"},         // Tip of the Day
    {207, L"system-software-update"},     // Check for Updates
    {208, L"mail-message-new"},           // Report a Problem
    {209, L"mail-forward"},               // Suggest a Feature
    {210, L"mail-reply-sender"},          // General Feedback
    {211, L"document-open"},              // Open (an item)
    {212, L"folder-open"},                // Open Containing Folder
    {213, L"applications-internet"},      // Open Web Links
    {214, L"edit-copy"},                  // Copy Files To
    {215, L"go-jump"},                    // Show in Catalog List
    {216, L"document-save-as"},           // Save Stored Preview As
    {217, L"tab-new"},                    // Show in New Catalog List
    {218, L"bookmark-new"},               // Add to Bookmark Folder
    {219, L"list-remove"},                // Remove from Bookmark Folder
    {220, L"go-jump"},                    // Move to Another Bookmark Folder
    {221, L"user-bookmarks"},             // Add to Last Bookmark Folder
    {231, L"view-fullscreen"},            // View mode (drop-down)
    {232, L"x-office-presentation"},      // Large Icons
    {233, L"text-x-generic"},             // List
    {234, L"document-properties"},        // Details
    {235, L"image-x-generic"},            // Thumbnails
    {236, L"x-office-spreadsheet"},       // Report view
    {241, L"edit-copy"},                  // Preview: copy
    {242, L"document-save-as"},           // Preview: save
    {243, L"image-x-generic"},            // Preview: source file
    {244, L"zoom-in"},                    // Preview: zoom in
    {245, L"zoom-out"},                   // Preview: zoom out
    {246, L"zoom-original"},              // Preview: actual size
    {247, L"zoom-fit-best"},              // Preview: fit
    {249, L"window-new"},                 // Preview: dock or undock
    {251, L"view-fullscreen"},            // Preview: full screen
    {261, L"document-new"},               // Notes: new note
    {262, L"edit-delete"},                // Notes: delete note
    {263, L"go-next"},                    // Notes: next note
    {264, L"go-previous"},                // Notes: previous note
    {521, L"format-indent-more"},         // Description from Alias
    {522, L"go-first"},                   // Previous View
    {767, L"edit-find"},                  // Run Quick Search
    {768, L"view-restore"},               // Reuse Result View
    {774, L"go-down"},                    // Quick-search options
    {801, L"edit-find-replace"},          // Search with Form
    {802, L"text-x-generic"},             // Quick search: Names
    {803, L"drive-harddisk"},             // Quick search: Original Locations
    {804, L"folder"},                     // Quick search: Catalog Locations
    {808, L"edit-find"},                  // Quick Search
    {901, L"system-search"},              // Search Results
    {902, L"document-properties"},        // Item Properties
    {903, L"folder-remote"},              // Catalog Tree
    {904, L"tab-new"},                    // New Catalog List
    {905, L"go-previous"},                // Back
    {906, L"go-next"},                    // Forward
    {907, L"go-up"},                      // Up One Level
    {909, L"edit-find-replace"},          // Search Form
    {910, L"text-x-generic-template"},    // Scan Log
    {915, L"folder"},                     // Catalog List
    {916, L"accessories-text-editor"},    // Item Notes
    {917, L"image-x-generic"},            // Item Preview
    {919, L"dialog-information"},         // Catalog Overview
    {920, L"go-down"},                    // Next item (detail views)
    {921, L"go-up"},                      // Previous item (detail views)
    {922, L"x-office-spreadsheet"},       // Inventory
    {923, L"contact-new"},                // Persons
    {10301, L"tab-new"},                  // Show as Tab
    {10302, L"window-new"},               // Show as Docking Pane
    {10308, L"window-close"},             // Close All Tabs
    {10309, L"window-close"},             // Close All But This
    {57665, L"application-exit"},         // Exit
};

} // namespace

const wchar_t* GetCommandIconName(UINT commandId)
{
    const auto found = std::lower_bound(std::begin(kCommandIcons), std::end(kCommandIcons), commandId,
                                        [](const SCommandIcon& entry, UINT id) { return entry.id < id; });
    return found != std::end(kCommandIcons) && found->id == commandId ? found->name : nullptr;
}

std::vector<std::pair<UINT, const wchar_t*>> GetCommandIconTable()
{
    std::vector<std::pair<UINT, const wchar_t*>> table;
    for (const SCommandIcon& entry : kCommandIcons)
        table.emplace_back(entry.id, entry.name);
    return table;
}

void EnsureCommandIconTheme()
{
    // Without a desktop's platform theme (a plain X server, the offscreen platform) the
    // toolkit looks in its resources only: the freedesktop folders are added, as the item
    // model's theme reads them.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = data + QStringLiteral("/icons");
        if (!paths.contains(icons))
            paths << icons;
    }
    if (paths != QIcon::themeSearchPaths())
        QIcon::setThemeSearchPaths(paths);
    const QString theme = QString::fromWCharArray(CVQIconThemeSystemImpl::kDefaultTheme);
    if (QIcon::fallbackThemeName() != theme)
        QIcon::setFallbackThemeName(theme);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(theme);
}

void ApplyCommandIcons(QBUI::CCommandActions& actions)
{
    EnsureCommandIconTheme();
    for (const SCommandIcon& entry : kCommandIcons) {
        if (QAction* action = actions.FindAction(static_cast<int>(entry.id)))
            action->setIcon(QIcon::fromTheme(QString::fromWCharArray(entry.name)));
    }
}

} // namespace QBUI
