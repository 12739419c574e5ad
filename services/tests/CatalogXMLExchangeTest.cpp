// The catalogue exchange file: the export of a small catalogue as it is written, the round
// trip into another catalogue, and what the import refuses.

#include "services/exchange/xml/CCmdCatalogExportXMLImpl.h"
#include "services/exchange/xml/CCmdCatalogImportXMLImpl.h"
#include "services/exchange/xml/CatalogXMLExport.h"
#include "services/exchange/xml/CatalogXMLImport.h"

#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CVQCatModuleISNotesI.h"
#include "core/archive/VQArchive.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/xml/VQXmlDataTypes.h"
#include "model/attributes/ISAttrFactory.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "core/resources/VQResources.h"
#include "model/categories/CVQCatModuleISCtgI.h"
#include "model/categories/CVQCtgIDBufSerializer.h"
#include "model/categories/CVQISCategoriesColROEx.h"
#include "model/categories/CVQTreeWlkDirectImpl.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/walkers/CVQHorISTreeWalkerImpl.h"
#include "platform/win/StrConv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/catalog/CCatModuleTestDouble.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/core/ScopedXmlLoaderCounter.h"
#include "testsupport/model/CAttrGroupFailingTestDouble.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

CVQISImplExPtr Impl(const CVQISPtr& item)
{
    CVQISImplExPtr impl;
    EXPECT_TRUE(AsISImplEx(item, impl));
    return impl;
}

// The categories of the item's "SDACtg" by their paths.
std::vector<std::wstring> CategoryPaths(const CVQCatalogPtr& catalog, const CVQISPtr& item)
{
    std::vector<std::wstring> paths;
    CVQISAttributePtr attr;
    if (!item->GetAttribute(L"SDACtg", attr) || !attr || attr->IsNull())
        return paths;
    CVQCtgIDBufSerializer ids;
    EXPECT_TRUE(LoadBufSerializable(ids, attr->GetData(), attr->GetDataSize()));
    for (const LONGLONG id : ids.GetIDs()) {
        CVQISCategoryPtr category;
        EXPECT_TRUE(catalog->GetCategoriesModule()->FindCategoryByID(id, category)) << id;
        if (category)
            paths.push_back(category->GetPath());
    }
    return paths;
}

void SetCategories(const CVQISPtr& item, const std::vector<LONGLONG>& ids)
{
    CVQCtgIDBufSerializer list;
    for (const LONGLONG id : ids)
        list.Add(id);
    std::vector<BYTE> bytes;
    std::size_t size = 0;
    SaveBufSerializable(list, bytes, size);
    ASSERT_TRUE(Impl(item)->PutAttribute(
        CreateISAttribute(L"SDACtg", ISATTR_BLOB, bytes.data(), static_cast<std::uint32_t>(size))));
}

// Every category of the tree by its path, in walk order.
std::vector<std::wstring> CategoryTree(const CVQCatalogPtr& catalog)
{
    std::vector<std::wstring> paths;
    CVQTreeWlkDirectImpl walk(catalog->GetCategoriesModule()->GetRoot());
    walk.First();
    for (auto category = walk.Next(); category; category = walk.Next())
        paths.push_back(category->GetPath());
    return paths;
}

// A small catalogue: nested categories with a name used twice, a folder with an accessor
// code and an empty description, files below it with categories, and fixed scan dates.
struct SSmallCatalog {
    ItemCatalogFixture f;
    CVQISPtr disc, sub, a, b;

    SSmallCatalog()
    {
        f.Create();
        const auto ctg = f.Catalog()->GetCategoriesModule();
        const auto music = ctg->AddCategory(L"Music", ctg->GetRoot());
        const auto jazz = ctg->AddCategory(L"Jazz", music);
        ctg->AddCategory(L"Live", jazz);
        const auto video = ctg->AddCategory(L"Video", ctg->GetRoot());
        const auto live = ctg->AddCategory(L"Live", video);

        disc = f.MakeFolder(f.Root(), L"Disc & \u00e9");
        Impl(disc)->SetAccCode(L"FS");
        PutISStringAttr(*Impl(disc), L"SDADesc", L"");
        sub = f.MakeFolder(disc, L"Sub");
        a = f.MakeChild(disc, L"a.txt");
        b = f.MakeChild(sub, L"b.txt");
        SetCategories(a, {jazz->GetID(), live->GetID()});
        for (const auto& item : {f.Root(), disc, sub, a, b})
            PutISDateAttr(*Impl(item), L"SDAScanDate", 0x0102030405060708LL);
    }
};

std::string Export(const CVQCatalogPtr& catalog)
{
    CVQFileMemImpl out;
    EXPECT_EQ(WriteCatalogXML(out, catalog), S_OK) << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
    LONGLONG size = 0;
    out.GetSize(size);
    return std::string(reinterpret_cast<const char*>(out.GetData()), static_cast<std::size_t>(size));
}

} // namespace

