#pragma once
// The view kinds of the application and one factory per kind. The view manager creates,
// saves and finds views by kind; the UI engine registers every factory of the table, in the
// table's order, when it is attached to the main frame. There is no kind 13.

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

struct SAppViewKindEntry {
    int kind;
    std::function<RKUIMFC::CAppViewFactoryPtr()> createFactory;
};

// The thirteen kinds in registration order: 2, 1, 4, 3, 5, 11, 12, 7, 6, 8, 9, 10, 14.
// Built on first use.
const std::vector<SAppViewKindEntry>& GetAppViewKindTable();

// Registers a new factory of every kind of the table with the manager, in table order.
void RegisterAppViewFactories(RKUIMFC::CAppViewManager& manager);

// Each factory builds its view and the view's window as a child of the parent (a widget
// host): control id 0xE900 for the catalogue list, 0 for the others; the search form starts
// at 100 x 100; item properties, notes and preview are empty dialogs embedded in the parent.
// A window that cannot be made throws the internal-error CVQError and the new view is
// released; the outputs are then left as they were.
class CAppViewFactoryCatTreeImpl : public RKUIMFC::CAppViewFactoryI {
public:
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;
};

class CAppViewFactoryCatListImpl : public RKUIMFC::CAppViewFactoryI {
public:
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;
};

class CAppViewFactoryISPropsImpl : public RKUIMFC::CAppViewFactoryI {
public:
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;
};

class CAppViewFactoryISSearchResLImpl : public RKUIMFC::CAppViewFactoryI {
public:
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;
};

class CAppViewFactoryScanLogImpl : public RKUIMFC::CAppViewFactoryI {
public:
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;
};

class CAppViewFactoryItemPreviewImpl : public RKUIMFC::CAppViewFactoryI {
public:
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;
};

class CAppViewFactoryItemNotesImpl : public RKUIMFC::CAppViewFactoryI {
public:
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;
};

class CAppViewFactoryTestImpl : public RKUIMFC::CAppViewFactoryI {
public:
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;
};

class CAppViewFactoryCatOverviewImpl : public RKUIMFC::CAppViewFactoryI {
public:
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;
};

class CAppViewFactoryISBkmFolderImpl : public RKUIMFC::CAppViewFactoryI {
public:
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;
};

class CAppViewFactorySearchFormImpl : public RKUIMFC::CAppViewFactoryI {
public:
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;
};

namespace Inventory {
class CViewFactoryImpl : public RKUIMFC::CAppViewFactoryI {
public:
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;
};
} // namespace Inventory

namespace Persons {
class CViewFactoryImpl : public RKUIMFC::CAppViewFactoryI {
public:
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;
};
} // namespace Persons

} // namespace QBUI
