#pragma once
// What the tests of the item-view, notes and preview models and of the navigation share: the
// application's models in their list, built in the application's order, over a real
// catalogue that the catalogue model creates; virtual folders as items; and an observer that
// keeps the kinds and hints of the messages it gets.

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/CVQAppModelItemNotesImpl.h"
#include "app/models/CVQAppModelItemPreviewImpl.h"
#include "app/models/VQAppModels.h"
#include "catalog/catalog/CVQCatalog.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "catalog/vfolders/UserItems.h"
#include "services/settings/CVQAppSettings.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/uifw/CGuiExecutorManualImpl.h"
#include "uifw/mvc/CMessageI.h"
#include "uifw/mvc/CSimpleObserver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// The kinds and hints of the messages a model sent, in order.
class CMessageLog : public RKMVC::CSimpleObserver {
public:
    explicit CMessageLog(RKMVC::CSubjectI& subject) { SetSubject(&subject); }
    void Update(RKMVC::CSubjectI*, int hint, RKMVC::CMessageI* message) override
    {
        entries.emplace_back(message ? message->GetKind() : 0, hint);
    }
    std::size_t Count(DWORD kind) const
    {
        std::size_t count = 0;
        for (const auto& entry : entries)
            count += entry.first == kind ? 1 : 0;
        return count;
    }
    std::vector<std::pair<DWORD, int>> entries;
};

class AppModelsFixture : public ::testing::Test {
protected:
    // The start-up runs once per process.
    static void SetUpTestSuite()
    {
        static const bool started = InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>());
        ASSERT_TRUE(started);
    }

    void SetUp() override { SetAppModels({catalog, view, notes, preview}); }
    void TearDown() override
    {
        catalog->OnAppExit();
        ClearAppModels();
    }

    void OpenCatalog(const std::string& name = "items.vqdb")
    {
        ASSERT_EQ(catalog->CreateCatalog(dir.WPath(name)), S_OK);
        ASSERT_EQ(catalog->GetCatalog()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    }
    // A virtual folder below the root of the open catalogue.
    CVQISPtr AddItem(const std::wstring& name)
    {
        CVQISPtr item;
        EXPECT_EQ(AddVirtualFolder(name, root, &item), S_OK);
        return item;
    }
    static SISKey KeyOf(const CVQISPtr& item)
    {
        SISKey key;
        EXPECT_EQ(GetISRef(*item, key), 1);
        return key;
    }

    ScopedTempDir dir;
    std::shared_ptr<CVQAppSettings> settings = std::make_shared<CVQAppSettings>();
    std::shared_ptr<CGuiExecutorManualImpl> executor = std::make_shared<CGuiExecutorManualImpl>();
    std::shared_ptr<CVQAppModelCatalogImpl> catalog = std::make_shared<CVQAppModelCatalogImpl>(settings);
    std::shared_ptr<CVQAppModelISViewImpl> view = std::make_shared<CVQAppModelISViewImpl>(executor);
    std::shared_ptr<CVQAppModelItemNotesImpl> notes = std::make_shared<CVQAppModelItemNotesImpl>();
    std::shared_ptr<CVQAppModelItemPreviewImpl> preview = std::make_shared<CVQAppModelItemPreviewImpl>();
    CVQISPtr root;
};