// The root item first with "id_parent" 0, the others breadth-first; "acc_code" only where
// there is one; null values as null="true", an empty text as its terminating zero ("AA==");
// categories nested, a name used under two parents, each with its id.
TEST(CatalogXMLExport, ASmallCatalogIsWrittenAsExpected)
{
    SSmallCatalog c;
    const std::string text = Export(c.f.Catalog());
    const char* golden = R"(<?xml version="1.0" encoding="UTF-8"?>
<catalog eng_ver="2.0" xmlns:dt="urn:schemas-microsoft-com:datatypes">
  <catmodule module_id="{CE7281C7-7355-4E3E-BBE2-49972983677B}" module_ver="2.0">
    <categories>
      <category text="Music" id="1">
        <category text="Jazz" id="2">
          <category text="Live" id="3"/>
        </category>
      </category>
      <category text="Video" id="4">
        <category text="Live" id="5"/>
      </category>
    </categories>
  </catmodule>
  <catmodule module_id="{005F5FEC-891F-4A5F-BD6B-19CD991DC752}" module_ver="2.1">
    <is_data>
      <is id="1" id_parent="0" acc_code="AccVirt">
        <is_ispd>
          <ispd ispd_code="DrvVD" ispd_ver="1.0"/>
        </is_ispd>
        <is_attributes>
          <isattr name="SDACRC" null="true"/>
          <isattr name="SDAInfOr" null="true"/>
          <isattr name="SDACtg" null="true"/>
          <isattr name="SDAIcon" dt:dt="bin.base64">ZwA=</isattr>
          <isattr name="SDADesc" null="true"/>
          <isattr name="SDAScanDate" dt:dt="bin.base64">CAcGBQQDAgE=</isattr>
          <isattr name="SDARPart" dt:dt="bin.base64">TXkgQ2F0YWxvZwA=</isattr>
          <isattr name="SDAAls" dt:dt="bin.base64">TXkgQ2F0YWxvZwA=</isattr>
        </is_attributes>
      </is>
      <is id="2" id_parent="1" acc_code="FS">
        <is_ispd>
          <ispd ispd_code="DrvVD" ispd_ver="1.0"/>
        </is_ispd>
        <is_attributes>
          <isattr name="SDACRC" null="true"/>
          <isattr name="SDAInfOr" null="true"/>
          <isattr name="SDACtg" null="true"/>
          <isattr name="SDAIcon" null="true"/>
          <isattr name="SDADesc" dt:dt="bin.base64">AA==</isattr>
          <isattr name="SDAScanDate" dt:dt="bin.base64">CAcGBQQDAgE=</isattr>
          <isattr name="SDARPart" dt:dt="bin.base64">RGlzYyAmIMOpAA==</isattr>
          <isattr name="SDAAls" dt:dt="bin.base64">RGlzYyAmIMOpAA==</isattr>
        </is_attributes>
      </is>
      <is id="3" id_parent="2">
        <is_ispd>
          <ispd ispd_code="DrvVD" ispd_ver="1.0"/>
        </is_ispd>
        <is_attributes>
          <isattr name="SDACRC" null="true"/>
          <isattr name="SDAInfOr" null="true"/>
          <isattr name="SDACtg" null="true"/>
          <isattr name="SDAIcon" null="true"/>
          <isattr name="SDADesc" null="true"/>
          <isattr name="SDAScanDate" dt:dt="bin.base64">CAcGBQQDAgE=</isattr>
          <isattr name="SDARPart" dt:dt="bin.base64">U3ViAA==</isattr>
          <isattr name="SDAAls" dt:dt="bin.base64">U3ViAA==</isattr>
        </is_attributes>
      </is>
      <is id="4" id_parent="2">
        <is_ispd>
          <ispd ispd_code="DrvFSGenericFile" ispd_ver="1.0"/>
        </is_ispd>
        <is_attributes>
          <isattr name="SDACRC" null="true"/>
          <isattr name="SDAInfOr" null="true"/>
          <isattr name="SDACtg" dt:dt="bin.base64">BAAAABAAAAACAAAAAAAAAAUAAAAAAAAA</isattr>
          <isattr name="SDAIcon" null="true"/>
          <isattr name="SDADesc" null="true"/>
          <isattr name="SDAScanDate" dt:dt="bin.base64">CAcGBQQDAgE=</isattr>
          <isattr name="SDARPart" dt:dt="bin.base64">YS50eHQA</isattr>
          <isattr name="SDAAls" dt:dt="bin.base64">YS50eHQA</isattr>
        </is_attributes>
      </is>
      <is id="5" id_parent="3">
        <is_ispd>
          <ispd ispd_code="DrvFSGenericFile" ispd_ver="1.0"/>
        </is_ispd>
        <is_attributes>
          <isattr name="SDACRC" null="true"/>
          <isattr name="SDAInfOr" null="true"/>
          <isattr name="SDACtg" null="true"/>
          <isattr name="SDAIcon" null="true"/>
          <isattr name="SDADesc" null="true"/>
          <isattr name="SDAScanDate" dt:dt="bin.base64">CAcGBQQDAgE=</isattr>
          <isattr name="SDARPart" dt:dt="bin.base64">Yi50eHQA</isattr>
          <isattr name="SDAAls" dt:dt="bin.base64">Yi50eHQA</isattr>
        </is_attributes>
      </is>
    </is_data>
  </catmodule>
</catalog>
)";
    EXPECT_EQ(text, golden);
}

