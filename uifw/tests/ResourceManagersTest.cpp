/*
 * Checks where user interface resources come from and what their parsers refuse. The fixture
 * writes small resource files into a temporary folder, loads them as the common, fallback and
 * language modules, and keeps a German XML table apart. Its tests then ask a manager that uses the
 * modules alone and one that puts the XML table in front of them, and compare strings, menus,
 * HTML, toolbars and accelerators. The loaded modules and the current string table are reached
 * through GetResModules and shared between tests, so the fixture resets the table before and after
 * each one. The final test needs no fixture and hands bytes straight to the parsers.
 */
#include "core/resources/CResModules.h"
#include "core/resources/VQResources.h"
#include "uifw/resources/CResourceManagerEx.h"
#include "uifw/resources/CResourceManagerXMLEx.h"
#include "uifw/resources/VQCommandBarResources.h"
#include "uifw/resources/VQResourceManager.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <memory>

using XTPExt::CResourceManagerBase;
using XTPExt::CResourceManagerEx;
using XTPExt::CResourceManagerXMLEx;

namespace {

// Copies the characters one to one, with no conversion or byte order mark added.
std::vector<std::uint8_t> XmlBytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Three resource modules in folders of their own: the language module ("cur"), the
// fallback language module ("en") and the common module, plus a German XML table.
class ResourceManagersTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Id 100 exists in both modules and in the German table, which makes it the probe for
        // precedence. String 57600 holds a line feed (&#10;): the part before it serves as a menu
        // text, as the menu test shows.
        m_dir.Write("cur/strings.xml", "<strings>"
                                       "<string id=\"100\">Language</string>"
                                       "<string id=\"2001\">&amp;Datei</string>"
                                       "<string id=\"57600\">Neu&#10;Neuer Katalog</string>"
                                       "</strings>");
        // Ids 101, 2002 and 57601 exist only here, so finding them proves that the search went on
        // past the language module.
        m_dir.Write("en/strings.xml", "<strings>"
                                      "<string id=\"100\">Fallback</string>"
                                      "<string id=\"101\">Only in fallback</string>"
                                      "<string id=\"2002\">&amp;Tools</string>"
                                      "<string id=\"57601\">Open the catalogue</string>"
                                      "</strings>");
        m_dir.Write("common/strings.xml", "<strings/>");
        // Overrides id 100 and adds 57602, which no module holds. The other ids are left out on
        // purpose, so that the XML manager has to continue with the modules for them.
        m_dir.Write("de.xml", "<strings>"
                              "<string id=\"100\">Sprache</string>"
                              "<string id=\"57602\">Speichern&#10;Katalog speichern</string>"
                              "</strings>");
        // The main menu: popups named by string ids and by plain text.
        const std::string menu = "<menu>"
                                 "<popup text=\"2001\">"
                                 "  <item id=\"57600\" text=\"&amp;New\"/>"
                                 "  <item id=\"57601\" text=\"&amp;Open\"/>"
                                 "  <separator/>"
                                 "  <item id=\"57602\" text=\"&amp;Save\"/>"
                                 "  <popup text=\"0\"><item id=\"57603\" text=\"Zero\"/></popup>"
                                 "  <popup text=\"Recent\"><item id=\"57604\" text=\"None\"/></popup>"
                                 "  <popup text=\"2999\"><item id=\"57605\" text=\"NoString\"/></popup>"
                                 "</popup>"
                                 "<popup text=\"2002\"/>"
                                 "</menu>";
        // Menu 128 exists only in the language module and 129 only in the fallback. Menu 130 is in
        // both, but the language copy lacks its closing tags.
        m_dir.Write("cur/menus/128.xml", menu);
        m_dir.Write("en/menus/129.xml", "<menu><popup text=\"2001\"><item id=\"57600\" text=\"&amp;New\"/></popup></menu>");
        m_dir.Write("cur/menus/130.xml", "<menu><popup text=\"2001\">");
        m_dir.Write("en/menus/130.xml", "<menu><popup text=\"Good\"/></menu>");
        // The three bytes are the UTF-8 form of U+2713, so the HTML test also covers decoding.
        m_dir.Write("common/html/131.html", "<html><body>Start page \xE2\x9C\x93</body></html>");
        m_dir.Write("en/toolbars/128.xml", "<toolbar><button id=\"57600\"/><separator/><button id=\"57601\"/></toolbar>");
        m_dir.Write("cur/accelerators/128.xml", "<accelerators><accel id=\"57600\" key=\"Ctrl+N\"/></accelerators>");
        // The order is common, fallback, language. Each call to SetUp loads from a new folder,
        // replacing what the previous test had loaded.
        ASSERT_TRUE(GetResModules().Load(m_dir.WPath("common/strings.xml"), m_dir.WPath("en/strings.xml"),
                                         m_dir.WPath("cur/strings.xml")));
        GetResModules().SetCurrentStrings(nullptr);
        // Shared ownership, because the same table is handed both to an XML manager and to
        // SetCurrentStrings.
        m_german = std::make_shared<CResStringTable>();
        ASSERT_TRUE(m_german->LoadFromFile(m_dir.WPath("de.xml")));
    }
    void TearDown() override
    {
        // Without this the German table would stay current for whatever test runs next in this
        // process.
        GetResModules().SetCurrentStrings(nullptr);
    }

    // Starts from a marker text, so a failed load that cleared or changed the output would be
    // noticed: the marker must come back unchanged for an unknown id.
    static std::wstring Text(CResourceManagerBase& manager, UINT id)
    {
        std::wstring text = L"<none>";
        manager.LoadString(text, id);
        return text;
    }

    ScopedTempDir m_dir;
    std::shared_ptr<CResStringTable> m_german;
};

} // namespace

