/*
 * Runs a CRKDialog subclass against temporary string tables and checks its texts, its idle refresh
 * and its F1 help. Control ids tie the parts together: the id of a control selects its string, and
 * the template id selects both the caption and the help anchor. The fixture makes the tables and
 * languages current before a dialog is built and puts the shared state back afterwards. Language
 * changes and idle refreshes reach a dialog through the event loop, so the tests pump events
 * before they look at the result.
 */
#include "core/desktop/CHtmlHelpHlpr.h"
#include "core/resources/CLangManager.h"
#include "core/resources/CResModules.h"
#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/ui/events/WidgetMsg.h"
#include "platform/ui/widgets/WndMessageEvent.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/dialogs/CRKDialog.h"
#include "uifw/widgets/dialogs/VQDialogHelp.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Used twice: string 5000 is the dialog's caption, and #5000 is the anchor in the help page.
constexpr UINT kTemplate = 5000;

// A dialog as the program builds them: built-in texts, each control with its id; texts
// from the language in OnInitDialog.
class CTestDialog : public CRKDialog {
public:
    explicit CTestDialog(QWidget* parent = nullptr) : CRKDialog(kTemplate, parent)
    {
        setWindowTitle("Built-in caption");
        auto* layout = new QVBoxLayout(this);
        auto* box = new QGroupBox("Built-in group", this);
        QBUI::SetWidgetId(box, 5003);
        auto* inner = new QVBoxLayout(box);
        m_label = new QLabel("Built-in label", box); // nested: found at any depth
        QBUI::SetWidgetId(m_label, 5001);
        inner->addWidget(m_label);
        // Id 5002 has no string in either language, unlike the label below, which has no id at
        // all; both must keep their built-in text, for different reasons.
        m_noString = new QPushButton("Built-in button", this);
        QBUI::SetWidgetId(m_noString, 5002);
        m_noId = new QLabel("No id", this);
        m_check = new QCheckBox("Enable", this);
        QBUI::SetWidgetId(m_check, 5004);
        m_target = new QPushButton("Target", this);
        QBUI::SetWidgetId(m_target, 5005);
        layout->addWidget(box);
        layout->addWidget(m_noString);
        layout->addWidget(m_noId);
        layout->addWidget(m_check);
        layout->addWidget(m_target);
        // Idle refresh: the check box's member decides whether the target is enabled.
        Support().AddUpdateHandler(5005, [this](CCmdUI& ui) { ui.Enable(m_enable); });
    }

    QLabel* m_label;
    QPushButton* m_noString;
    QLabel* m_noId;
    QCheckBox* m_check;
    QPushButton* m_target;
    // Follows the check box only when UpdateData(true) runs; the update handler of control 5005
    // reads this member and not the check box.
    bool m_enable = false;
    int m_exchanges = 0;

protected:
    void OnInitDialog() override
    {
        CRKDialog::OnInitDialog();
        // The controls were made in the constructor, so they already exist when their texts are
        // looked up by id.
        LocalizeDialogControls(this);
        SetCaptionFromTemplate();
    }
    // Moves the value from the check box to the member when save is true, and the other way when
    // it is false. The direction matters in the idle refresh: filling the box from the member
    // there would undo the user's tick.
    bool UpdateData(bool save) override
    {
        ++m_exchanges;
        if (save)
            m_enable = m_check->isChecked();
        else
            m_check->setChecked(m_enable);
        return true;
    }
};

// English and German tables with a language list, made current for the test.
class CRKDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir.Write("strings-common.xml", "<strings/>");
        m_dir.Write("strings-1033.xml", "<strings><string id=\"5000\">Catalogue options</string>"
                                        "<string id=\"5001\">Name of the catalogue:</string>"
                                        "<string id=\"5003\">General</string></strings>");
        // Has no string 5003, so the group box shows what happens to a text that is missing in the
        // chosen language.
        m_dir.Write("strings-1031.xml", "<strings><string id=\"5000\">Katalogoptionen</string>"
                                        "<string id=\"5001\">Name des Katalogs:</string></strings>");
        // German is the only language listed here, yet the tests select it with index 1; index 0
        // gives the English strings.
        m_dir.Write("langref.xml", "<langref><LangInfo Language=\"Deutsch\" RCFile=\"strings-1031.xml\" LangCode=\"de\""
                                   " FlagImage=\"de.png\" LANGID=\"1031\"/></langref>");
        SetRCDllFolder(m_dir.WPath());
        LoadResourceModules();
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(m_languages.LoadLanguages(m_dir.WPath(), 0));
        m_languages.SetLanguageByIndex(0);
    }
    void TearDown() override
    {
        // Language, resource folder and dialog help are set for the whole process, so they are
        // reset here to keep one test from affecting the next.
        m_languages.SetLanguageByIndex(0);
        SetRCDllFolder(L"");
        SetDialogHelp(nullptr);
    }

    ScopedTempDir m_dir;
    MLHlpr::CLangManager m_languages;
};