namespace {

// A group that describes an attribute it cannot return.
class CGhostGroup : public CAttrGroupFailingTestDouble {
public:
    void EnumAttrInfo(std::vector<SAttrInfo>& infos) const override
    {
        infos.assign(1, SAttrInfo{L"Ghost", ISATTR_STRING, nullptr, nullptr, 0});
    }
    bool GetAttribute(const std::wstring&, CVQISAttributePtr&) override { return false; }
};

} // namespace

TEST(CatalogXMLExport, AFailurePartWayLeavesTheOldFileAsItWas)
{
    SSmallCatalog c;
    ScopedTempDir dir;
    const auto target = dir.Write("catalog.xml", "old content");
    // An item whose attributes cannot be listed stops the export among the items.
    const auto failing = std::make_shared<CGhostGroup>();
    Impl(c.b)->AddAttrGroup(failing);
    EXPECT_FALSE(SUCCEEDED(ExportCatalogXML(qbwin::Utf8ToWide(target.string()), c.f.Catalog())));
    EXPECT_EQ(ReadFile(target), "old content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);

    // Without the failing group the same export replaces the file.
    Impl(c.b)->ClearAttrGroups();
    ASSERT_EQ(ExportCatalogXML(qbwin::Utf8ToWide(target.string()), c.f.Catalog()), S_OK);
    EXPECT_EQ(ReadFile(target).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog", 0), 0u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
}

namespace {

// One item of a catalogue as the round trip compares it: its place (the index of its parent
// in walk order), drivers, accessor code, attribute bytes (but the category list) and
// categories by path.
struct SItemShape {
    long parent;
    std::vector<std::wstring> drivers;
    std::wstring accCode;
    std::map<std::wstring, std::vector<std::uint8_t>> attrs;
    std::vector<std::wstring> categories;
    bool operator==(const SItemShape&) const = default;
};

std::vector<SItemShape> Shape(const CVQCatalogPtr& catalog, const CVQISPtr& root, std::vector<ULONGLONG>* ids = nullptr)
{
    std::vector<SItemShape> shape;
    std::map<ULONGLONG, long> index{{root->GetID(), -1}};
    CVQHorISTreeWalkerImpl walk;
    walk.Start(root, true);
    for (auto item = walk.GetNext(); item; item = walk.GetNext()) {
        SItemShape s;
        s.parent = index.at(item->GetParentID());
        index[item->GetID()] = static_cast<long>(shape.size());
        for (const auto& d : item->GetISPDs())
            s.drivers.push_back(d->GetName());
        s.accCode = item->GetAccCode() ? item->GetAccCode() : L"";
        std::vector<SAttrInfo> infos;
        item->EnumAttrInfo(infos);
        for (const auto& info : infos) {
            CVQISAttributePtr attr;
            EXPECT_TRUE(item->GetAttribute(info.pszKey, attr));
            if (std::wstring(info.pszKey) != L"SDACtg" && attr && !attr->IsNull())
                s.attrs[info.pszKey].assign(attr->GetData(), attr->GetData() + attr->GetDataSize());
        }
        s.categories = CategoryPaths(catalog, item);
        shape.push_back(std::move(s));
        if (ids)
            ids->push_back(item->GetID());
    }
    return shape;
}

} // namespace

TEST(CatalogXMLImport, ARoundTripGivesTheSameTreeWithNewIdsAndASecondImportMergesCategories)
{
    SSmallCatalog source;
    ScopedTempDir dir;
    const std::wstring file = dir.WPath("exchange.xml");
    source.f.Save();
    ASSERT_EQ(ExportCatalogXML(file, source.f.Catalog()), S_OK);
    // Exporting changes nothing in the catalogue.
    EXPECT_FALSE(source.f.Catalog()->IsModified());
    std::vector<ULONGLONG> sourceIds;
    const auto expected = Shape(source.f.Catalog(), source.f.Root(), &sourceIds);
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(expected[2].categories, (std::vector<std::wstring>{L"Music/Jazz", L"Video/Live"}));

    ItemCatalogFixture target;
    target.Create();
    // An item made before the import keeps its place and moves the new ids on.
    const auto before = target.MakeFolder(target.Root(), L"Before");
    auto command = std::make_shared<CCmdCatalogImportXMLImpl>();
    command->SetCatalog(target.Catalog());
    command->SetPath(file);
    ASSERT_TRUE(command->Execute(nullptr)) << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());

    EXPECT_EQ(CategoryTree(target.Catalog()), CategoryTree(source.f.Catalog()));
    std::vector<ULONGLONG> importedIds;
    auto imported = Shape(target.Catalog(), target.Root(), &importedIds);
    ASSERT_EQ(imported.size(), 1 + expected.size());
    EXPECT_EQ(importedIds.front(), before->GetID());
    imported.erase(imported.begin());
    importedIds.erase(importedIds.begin());
    for (auto& s : imported)
        s.parent = s.parent < 0 ? -1 : s.parent - 1;
    EXPECT_EQ(imported, expected);
    for (std::size_t i = 0; i < importedIds.size(); ++i)
        EXPECT_NE(importedIds[i], sourceIds[i]);

    // The same file again: the categories are found again, the items come twice.
    ASSERT_EQ(ImportCatalogXML(file, target.Catalog()), S_OK)
        << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
    EXPECT_EQ(CategoryTree(target.Catalog()), CategoryTree(source.f.Catalog()));
    const auto twice = Shape(target.Catalog(), target.Root());
    ASSERT_EQ(twice.size(), 1 + 2 * expected.size());
    for (const auto& s : twice)
        if (!s.categories.empty()) {
            EXPECT_EQ(s.categories, expected[2].categories);
        }

    // Saved and opened again, the catalogue holds the same.
    target.Save();
    target.Close();
    target.Open();
    EXPECT_EQ(Shape(target.Catalog(), target.Root()).size(), twice.size());
    EXPECT_EQ(CategoryTree(target.Catalog()), CategoryTree(source.f.Catalog()));
}

TEST(CatalogXMLCommands, AnswerTheCommandInterfaceAndFailWithoutAFile)
{
    ItemCatalogFixture f;
    f.Create();
    for (const std::shared_ptr<CCmdCatalogImpExpXMLBaseImpl>& command :
         {std::shared_ptr<CCmdCatalogImpExpXMLBaseImpl>(std::make_shared<CCmdCatalogExportXMLImpl>()),
          std::shared_ptr<CCmdCatalogImpExpXMLBaseImpl>(std::make_shared<CCmdCatalogImportXMLImpl>())}) {
        command->SetCatalog(f.Catalog());
        EXPECT_FALSE(command->Execute(nullptr));
        std::shared_ptr<void> out;
        EXPECT_TRUE(command->QueryInterface(IID_CVQCommandI, out));
        EXPECT_EQ(out.get(), static_cast<CVQCommandI*>(command.get()));
        EXPECT_FALSE(command->QueryInterface(GUID_CM_ISBase, out));
        EXPECT_FALSE(out);
    }
}

namespace {

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const std::string kOpen = "<catalog eng_ver=\"2.1\" xmlns:dt=\"urn:schemas-microsoft-com:datatypes\">"
                          "<catmodule module_id=\"{CE7281C7-7355-4E3E-BBE2-49972983677B}\" module_ver=\"1.0\">"
                          "<categories/></catmodule>"
                          "<catmodule module_id=\"{005F5FEC-891F-4A5F-BD6B-19CD991DC752}\" module_ver=\"2.1\"><is_data>"
                          "<is id=\"1\" id_parent=\"0\"><is_ispd/><is_attributes/></is>";
const std::string kClose = "</is_data></catmodule></catalog>";

std::string Item(int id, int parent, const std::string& attrs, const std::string& driver = "DrvVD")
{
    return "<is id=\"" + std::to_string(id) + "\" id_parent=\"" + std::to_string(parent) + "\"><is_ispd><ispd ispd_code=\"" +
           driver + "\" ispd_ver=\"1.0\"/></is_ispd><is_attributes>" + attrs + "</is_attributes></is>";
}

std::string Alias(const std::string& base64, const std::string& extra = "")
{
    return "<isattr name=\"SDAAls\"" + extra + " dt:dt=\"bin.base64\">" + base64 + "</isattr>";
}

} // namespace

TEST(CatalogXMLImport, RefusesWhatItCannotTakeAndAttachesNothingThen)
{
    ScopedXmlLoaderCounter loads;
    ScopedTempDir dir;
    const auto secret = dir.Write("secret.txt", "TOPSECRET");
    const std::string url = "file://" + secret.string();

    struct Case {
        const char* what;
        std::string xml;
        bool ok;
        std::vector<std::wstring> aliases; // of the items below the root, in walk order
    };
    const std::string bomb = "<!DOCTYPE catalog [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                             "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>";
    const Case cases[] = {
        {"a module it does not know is passed over",
         kHead + "<catalog><catmodule module_id=\"{00000000-0000-0000-0000-000000000001}\"><is_data>" +
             Item(5, 1, "") + "</is_data></catmodule>" + kOpen.substr(kOpen.find("<catmodule")) +
             Item(2, 1, Alias("QQA=")) + kClose,
         true, {L"A"}},
        {"a duplicate id", kHead + kOpen + Item(2, 1, Alias("QQA=")) + Item(2, 1, Alias("QgA=")) + kClose, false, {}},
        {"a parent that does not come before", kHead + kOpen + Item(2, 1, Alias("QQA=")) + Item(3, 4, "") + kClose,
         false, {}},
        {"an item kind no driver has", kHead + kOpen + Item(2, 1, Alias("QQA="), "DrvNoSuchKind") + kClose, false, {}},
        {"an attribute the item's kinds do not have",
         kHead + kOpen + Item(2, 1, "<isattr name=\"NoSuchAttr\" dt:dt=\"bin.base64\">QQA=</isattr>") + kClose, false, {}},
        {"null=\"false\" is data", kHead + kOpen + Item(2, 1, Alias("QQA=", " null=\"false\"")) + kClose, true, {L"A"}},
        {"null=\"true\" is null", kHead + kOpen + Item(2, 1, Alias("", " null=\"true\"")) + kClose, true, {L""}},
        {"base64 over lines without padding",
         kHead + kOpen + Item(2, 1, Alias("\n  TW9u\r\n  ZGF5\n  AA\n")) + Item(3, 2, Alias("TW9uZGF5AA==")) + kClose, true,
         {L"Monday", L"Monday"}},
        {"an external entity", kHead + "<!DOCTYPE catalog [<!ENTITY x SYSTEM \"" + url + "\">]>" + kOpen +
                                   Item(2, 1, Alias("QQA=")) + "&x;" + kClose,
         false, {}},
        {"an external entity in an attribute", kHead + "<!DOCTYPE catalog [<!ENTITY x SYSTEM \"" + url + "\">]>" +
                                                   kOpen + "<is id=\"2\" id_parent=\"1\" acc_code=\"&x;\"/>" + kClose,
         false, {}},
        {"an expansion bomb", kHead + bomb + kOpen + Item(2, 1, Alias("QQA=")) + "&d;&d;&d;&d;" + kClose, false, {}},
        {"a document cut short", kHead + kOpen + Item(2, 1, Alias("QQA=")), false, {}},
        {"a document cut short after its items", kHead + kOpen + Item(2, 1, Alias("QQA=")) + "</is_data></catmodule><catm",
         false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loads.Reset();
        ItemCatalogFixture f;
        f.Create();
        const auto file = dir.Write("case.xml", c.xml);
        const int cache = f.Catalog()->GetPageCacheKiB();
        const HRESULT hr = ImportCatalogXML(qbwin::Utf8ToWide(file.string()), f.Catalog());
        EXPECT_EQ(SUCCEEDED(hr), c.ok) << std::hex << hr;
        // The import's larger page cache ends with it, whether it failed or not.
        EXPECT_EQ(f.Catalog()->GetPageCacheKiB(), cache);
        if (!c.ok) {
            EXPECT_FALSE(CVQErrorGlobal::Snapshot().GetDescription().empty());
        }
        EXPECT_EQ(loads.GetCalls(), 0);
        std::vector<std::wstring> aliases;
        CVQHorISTreeWalkerImpl walk;
        walk.Start(f.Root(), true);
        for (auto item = walk.GetNext(); item; item = walk.GetNext())
            aliases.push_back(GetISStringAttr(item, L"SDAAls"));
        EXPECT_EQ(aliases, c.aliases);
        // Nothing the import made stays behind outside the tree.
        DWORD count = 0;
        f.Save();
        ASSERT_EQ(f.Catalog()->GetISModule()->GetISCount(count), S_OK);
        EXPECT_EQ(count, 1 + c.aliases.size());
    }
}

// A module's notice of an item that fails while the import attaches its top items ends the
// import with the module's words, and no item the import made stays behind, in the tree or
// outside it: the batches attached before the failing one are deleted with the rest.
TEST(CatalogXMLImport, ANoticeThatFailsAtTheAttachLeavesNothingOutsideTheTree)
{
    ScopedTempDir dir;
    std::string xml = kHead + kOpen;
    constexpr int kTopItems = 600; // more than one batch of the attach
    for (int id = 2; id < 2 + kTopItems; ++id)
        xml += Item(id, 1, "");
    const auto file = dir.Write("many.xml", xml + kClose);
    for (const int failing : {1, 2, 300, kTopItems}) {
        SCOPED_TRACE(failing);
        ItemCatalogFixture f;
        f.Create();
        const auto listener = f.LoadedModule<CCatModuleTestDouble>(GUID_CM_ISAttrSrch);
        ASSERT_TRUE(listener);
        int notices = 0;
        listener->onScanned = [&](const CVQISPtr&) {
            return ++notices == failing ? CVQErrorGlobal::Store(CVQError(E_ACCESSDENIED, L"notice refused")) : S_OK;
        };
        EXPECT_TRUE(FAILED(ImportCatalogXML(qbwin::Utf8ToWide(file.string()), f.Catalog())));
        EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), L"notice refused");
        listener->onScanned = nullptr;
        const auto inTree = [&] {
            std::size_t n = 0;
            CVQHorISTreeWalkerImpl walk;
            walk.Start(f.Root(), true);
            for (auto item = walk.GetNext(); item; item = walk.GetNext())
                ++n;
            return n;
        };
        EXPECT_EQ(inTree(), 0u);
        f.Save();
        DWORD count = 0;
        ASSERT_EQ(f.Catalog()->GetISModule()->GetISCount(count), S_OK);
        EXPECT_EQ(count, 1u);
        SRepairProblem problem;
        EXPECT_EQ(f.Module()->CheckModule(problem), S_FALSE) << qbwin::WideToUtf8(problem.text);
        f.Close();
        f.Open();
        EXPECT_EQ(inTree(), 0u);
    }
}

