#include "catalog/module/CVQCatEventsISScanI.h"
#include "catalog/module/CVQCatModuleClearDataI.h"
#include "catalog/module/CVQCatModuleFileCheckI.h"
#include "catalog/module/CVQCatModuleRepairI.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/module/CVQCatModuleISSearchI.h"
#include "core/resources/VQResources.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "testsupport/catalog/ItemCatalogFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// {A25A66E7-9D26-46F7-8D13-2B3ABFD332C1}: the items module's older interface id, which
// files and callers of older versions still ask for.
constexpr GUID kIIDCatModuleISOld =
    qbwin::MakeGuid(0xA25A66E7, 0x9D26, 0x46F7, {0x8D, 0x13, 0x2B, 0x3A, 0xBF, 0xD3, 0x32, 0xC1});

// Every interface id a module of the program may be asked for.
const GUID* const kAskedIids[] = {
    &IID_CVQCatModuleAppStgI,      &IID_CVQCatModuleISI,      &kIIDCatModuleISOld,
    &IID_CVQCatModuleISCtgI,       &IID_CVQCatModuleISSearchI, &IID_CVQCatModuleISSearchI_Old,
    &IID_CVQCatModuleISNotesI,     &IID_VQReadISMediaCatModuleI, &IID_VQReadISMediaCatModuleI_Old,
    &IID_VQISPreviewCatModuleI,    &IID_VQISFTIndexCatModuleI, &IID_VQBkmFoldersCatModuleI,
    &IID_CVQCatModuleRepairI,      &IID_CVQCatModuleFileCheckI, &IID_CVQCatModuleClearDataI,
    &IID_CVQCatEventsISScanI,
};

struct SModuleCase {
    const char* name;
    const GUID* module;
    // The interfaces it answers; every other one of kAskedIids is refused.
    std::vector<const GUID*> answers;
    // Its version word; none for a module that gives no information.
    std::optional<WORD> version;
};

const SModuleCase kModules[] = {
    {"application storage", &GUID_CM_AppStg, {&IID_CVQCatModuleAppStgI, &IID_CVQCatModuleRepairI}, kVerAppStgModule},
    {"items",
     &GUID_CM_ISBase,
     {&IID_CVQCatModuleISI, &kIIDCatModuleISOld, &IID_CVQCatModuleRepairI, &IID_CVQCatModuleFileCheckI},
     kVerISBase},
    {"categories", &GUID_CM_ISCtg, {&IID_CVQCatModuleISCtgI}, kVerISCtg},
    {"attribute search",
     &GUID_CM_ISAttrSrch,
     {&IID_CVQCatModuleISSearchI, &IID_CVQCatModuleISSearchI_Old, &IID_CVQCatModuleRepairI,
      &IID_CVQCatModuleFileCheckI, &IID_CVQCatModuleClearDataI, &IID_CVQCatEventsISScanI},
     MakeVersionWord(1, 0)},
    {"notes",
     &GUID_CM_ISNotes,
     {&IID_CVQCatModuleISNotesI, &IID_CVQCatModuleRepairI, &IID_CVQCatModuleFileCheckI, &IID_CVQCatModuleClearDataI},
     kVerISNotes},
    {"media reading", &GUID_CM_ISMediaReader, {&IID_VQReadISMediaCatModuleI, &IID_VQReadISMediaCatModuleI_Old}, {}},
    {"previews",
     &GUID_CM_ISPreview,
     {&IID_VQISPreviewCatModuleI, &IID_CVQCatModuleRepairI, &IID_CVQCatModuleFileCheckI, &IID_CVQCatModuleClearDataI},
     kVerISPreview},
    {"file contents",
     &GUID_CM_ISFTIndex,
     {&IID_VQISFTIndexCatModuleI, &IID_CVQCatModuleRepairI, &IID_CVQCatModuleFileCheckI, &IID_CVQCatModuleClearDataI},
     MakeVersionWord(1, 0)},
    {"bookmark folders", &GUID_CM_ISBkmFolders, {&IID_VQBkmFoldersCatModuleI}, {}},
};

// The address of the module as the optional interface iid names; null for any other id.
const void* AsOptional(const CVQCatModulePtr& module, const GUID& iid)
{
    if (iid == IID_CVQCatModuleRepairI)
        return dynamic_cast<CVQCatModuleRepairI*>(module.get());
    if (iid == IID_CVQCatModuleFileCheckI)
        return dynamic_cast<CVQCatModuleFileCheckI*>(module.get());
    if (iid == IID_CVQCatModuleClearDataI)
        return dynamic_cast<CVQCatModuleClearDataI*>(module.get());
    if (iid == IID_CVQCatEventsISScanI)
        return dynamic_cast<CVQCatEventsISScanI*>(module.get());
    return nullptr;
}

class CatalogModules : public ::testing::Test, public ItemCatalogFixture {
protected:
    CatalogModules() : ItemCatalogFixture(std::vector<GUID>{}) {}
    ~CatalogModules() override { Close(); }
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }
};

// What the catalogue and the windows ask a module: its interfaces (its own under every id
// it was known by, and each optional interface it implements, as itself) and its information.
TEST_F(CatalogModules, EachModuleAnswersItsInterfacesAndInformation)
{
    Create();
    for (const SModuleCase& c : kModules) {
        SCOPED_TRACE(c.name);
        const CVQCatModulePtr module = LoadedModule<CVQCatModuleI>(*c.module);
        ASSERT_NE(module, nullptr);
        for (const GUID* iid : kAskedIids) {
            const bool expected = std::find(c.answers.begin(), c.answers.end(), iid) != c.answers.end();
            std::shared_ptr<void> out = std::make_shared<int>(0); // a refusal empties it
            EXPECT_EQ(module->QueryInterface(*iid, out), expected) << qbwin::GuidToString(*iid);
            EXPECT_EQ(out != nullptr, expected) << qbwin::GuidToString(*iid);
            if (expected && AsOptional(module, *iid)) {
                EXPECT_EQ(out.get(), AsOptional(module, *iid)) << qbwin::GuidToString(*iid);
            }
        }
        std::shared_ptr<CVQCatModuleInfoI> info = std::make_shared<CVQCatModuleInfoImpl>(GUID_NULL, 0);
        module->GetModuleInfo(info);
        if (!c.version) {
            EXPECT_EQ(info, nullptr);
            continue;
        }
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetModuleGUID(), *c.module);
        EXPECT_EQ(info->GetVersion(), *c.version);
        std::shared_ptr<CVQCatModuleInfoI> again;
        module->GetModuleInfo(again);
        EXPECT_EQ(again, info) << "made once";
        if (auto clear = std::dynamic_pointer_cast<CVQCatModuleClearDataI>(module)) {
            EXPECT_EQ(clear->GetModuleGUID(), *c.module);
        }
    }
}

} // namespace
