#pragma once
// The view and search commands' test fixture: the catalogue commands' frame over a real
// catalogue file, with the catalogue-search model in the model list and a catalogue of a
// few folders opened. Included by one test file each.

#include "app/shell/tests/CatalogCommandsFixture.h"

#include "app/models/CVQAppModelCatSearchImpl.h"
#include "app/models/VQISLoadHelpers.h"
#include "app/navigation/CISViewNavigationContext.h"
#include "app/shell/search/CCmdCtrlSearch.h"
#include "app/views/CAppViewISI.h"
#include "app/shell/viewcmds/CCmdCtrlView.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/CAppViewPlaceholderImpl.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "model/helpers/ISTreeHelpers.h"
#include "uifw/views/CAppViewManager.h"

namespace {

// The views that piece together what the commands need of the views still to come: a list
// of found items (its focused item, the results it was given) and the search form.
class CFoundItemsViewDouble : public CAppViewPlaceholderImpl, public CAppViewISI, public CSearchResultsViewI {
public:
    explicit CFoundItemsViewDouble(int viewId) : CAppViewPlaceholderImpl(viewId, true, 901) {}
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override
    {
        auto self = std::static_pointer_cast<CFoundItemsViewDouble>(shared_from_this());
        if (iid == CAppViewISI::GetIID()) {
            out = std::static_pointer_cast<CAppViewISI>(self);
            return true;
        }
        if (iid == CSearchResultsViewI::GetIID()) {
            out = std::static_pointer_cast<CSearchResultsViewI>(self);
            return true;
        }
        return CAppViewPlaceholderImpl::QueryInterface(iid, out);
    }
    bool GetFocusedIS(SISKey& key) override
    {
        key = focused;
        return !focused.IsNull();
    }
    bool CanSelectAll() override { return false; }
    bool EditItemLabel(const CVQISPtr&) override { return false; }
    void SelectAll() override {}
    bool SelectItems(const SISKeyArray&) override { return false; }
    bool GetSelection(SISKey&, SISKeyArray&) override { return false; }
    void ShowResults(const SISKeyArray& keys) override
    {
        ++shows;
        shown = keys;
    }

    SISKey focused;
    SISKeyArray shown;
    int shows = 0;
};

class CSearchFormDouble : public CAppViewPlaceholderImpl, public CSearchFormViewI {
public:
    explicit CSearchFormDouble(int viewId) : CAppViewPlaceholderImpl(viewId, true, 909) {}
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override
    {
        if (iid == CSearchFormViewI::GetIID()) {
            out = std::static_pointer_cast<CSearchFormViewI>(std::static_pointer_cast<CSearchFormDouble>(shared_from_this()));
            return true;
        }
        return CAppViewPlaceholderImpl::QueryInterface(iid, out);
    }
    SSearchFormFields GetFields() const override { return fields; }

    SSearchFormFields fields;
};

// Makes the views of a kind as doubles and keeps them for the test.
template <class View>
class CViewDoubleFactory : public RKUIMFC::CAppViewFactoryI {
public:
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view, std::shared_ptr<CHostWndI>& window) override
    {
        auto made = std::make_shared<View>(viewId);
        window = made->CreateWnd(parent, {});
        view = made;
        views.push_back(made);
    }
    std::vector<std::shared_ptr<View>> views;
};

class ShellCommandsTest : public CatalogCommandsTest {
protected:
    void SetUp() override
    {
        CatalogCommandsTest::SetUp();
        SetAppModels({catalog, view, search});
        Manager().RegisterFactory(kAppViewISSearchRes, foundItems);
        Manager().RegisterFactory(kAppViewSearchForm, forms);
    }

    // Opens a catalogue of `count` virtual folders below the root; their keys in order.
    SISKeyArray OpenWithFolders(int count)
    {
        const std::wstring path = MakeCatalogFile("shown.vqdb", count);
        EXPECT_EQ(OpenCatalogUI(Env(), path, true, {}), S_OK);
        CVQISPtr root;
        EXPECT_EQ(LoadISByRef(RootKey(), root), S_OK);
        SISKeyArray keys;
        if (root) {
            EXPECT_TRUE(ISColToKeys(*GetISChildrenCol(root), keys));
        }
        EXPECT_EQ(keys.size(), static_cast<std::size_t>(count));
        executor->RunPending();
        return keys;
    }

    void MakeCurrent(const SISKey& key)
    {
        CVQISPtr item;
        ASSERT_EQ(LoadISByRef(key, item), S_OK);
        view->SetCurrentIS(item, 0, 0);
    }

    SCmdState State(UINT id) { return QueryCommandState(*frame, id); }
    RKUIMFC::CAppViewManager& Manager() { return *engine->GetViewManager(); }
    RKUIMFC::CAppViewPtr ActiveView()
    {
        RKUIMFC::CAppViewPtr active;
        Manager().GetActiveView(active);
        return active;
    }
    std::size_t ViewsOfKind(int kind)
    {
        std::size_t count = 0;
        for (std::size_t i = 0; i < Manager().GetViewCount(); ++i)
            count += Manager().GetViewKindAt(i) == kind ? 1 : 0;
        return count;
    }

    std::shared_ptr<CViewDoubleFactory<CFoundItemsViewDouble>> foundItems =
        std::make_shared<CViewDoubleFactory<CFoundItemsViewDouble>>();
    std::shared_ptr<CViewDoubleFactory<CSearchFormDouble>> forms = std::make_shared<CViewDoubleFactory<CSearchFormDouble>>();
    std::shared_ptr<CVQAppModelCatSearchImpl> search = std::make_shared<CVQAppModelCatSearchImpl>(settings);
};

} // namespace