TEST(CatalogXMLImport, ItemCategoriesFollowTheFilesCategoryIds)
{
    const auto list = [](const std::vector<LONGLONG>& ids) {
        CVQCtgIDBufSerializer serializer;
        for (const LONGLONG id : ids)
            serializer.Add(id);
        std::vector<BYTE> bytes;
        std::size_t size = 0;
        SaveBufSerializable(serializer, bytes, size);
        return "<isattr name=\"SDACtg\" dt:dt=\"bin.base64\">" + DORAVOD::EncodeBase64(bytes.data(), size) + "</isattr>";
    };
    const std::string items = "<catmodule module_id=\"{005F5FEC-891F-4A5F-BD6B-19CD991DC752}\"><is_data>"
                              "<is id=\"1\" id_parent=\"0\"/>" +
                              Item(2, 1, list({11, 99, 12})) + kClose;
    const auto categories = [](const std::string& jazzId) {
        return "<catmodule module_id=\"{CE7281C7-7355-4E3E-BBE2-49972983677B}\"><categories>"
               "<category text=\"Music\" id=\"10\"><category text=\"Jazz\"" +
               jazzId + "/></category><category text=\"Rock\" id=\"12\"/></categories></catmodule>";
    };
    struct Case {
        const char* what;
        std::string xml;
        bool hasList;
        std::vector<std::wstring> categories;
    };
    const Case cases[] = {
        {"ids the file maps are taken, others dropped", kHead + "<catalog>" + categories(" id=\"11\"") + items, true,
         {L"Music/Jazz", L"Rock"}},
        {"a file without category ids gives no category list", kHead + "<catalog>" + categories("") + items, false, {}},
        {"items before any categories give no category list", kHead + "<catalog>" + items, false, {}},
    };
    ScopedTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemCatalogFixture f;
        f.Create();
        const auto file = dir.Write("case.xml", c.xml);
        ASSERT_EQ(ImportCatalogXML(qbwin::Utf8ToWide(file.string()), f.Catalog()), S_OK)
            << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
        const auto& children = f.Root()->GetChildIDs();
        ASSERT_EQ(children.size(), 1u);
        CVQISPtr item;
        ASSERT_EQ(f.Catalog()->GetISModule()->GetIS(children.front(), item), S_OK);
        CVQISAttributePtr attr;
        ASSERT_TRUE(item->GetAttribute(L"SDACtg", attr));
        EXPECT_EQ(!attr->IsNull(), c.hasList);
        EXPECT_EQ(CategoryPaths(f.Catalog(), item), c.categories);
    }
}

