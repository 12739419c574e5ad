/*
 * Holds the constant menu tables and wraps each command table, together with the one shared group
 * table, in an information object. A row only makes a command available for a menu; whether it
 * applies is decided by a command set builder. A new row in the open group therefore also needs a
 * case in CVQCmdSetBuilderISImpl, which refuses open commands it does not list.
 */
#include "app/commands/VQItemCommandTables.h"

using RKUIMFC::kAppCommandTableEnd;
using RKUIMFC::SAppCommandGroupInfo;
using RKUIMFC::SAppCommandInfo;
using namespace VQItemCmd;

namespace {

// Submenu titles.
constexpr DWORD kShellMenuTitle = 11102;
// The three rows that copy texts carry this same title; rows without a submenu carry 0.
constexpr DWORD kCopyTextsTitle = 807;

// The 5 puts the view group ahead of the groups at 10. The table is passed without a count, so the
// end row must stay last.
constexpr SAppCommandGroupInfo kGroups[] = {
    {kGroupView, 5},
    {kGroupOpen, 10},
    {kGroupEdit, 10},
    {kGroupItemViews, 10},
    {kAppCommandTableEnd, 0},
};

// {command, submenu title, group, order within the group}
constexpr SAppCommandInfo kItemCommands[] = {
    {kShowInList, 0, kGroupOpen, 50},
    {kShowInNewList, 0, kGroupOpen, 50},
    {kScan, 0, kGroupOpen, 90},
    {kNewVirtualFolder, 0, kGroupOpen, 100},
    {kOpenFile, 0, kGroupOpen, 100},
    {kOpenFolder, 0, kGroupOpen, 100},
    {kOpenWebLinks, 0, kGroupOpen, 100},
    {kNewWebLink, 0, kGroupOpen, 100},
    {kUpdate, 0, kGroupOpen, 200},
    {kCopyFiles, 0, kGroupOpen, 200},
    {kShellMenu, kShellMenuTitle, kGroupOpen, 200},
    {kAddToBkmFolder, 0, kGroupOpen, 300},
    {kAddToRememberedBkmFolder, 0, kGroupOpen, 301},
    {kRename, 0, kGroupEdit, 100},
    {kAssignCategories, 0, kGroupEdit, 100},
    {kDelete, 0, kGroupEdit, 100},
    {kCopyAliases, kCopyTextsTitle, kGroupEdit, 100},
    {kCopyOriginalLocations, kCopyTextsTitle, kGroupEdit, 100},
    {kCopyCatalogLocations, kCopyTextsTitle, kGroupEdit, 100},
    {kSaveStoredPreview, 0, kGroupItemViews, 100},
    {kShowPreviewView, 0, kGroupItemViews, 150},
    {kShowPropertiesView, 0, kGroupItemViews, 200},
    {kAppCommandTableEnd, 0, 0, 0},
};

// In CVQCmdSetBuilderISBkmImpl the open group accepts only kShowListFolder, while the edit group
// accepts any id but restricts kDelete. Making a new folder in the list folder passes there
// because its row is in the edit group.
constexpr SAppCommandInfo kBookmarkCommands[] = {
    {kShowListFolder, 0, kGroupOpen, 0},
    {kNewVirtualFolderInListFolder, 0, kGroupEdit, 100},
    {kRename, 0, kGroupEdit, 100},
    {kDelete, 0, kGroupEdit, 100},
    {kAppCommandTableEnd, 0, 0, 0},
};

// These rows sit in the view group, which CVQCmdSetBuilderISImpl accepts for every item and
// CVQCmdSetBuilderISBkmImpl refuses.
constexpr SAppCommandInfo kBkmFolderViewCommands[] = {
    {kLocateInCatalog, 0, kGroupView, 0},
    {kRemoveFromBkmFolder, 0, kGroupView, 100},
    {kMoveToBkmFolder, 0, kGroupView, 100},
    {kAppCommandTableEnd, 0, 0, 0},
};

constexpr SAppCommandInfo kSearchViewCommands[] = {
    {kLocateInCatalog, 0, kGroupView, 0},
    {kAppCommandTableEnd, 0, 0, 0},
};

std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> MakeInfo(const SAppCommandInfo* commands)
{
    // Both tables have static storage, so the pointers handed over stay valid for as long as the
    // program runs.
    return std::make_unique<RKUIMFC::CAppCommandsInfoImpl>(kGroups, commands);
}

} // namespace

const SAppCommandGroupInfo* GetItemCommandGroups()
{
    return kGroups;
}

std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> CreateItemCommandsInfo()
{
    return MakeInfo(kItemCommands);
}

std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> CreateBookmarkCommandsInfo()
{
    return MakeInfo(kBookmarkCommands);
}

std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> CreateBkmFolderViewCommandsInfo()
{
    return MakeInfo(kBkmFolderViewCommands);
}

std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> CreateSearchViewCommandsInfo()
{
    return MakeInfo(kSearchViewCommands);
}