TEST_F(ResourceManagersTest, StringsFallBackThroughTheModulesInOrder)
{
    CResourceManagerEx modules;
    // Looks in the German table first and then in the same modules as the plain manager.
    CResourceManagerXMLEx xml(m_german);
    // A string only the fallback module holds is found by both managers.
    EXPECT_EQ(Text(modules, 101), L"Only in fallback");
    EXPECT_EQ(Text(xml, 101), L"Only in fallback");
    // The language module wins over the fallback; the XML table wins over both.
    EXPECT_EQ(Text(modules, 100), L"Language");
    EXPECT_EQ(Text(xml, 100), L"Sprache");
    // Nobody has it: false, the output untouched; the error form says so.
    EXPECT_EQ(Text(modules, 999), L"<none>");
    EXPECT_EQ(Text(xml, 999), L"<none>");
    // The same flag is used for both calls: the failed one sets it, and the successful one after
    // it must clear it again.
    bool error = false;
    EXPECT_EQ(modules.LoadString(999, &error), L"");
    EXPECT_TRUE(error);
    EXPECT_EQ(xml.LoadString(101, &error), L"Only in fallback");
    EXPECT_FALSE(error);
}

TEST_F(ResourceManagersTest, TheCurrentManagerFollowsTheLanguageSwitch)
{
    std::wstring text;
    ASSERT_TRUE(LoadUIString(100, text));
    EXPECT_EQ(text, L"Language");
    // Takes effect on the next LoadUIString call. Id 100 changes to the table's text, while 101,
    // which the table lacks, still comes from the fallback module.
    GetResModules().SetCurrentStrings(m_german);
    ASSERT_TRUE(LoadUIString(100, text));
    EXPECT_EQ(text, L"Sprache");
    ASSERT_TRUE(LoadUIString(101, text));
    EXPECT_EQ(text, L"Only in fallback");
}

