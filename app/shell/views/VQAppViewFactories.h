#pragma once
// The view kinds of the application and one factory per kind. The view manager creates,
// saves and finds views by kind; the UI engine registers a factory of every kind of the
// table, in the table's order, when it is attached to the main frame. There is no kind 13.
//
// A window library installs the factory of each kind whose real view it brings
// (InstallAppViewFactory, from its Register<Lib>ViewFactories at start-up, before the
// engine exists). A kind nobody installed gets the shell's placeholder factory: an empty
// CAppViewPlaceholderImpl with the kind's title, interface and window.

#include "uifw/views/CAppViewFactoryI.h"

#include <functional>
#include <vector>

namespace RKUIMFC {
class CAppViewManager;
}

namespace QBUI {

// The view kinds.
inline constexpr int kAppViewCatList = 1;
inline constexpr int kAppViewCatTree = 2;
inline constexpr int kAppViewISSearchRes = 3;
inline constexpr int kAppViewISProps = 4;
inline constexpr int kAppViewScanLog = 5;
inline constexpr int kAppViewItemNotes = 6;
inline constexpr int kAppViewItemPreview = 7;
inline constexpr int kAppViewTest = 8;
inline constexpr int kAppViewCatOverview = 9;
inline constexpr int kAppViewISBkmFolder = 10;
inline constexpr int kAppViewInventory = 11;
inline constexpr int kAppViewPersons = 12;
inline constexpr int kAppViewSearchForm = 14;

// The control id of the catalogue list's window (the one view with a control id).
inline constexpr UINT kCatListControlId = 0xE900;

using AppViewFactoryMaker = std::function<RKUIMFC::CAppViewFactoryPtr()>;

struct SAppViewKindEntry {
    int kind;
    AppViewFactoryMaker createFactory;
};

// Makes the factory of the kind from now on, in place of the placeholder (or of an earlier
// installation). E_INVALIDARG as CVQError for a kind the table does not hold or an empty
// maker. GUI thread, before the engine registers the factories.
void InstallAppViewFactory(int kind, AppViewFactoryMaker create);
// Back to the placeholder for the kind (tests).
void UninstallAppViewFactory(int kind);

// The thirteen kinds in registration order: 2, 1, 4, 3, 5, 11, 12, 7, 6, 8, 9, 10, 14, each
// with the installed factory or the placeholder's.
std::vector<SAppViewKindEntry> GetAppViewKindTable();

// Registers a new factory of every kind of the table with the manager, in table order.
void RegisterAppViewFactories(RKUIMFC::CAppViewManager& manager);

// The placeholder factory of a kind of the table (null for another kind): its view and the
// view's window as a child of the parent (a widget host): control id 0xE900 for the
// catalogue list, 0 for the others; the search form starts at 100 x 100; item properties,
// notes and preview are empty dialogs embedded in the parent. A window that cannot be made
// throws the internal-error CVQError and the new view is released; the outputs are then
// left as they were.
RKUIMFC::CAppViewFactoryPtr MakeAppViewPlaceholderFactory(int kind);

} // namespace QBUI