namespace {

// The notes of the items in walk order below the root: each item's texts in their order.
std::vector<std::vector<std::wstring>> NotesByPlace(const CVQCatalogPtr& catalog, const CVQISPtr& root,
                                                    const std::shared_ptr<CVQCatModuleISNotesI>& notes)
{
    std::vector<std::vector<std::wstring>> texts;
    CVQHorISTreeWalkerImpl walk;
    walk.Start(root, true);
    for (auto item = walk.GetNext(); item; item = walk.GetNext()) {
        std::vector<CVQISNotePtr> list;
        EXPECT_TRUE(notes->GetISNotes(item->GetID(), list));
        std::vector<std::wstring> own;
        for (const auto& note : list)
            own.push_back(note->GetText());
        texts.push_back(std::move(own));
    }
    (void)catalog;
    return texts;
}

// The bookmark folders by name, each with the places (walk order below the discs' root)
// of its items.
std::map<std::wstring, std::vector<long>> BookmarksByPlace(const CVQCatalogPtr& catalog, const CVQISPtr& discs,
                                                           const std::shared_ptr<VQBkmFolders::CCatModuleI> bookmarks)
{
    std::map<ULONGLONG, long> place;
    CVQHorISTreeWalkerImpl walk;
    walk.Start(discs, true);
    for (auto item = walk.GetNext(); item; item = walk.GetNext())
        place.emplace(item->GetID(), static_cast<long>(place.size()));
    CVQISPtr root;
    EXPECT_EQ(bookmarks->GetRootFolder(root), S_OK);
    std::map<std::wstring, std::vector<long>> folders;
    CVQHorISTreeWalkerImpl folderWalk;
    folderWalk.Start(root, true);
    for (auto folder = folderWalk.GetNext(); folder; folder = folderWalk.GetNext()) {
        std::vector<ULONGLONG> ids;
        EXPECT_EQ(bookmarks->GetFolderItems(folder->GetID(), ids), S_OK);
        auto& places = folders[GetISStringAttr(folder, L"SDAAls")];
        for (ULONGLONG id : ids)
            places.push_back(place.count(id) ? place.at(id) : -1);
        std::sort(places.begin(), places.end());
    }
    (void)catalog;
    return folders;
}

// The notes module indexes its notes by the program's attributes.
class CatalogXMLNotesAndBookmarks : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }
};

} // namespace