TEST_F(ResourceManagersTest, MenusGetPopupTextsAndUnderXmlCommandTexts)
{
    CResourceManagerEx modules;
    CResourceManagerXMLEx xml(m_german);
    // The same menu is loaded by both managers, so a difference in command texts comes from the
    // manager and not from the file.
    CMenuDesc byModules;
    CMenuDesc byXml;
    ASSERT_TRUE(modules.LoadMenu(byModules, 128));
    ASSERT_TRUE(xml.LoadMenu(byXml, 128));

    // Holds a reference into the two menus above, which must stay alive and unchanged while the
    // table is in use.
    struct Case {
        const SMenuItem& item;
        std::wstring expected;
    };
    // The content of the first popup. Separators count as items, so the indices are 0 New, 1 Open,
    // 2 the separator, 3 Save, and 4 to 6 the nested popups "0", "Recent" and "2999".
    const auto& file = byModules.Items().at(0).items;
    const auto& xmlFile = byXml.Items().at(0).items;
    // Popup texts that are numbers are looked up as string ids under both managers; command texts
    // are replaced only under the XML one. For command 57600 the German table has no string, so
    // the language module's "Neu", line feed, "Neuer Katalog" is used and cut to "Neu".
    const Case cases[] = {
        {byModules.Items().at(0), L"&Datei"},   // popup text "2001" is a string id
        {byModules.Items().at(1), L"&Tools"},   // found in the fallback module
        {file.at(0), L"&New"},                  // command items keep the menu's texts
        {file.at(4), L"0"},                     // "0" is no id
        {file.at(5), L"Recent"},                // not a number
        {file.at(6), L"2999"},                  // an id without a string
        {xmlFile.at(0), L"Neu"},                // the command string up to the line feed
        {xmlFile.at(1), L"Open the catalogue"}, // from the fallback module, no line feed
        {xmlFile.at(3), L"Speichern"},          // from the XML table
        {xmlFile.at(4).items.at(0), L"Zero"},   // no string: the menu's text stays
        {xmlFile.at(4), L"0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.item.text, c.expected);
    // The texts alone would not show whether the structure survived, so the kinds and one nested
    // id are checked too.
    EXPECT_EQ(file.at(2).kind, SMenuItem::Kind::Separator);
    EXPECT_EQ(file.at(4).kind, SMenuItem::Kind::Popup);
    EXPECT_EQ(file.at(4).items.at(0).id, 57603u);
}

TEST_F(ResourceManagersTest, MenusComeFromTheFallbackModuleWhenTheLanguageModuleHasNoneOrABrokenOne)
{
    CResourceManagerEx modules;
    CMenuDesc menu;
    // The same descriptor is loaded twice: the popup at index 0 must be the new menu's, not a
    // leftover of menu 129.
    ASSERT_TRUE(modules.LoadMenu(menu, 129));
    // The menu file is the fallback's, but its popup id 2001 is resolved separately and found in
    // the language module.
    EXPECT_EQ(menu.Items().at(0).text, L"&Datei");
    // The language module's copy does not parse: the fallback's is taken.
    ASSERT_TRUE(modules.LoadMenu(menu, 130));
    EXPECT_EQ(menu.Items().at(0).text, L"Good");
    // No module has this menu, which gives false and not an exception.
    EXPECT_FALSE(modules.LoadMenu(menu, 555));
}

TEST_F(ResourceManagersTest, HtmlToolbarsAndAcceleratorsByTheirIds)
{
    CResourceManagerEx modules;
    std::wstring html;
    // Page 131 lies only in the common module, so the search has to reach the last place. The id
    // 132 exists nowhere.
    ASSERT_TRUE(modules.LoadHTML(html, 131));
    EXPECT_EQ(html, L"<html><body>Start page \u2713</body></html>");
    EXPECT_FALSE(modules.LoadHTML(html, 132));

    SToolBarDesc toolbar;
    ASSERT_TRUE(modules.LoadToolBar(toolbar, 128));
    // A separator becomes a button with id 0, in its place between the two commands.
    EXPECT_EQ(toolbar.buttons, (std::vector<SToolBarButton>{{57600}, {0}, {57601}}));
    SAcceleratorTable keys;
    ASSERT_TRUE(modules.LoadAccelerators(keys, 128));
    // The key stays as the text written in the file. This table comes from the language module and
    // the toolbar above from the fallback, each the only copy.
    EXPECT_EQ(keys.keys, (std::vector<SAccelerator>{{57600, L"Ctrl+N"}}));
    EXPECT_FALSE(modules.LoadAccelerators(keys, 129));
}

TEST(CommandBarResourcesTest, DamagedResourcesAreRefusedWithAReason)
{
    // One popup more than the permitted depth. The second loop closes them all again, so the text
    // is well-formed and the depth is the only reason to refuse it.
    std::string deep = "<menu>";
    for (int i = 0; i < VQCmdBarRes::kMaxMenuDepth + 1; ++i)
        deep += "<popup text=\"x\">";
    for (int i = 0; i < VQCmdBarRes::kMaxMenuDepth + 1; ++i)
        deep += "</popup>";
    deep += "</menu>";
    struct Case {
        std::string xml;
        std::wstring reason; // a part of the error text
    };
    // The id rows stand around the range 1 to 65535: 0 just below, 65536 just above, a negative
    // number, and a twenty-digit number too large for 64 bits, which must be reported as out of
    // range and not wrap round to a valid id.
    const Case menus[] = {
        {"", L"empty"},
        {"<menu><item id=\"1\" text=\"a\">", L"well-formed"},
        {"<toolbar/>", L"root element"},
        {"<menu><item text=\"a\"/></menu>", L"has no \"id\""},
        {"<menu><item id=\"1\"/></menu>", L"has no \"text\""},
        {"<menu><item id=\"0\" text=\"a\"/></menu>", L"from 1 to 65535"},
        {"<menu><item id=\"65536\" text=\"a\"/></menu>", L"from 1 to 65535"},
        {"<menu><item id=\"-3\" text=\"a\"/></menu>", L"from 1 to 65535"},
        {"<menu><item id=\"99999999999999999999\" text=\"a\"/></menu>", L"from 1 to 65535"},
        {"<menu><button id=\"1\"/></menu>", L"unexpected <button>"},
        {deep, L"nested deeper"},
        // An entity from outside is never fetched.
        {"<!DOCTYPE menu [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><menu><item id=\"1\" text=\"&x;\"/></menu>",
         L""},
    };
    for (const Case& c : menus) {
        CMenuDesc menu;
        // An entry from before the call. The IsEmpty check at the end shows that a refused parse
        // clears the menu and does not leave old or half-read content behind.
        CMenuDesc::AppendCommand(menu.Items(), 7, L"old");
        std::wstring error;
        const bool ok = VQCmdBarRes::ParseMenu(XmlBytes(c.xml), menu, &error);
        // An empty reason marks the entity row, where either outcome is accepted and only the
        // resulting text is examined.
        if (c.reason.empty()) {
            // Parses or not, but the outside file's content never appears.
            if (ok) {
                EXPECT_EQ(menu.Items().at(0).text.find(L"root:"), std::wstring::npos);
            }
            continue;
        }
        EXPECT_FALSE(ok) << c.xml;
        // The reason is a fragment, so the wording around it may change. The error is narrowed
        // character by character just for the failure message.
        EXPECT_NE(error.find(c.reason), std::wstring::npos) << c.xml << " gave " << std::string(error.begin(), error.end());
        EXPECT_TRUE(menu.IsEmpty());
    }
    SToolBarDesc toolbar;
    std::wstring error;
    // An <item> belongs in a menu; a toolbar refuses it although its id is valid.
    EXPECT_FALSE(VQCmdBarRes::ParseToolBar(XmlBytes("<toolbar><item id=\"1\"/></toolbar>"), toolbar, &error));
    SAcceleratorTable keys;
    // The id is valid here, so the empty key is what must be refused. The reason is checked in the
    // error string already used for the toolbar, so this call has to write its own text there.
    EXPECT_FALSE(VQCmdBarRes::ParseAccelerators(XmlBytes("<accelerators><accel id=\"1\" key=\"\"/></accelerators>"), keys, &error));
    EXPECT_NE(error.find(L"empty key"), std::wstring::npos);
}