// The language is switched before the messages go out, so that a dialog handling one finds the new
// strings. The messages are posted, not sent, and take effect only while the events are pumped.
// They go to top-level widgets only; a dialog has to update its own controls.
void SwitchLanguageAndNotify(MLHlpr::CLangManager& languages, DWORD index)
{
    languages.SetLanguageByIndex(index);
    for (QWidget* top : QApplication::topLevelWidgets())
        QBUI::PostWidgetMsg(top, QBUI::SWidgetMsg{QBUI::kMsgLanguageChanged, 0, 0});
    qbtest::PumpEvents(50);
}

} // namespace

TEST_F(CRKDialogTest, TextsComeFromTheStringsOfTheControlIds)
{
    CTestDialog dialog;
    dialog.show();
    qbtest::PumpEvents();
    EXPECT_EQ(dialog.windowTitle(), "Catalogue options");
    EXPECT_EQ(dialog.m_label->text(), "Name of the catalogue:");
    EXPECT_EQ(dialog.m_noString->text(), "Built-in button"); // no string: the built-in text stays
    EXPECT_EQ(dialog.m_noId->text(), "No id");               // id 0 is never touched
    // The first line says CRKDialog because CTestDialog declares no Q_OBJECT and so has its base's
    // class name. Comparing the whole tree also covers nesting and the controls not checked above.
    EXPECT_EQ(qbtest::DumpWidgetTree(&dialog),
              "CRKDialog \"\" id=0 \"Catalogue options\" visible\n"
              "  QGroupBox \"\" id=5003 \"General\" visible\n"
              "    QLabel \"\" id=5001 \"Name of the catalogue:\" visible\n"
              "  QPushButton \"\" id=5002 \"Built-in button\" visible\n"
              "  QLabel \"\" id=0 \"No id\" visible\n"
              "  QCheckBox \"\" id=5004 \"Enable\" visible\n"
              "  QPushButton \"\" id=5005 \"Target\" visible\n");
}

TEST_F(CRKDialogTest, EveryOpenDialogTakesTheNewLanguageWhenTold)
{
    CTestDialog first;
    CTestDialog second;
    first.show();
    second.show();
    qbtest::PumpEvents();
    qbtest::SaveScreenshot(&first, "dialog_before_language_switch");

    SwitchLanguageAndNotify(m_languages, 1);
    qbtest::SaveScreenshot(&first, "dialog_after_language_switch");
    for (CTestDialog* dialog : {&first, &second}) {
        EXPECT_EQ(dialog->windowTitle(), "Katalogoptionen");
        EXPECT_EQ(dialog->m_label->text(), "Name des Katalogs:");
        // German has no 5003: the string of the fallback language is used.
        EXPECT_EQ(dialog->findChild<QGroupBox*>()->title(), "General");
        EXPECT_EQ(dialog->m_noId->text(), "No id");
    }

    // Switching back works from German texts, which shows that strings are found by control id and
    // not by the text a control had before.
    SwitchLanguageAndNotify(m_languages, 0);
    EXPECT_EQ(first.windowTitle(), "Catalogue options");
    EXPECT_EQ(second.m_label->text(), "Name of the catalogue:");
}

TEST_F(CRKDialogTest, IdleRefreshRunsTheControlsUpdateHandlersWithCurrentMembers)
{
    CTestDialog dialog;
    dialog.show();
    // Two intervals leave time for a refresh, which disables the target because m_enable starts
    // out false.
    qbtest::PumpEvents(CDialogSupport::kRefreshIntervalMs * 2);
    EXPECT_FALSE(dialog.m_target->isEnabled());
    dialog.m_check->setChecked(true); // the user ticks it: no handler of ours runs yet
    qbtest::PumpEvents(CDialogSupport::kRefreshIntervalMs * 3);
    // The refresh has to save the check box into the member before it runs the update handlers;
    // only then does the target become enabled.
    EXPECT_TRUE(dialog.m_enable);
    EXPECT_TRUE(dialog.m_target->isEnabled());
    EXPECT_TRUE(dialog.m_noString->isEnabled()); // no handler: left alone
}

TEST_F(CRKDialogTest, F1OpensTheHelpPageOfTheTemplateId)
{
    std::vector<std::vector<std::string>> launched;
    // This function takes the place of the real launcher: it records the command line and reports
    // success, so no browser starts.
    auto help = std::make_shared<CHtmlHelpHlpr>([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    help->Initialize(m_dir.WPath("help.html"), nullptr);
    CTestDialog dialog;
    dialog.show();
    qbtest::PumpEvents();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The key goes to the check box, not the dialog. QCheckBox does not use F1, so Qt passes the
    // event on to its parent, where the dialog can answer it.
    QApplication::sendEvent(dialog.m_check, &press); // without help installed nothing opens
    EXPECT_TRUE(launched.empty());

    SetDialogHelp(help);
    dialog.m_check->setFocus();
    // A fresh event is used because the first one keeps the accepted state its delivery left
    // behind.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(dialog.m_check, &again);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].front(), "xdg-open");
    // Only the end of the address is compared, since the folder before it is temporary and differs
    // from run to run.
    EXPECT_NE(launched[0].back().find("help.html#5000"), std::string::npos) << launched[0].back();
}