// Items, categories, a web link, notes (one with every kind of character a note may hold)
// and bookmark folders with their items go out and come back into an empty catalogue; a
// file written before notes and bookmarks were kept still reads.
TEST_F(CatalogXMLNotesAndBookmarks, ComeBackWithTheItems)
{
    SSmallCatalog source;
    const auto link = source.f.MakeChild(source.disc, L"home page", L"DrvWLnk");
    const auto notes = source.f.LoadedModule<CVQCatModuleISNotesI>(GUID_CM_ISNotes);
    const auto bookmarks = source.f.LoadedModule<VQBkmFolders::CCatModuleI>(GUID_CM_ISBkmFolders);
    ASSERT_TRUE(notes && bookmarks);
    const std::wstring texts[] = {L"first words", L"line one\nline <two> & \"three\"\t\u00e9\u4e2d\U0001F600", L""};
    const std::vector<std::pair<CVQISPtr, std::wstring>> written = {
        {source.a, texts[0]}, {source.a, texts[1]}, {source.sub, texts[2]}, {link, texts[0]}};
    for (const auto& [item, text] : written) {
        CVQISNotePtr note;
        ASSERT_TRUE(notes->AddISNote(item->GetID(), note));
        note->SetText(text);
        ASSERT_TRUE(notes->UpdateISNote(note));
    }
    CVQISPtr bookmarkRoot;
    ASSERT_EQ(bookmarks->GetRootFolder(bookmarkRoot), S_OK);
    const auto favourites = source.f.MakeFolder(bookmarkRoot, L"Favourites");
    const auto inner = source.f.MakeFolder(favourites, L"Inner");
    ASSERT_EQ(bookmarks->AddItems(favourites->GetID(), {source.a->GetID(), link->GetID()}), S_OK);
    ASSERT_EQ(bookmarks->AddItems(inner->GetID(), {source.sub->GetID()}), S_OK);
    source.f.Save();

    ScopedTempDir dir;
    const std::wstring file = dir.WPath("exchange.xml");
    ASSERT_EQ(ExportCatalogXML(file, source.f.Catalog()), S_OK)
        << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
    const std::string text = ReadFile(dir.Path() / "exchange.xml");
    EXPECT_NE(text.find("<note id_is=\""), std::string::npos);
    EXPECT_NE(text.find("<bookmark id_folder=\""), std::string::npos);
    // What comes back must be this; the source goes (one catalogue's notes index at a time).
    const auto expectedShape = Shape(source.f.Catalog(), source.f.Root());
    const auto expectedCategories = CategoryTree(source.f.Catalog());
    const auto expectedNotes = NotesByPlace(source.f.Catalog(), source.f.Root(), notes);
    const auto expectedBookmarks = BookmarksByPlace(source.f.Catalog(), source.f.Root(), bookmarks);
    EXPECT_EQ(expectedBookmarks.at(L"Favourites").size(), 2u);
    source.f.Close();

    ItemCatalogFixture target;
    target.Create();
    const auto targetNotes = target.LoadedModule<CVQCatModuleISNotesI>(GUID_CM_ISNotes);
    const auto targetBookmarks = target.LoadedModule<VQBkmFolders::CCatModuleI>(GUID_CM_ISBkmFolders);
    ASSERT_TRUE(targetNotes && targetBookmarks);
    ASSERT_EQ(ImportCatalogXML(file, target.Catalog()), S_OK)
        << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
    target.Save();
    target.Close();
    target.Open();
    const auto reopenedNotes = target.LoadedModule<CVQCatModuleISNotesI>(GUID_CM_ISNotes);
    const auto reopenedBookmarks = target.LoadedModule<VQBkmFolders::CCatModuleI>(GUID_CM_ISBkmFolders);

    EXPECT_EQ(Shape(target.Catalog(), target.Root()), expectedShape);
    EXPECT_EQ(CategoryTree(target.Catalog()), expectedCategories);
    EXPECT_EQ(NotesByPlace(target.Catalog(), target.Root(), reopenedNotes), expectedNotes);
    EXPECT_EQ(BookmarksByPlace(target.Catalog(), target.Root(), reopenedBookmarks), expectedBookmarks);
    target.Close();

    // The same file without the later sections reads as before: items, no notes.
    const std::size_t cut = text.find("<catmodule module_id=\"" + qbwin::WideToUtf8(qbwin::GuidToString(GUID_CM_ISBkmFolders)));
    ASSERT_NE(cut, std::string::npos);
    const auto old = dir.Write("old.xml", text.substr(0, cut) + "</catalog>\n");
    ItemCatalogFixture plain;
    plain.Create();
    ASSERT_EQ(ImportCatalogXML(qbwin::Utf8ToWide(old.string()), plain.Catalog()), S_OK)
        << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
    EXPECT_EQ(Shape(plain.Catalog(), plain.Root()), expectedShape);
}

