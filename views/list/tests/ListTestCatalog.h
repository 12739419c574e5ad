#pragma once
// The item-list tests' catalogue, opened by the application's models as the program opens
// one, with the display fields registered; rows over it are made by Rows().

#include "views/list/rows/CISListDataAccessISImpl.h"

#include "model/displayfields/CVQCoreTables.h"
#include "model/displayfields/DisplayFieldRegistration.h"
#include "platform/win/StrConv.h"
#include "testsupport/app/ItemListModels.h"
#include "testsupport/services/ItemListCatalog.h"

#include <gtest/gtest.h>

#include <mutex>

class ListTestCatalog : public ReportCatalogTest {
protected:
    static void SetUpTestSuite()
    {
        ReportCatalogTest::SetUpTestSuite();
        static std::once_flag once;
        std::call_once(once, [] {
            GetCoreTables().CreateMembers();
            RegisterDisplayFields();
        });
    }

    // Builds the small catalogue (with the picture preview given) and opens it.
    void OpenSmall(const std::vector<BYTE>& jpeg = {})
    {
        CreateInModels();
        ids = BuildItemListCatalog(*this, jpeg);
    }
    void OpenFiles(int count, SISKeyArray* files = nullptr)
    {
        CreateInModels();
        folder = BuildFolderOfFiles(*this, count, files);
    }
    // The catalogue model makes the catalogue; the fixture builds into it.
    void CreateInModels()
    {
        ASSERT_EQ(models.catalog->CreateCatalog(Path()), S_OK);
        models.executor->RunPending();
        Adopt(models.catalog->GetCatalog());
    }
    void TearDown() override
    {
        Forget();
        ReportCatalogTest::TearDown();
    }

    std::shared_ptr<QBUI::CISListDataAccessISImpl> Rows()
    {
        return std::make_shared<QBUI::CISListDataAccessISImpl>(QBUI::SISListDataEnv{models.catalog, nullptr, nullptr});
    }
    CVQISPtr Load(const SISKey& key)
    {
        CVQISPtr item;
        EXPECT_EQ(models.catalog->GetCatalog()->GetISModule()->GetIS(static_cast<ULONGLONG>(key.id), item), S_OK);
        return item;
    }
    // The name cells of every row, in display order.
    static std::vector<std::wstring> Names(QBUI::CISListDataAccessI& rows)
    {
        std::vector<std::wstring> names;
        for (unsigned r = 0; r < rows.GetRowCount(); ++r)
            names.push_back(rows.GetCellText(r, 1));
        return names;
    }

    CItemListModels models;
    SItemListCatalog ids;
    SISKey folder;
};
