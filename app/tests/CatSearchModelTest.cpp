// The catalogue-search model over the settings record and its file.

#include "app/models/CVQAppModelCatSearchImpl.h"
#include "services/settings/CVQAppSettings.h"
#include "services/settings/VQAppSettingsFile.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class CatSearchModelTest : public ::testing::Test {
protected:
    // The program's folder (writable: the file goes there) and the user's, in the test's folder.
    SAppSettingsPlaces MakePlaces() const
    {
        // Only the program's folder is created; the user's is just named.
        std::filesystem::create_directories(dir.Path() / "program");
        SAppSettingsPlaces made;
        made.programFolder = dir.WPath("program");
        made.userFolder = dir.WPath("user");
        return made;
    }
    // Reads into a fresh record, so what it returns can't come from the settings object the model
    // shares.
    CVQAppSettings Reloaded() const
    {
        CVQAppSettings read;
        EXPECT_EQ(LoadAppSettings(read, places), S_OK);
        return read;
    }

    ScopedTempDir dir;
    // The initializers build on one another: the places need the temporary folder, and the model
    // needs both the settings and the places. Reordering these members would break that.
    SAppSettingsPlaces places = MakePlaces();
    std::shared_ptr<CVQAppSettings> settings = std::make_shared<CVQAppSettings>();
    std::shared_ptr<CVQAppModelCatSearchImpl> model = std::make_shared<CVQAppModelCatSearchImpl>(settings, places);
};

TEST_F(CatSearchModelTest, TakesTheRecordsDefaults)
{
    // The model starts out empty and takes nothing from the record until it is told to load: the
    // limit is 0 here and 100 after LoadFromSettings.
    EXPECT_EQ(model->GetSearchLimit(), 0u);
    EXPECT_EQ(model->GetTermProperties(), L"");
    model->LoadFromSettings();
    EXPECT_EQ(model->GetSearchType(), 1u);
    EXPECT_EQ(model->GetTermSearchKind(), 0u);
    EXPECT_EQ(model->GetFieldSearchKind(), 0u);
    EXPECT_EQ(model->GetSearchLimit(), 100u);
    EXPECT_EQ(model->GetTermProperties(), L"SDAAls,SDADesc");
    EXPECT_TRUE(model->GetReuseResultView());

    std::shared_ptr<void> self;
    ASSERT_TRUE(model->QueryInterface(GUID_AppModelCatSearch, self));
    EXPECT_EQ(self.get(), static_cast<void*>(model.get()));
}

TEST_F(CatSearchModelTest, OnlyASaveReachesTheRecordAndTheFile)
{
    // Writes the defaults first, so the limit of 100 read back before the model's save comes from
    // an existing file.
    ASSERT_EQ(SaveAppSettings(*settings, places), S_OK);
    model->LoadFromSettings();
    model->SetSearchLimit(250);
    model->SetTermProperties(L"SDAAls");
    model->SetReuseResultView(false);
    EXPECT_EQ(settings->m_dwSearchLimit, 100u);
    EXPECT_EQ(Reloaded().m_dwSearchLimit, 100u);

    ASSERT_EQ(model->SaveToSettings(), S_OK);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "program" / "settings.ini"));
    const CVQAppSettings read = Reloaded();
    EXPECT_EQ(read.m_dwSearchLimit, 250u);
    EXPECT_EQ(read.m_strTermProperties, L"SDAAls");
    EXPECT_FALSE(read.m_bReuseResultView);
    EXPECT_EQ(read.m_dwDefaultType, 1u);
    // Compares whole records, so a field the save changed in only one of the two places would
    // show.
    EXPECT_EQ(read, *settings);
}

} // namespace