// A crafted notes or bookmarks section: a note of an item the file does not give and a
// bookmark into a folder that is no bookmark folder are left out; the rest is read.
TEST_F(CatalogXMLNotesAndBookmarks, OfItemsTheFileDoesNotGiveAreLeftOut)
{
    const std::string alias = "<isattr name=\"SDAAls\" dt:dt=\"bin.base64\">QQA=</isattr>";
    const std::string xml =
        kHead + "<catalog><catmodule module_id=\"{005F5FEC-891F-4A5F-BD6B-19CD991DC752}\"><is_data>"
                "<is id=\"1\" id_parent=\"0\"/>" +
        Item(2, 1, alias) +
        "</is_data></catmodule>"
        "<catmodule module_id=\"" +
        qbwin::WideToUtf8(qbwin::GuidToString(GUID_CM_ISBkmFolders)) +
        "\"><is_data><is id=\"7\" id_parent=\"0\"/>" + Item(8, 7, alias) +
        "</is_data><bookmarks><bookmark id_folder=\"8\" id_is=\"2\"/><bookmark id_folder=\"2\" id_is=\"2\"/>"
        "<bookmark id_folder=\"8\" id_is=\"99\"/></bookmarks></catmodule>"
        "<catmodule module_id=\"" +
        qbwin::WideToUtf8(qbwin::GuidToString(GUID_CM_ISNotes)) +
        "\"><is_notes><note id_is=\"2\" dt:dt=\"bin.base64\">aGk=</note>"
        "<note id_is=\"42\" dt:dt=\"bin.base64\">aGk=</note></is_notes></catmodule></catalog>";
    ScopedTempDir dir;
    const auto file = dir.Write("crafted.xml", xml);
    ItemCatalogFixture f;
    f.Create();
    const auto notes = f.LoadedModule<CVQCatModuleISNotesI>(GUID_CM_ISNotes);
    const auto bookmarks = f.LoadedModule<VQBkmFolders::CCatModuleI>(GUID_CM_ISBkmFolders);
    ASSERT_EQ(ImportCatalogXML(qbwin::Utf8ToWide(file.string()), f.Catalog()), S_OK)
        << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
    ASSERT_EQ(f.Root()->GetChildIDs().size(), 1u);
    const ULONGLONG item = f.Root()->GetChildIDs().front();
    std::vector<CVQISNotePtr> list;
    ASSERT_TRUE(notes->GetISNotes(item, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetText(), L"hi");
    std::vector<std::uint64_t> noted;
    ASSERT_TRUE(notes->GetNotedISIDs(noted));
    EXPECT_EQ(noted, std::vector<std::uint64_t>{item});
    CVQISPtr root;
    ASSERT_EQ(bookmarks->GetRootFolder(root), S_OK);
    ASSERT_EQ(root->GetChildIDs().size(), 1u);
    std::vector<ULONGLONG> inFolder;
    ASSERT_EQ(bookmarks->GetFolderItems(root->GetChildIDs().front(), inFolder), S_OK);
    EXPECT_EQ(inFolder, std::vector<ULONGLONG>{item});
    std::vector<ULONGLONG> inItem;
    ASSERT_EQ(bookmarks->GetFolderItems(item, inItem), S_OK);
    EXPECT_TRUE(inItem.empty());
}
