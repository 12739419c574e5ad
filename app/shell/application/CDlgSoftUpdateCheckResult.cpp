/*
 * Shows the outcome of an update check in a dialog whose content is fixed by the info object
 * passed in. The constructor loads the three note pictures into the shared image manager, keeps
 * the download link only if it is a web link, and wires the buttons. OnInitDialog then fills in
 * the texts, turns each note into list markup through FormatNoteLine and enables the link buttons.
 * The picture ids belong to the dialog: the destructor hands them back to the manager.
 */
#include "app/shell/application/CDlgSoftUpdateCheckResult.h"

#include "app/shell/application/VQUpdateCheck.h"
#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/win/StrConv.h"
#include "uifw/markup/CMarkupImageManager.h"
#include "uifw/markup/VQMarkupText.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/markup/CListBoxMarkup.h"
#include "uifw/widgets/markup/CStaticDlgTip.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Marks a note without a picture. It still goes into the markup, as the decimal text 4294967295.
constexpr std::uint32_t kNoImage = 0xFFFFFFFFu;

// FormatNoteLine joins the three pieces: the picture id goes between head and middle, closing the
// quoted Source value, and the escaped text between middle and tail.
constexpr const wchar_t* kNoteMarkupHead =
    L"<Grid HorizontalAlignment='Left' VerticalAlignment='Top' Margin='3'><Grid.ColumnDefinitions>"
    L"<ColumnDefinition Width='16'/><ColumnDefinition Width='4'/><ColumnDefinition Width='*'/>"
    L"</Grid.ColumnDefinitions><Grid.RowDefinitions><RowDefinition Height='*'/></Grid.RowDefinitions>"
    L"<Border Grid.Column='0' Grid.Row='0' BorderThickness='0' BorderBrush='Red' VerticalAlignment='Top'>"
    L"<Image Source='";
constexpr const wchar_t* kNoteMarkupMiddle =
    L"' Width='16' Height='16'/></Border><Border Grid.Column='2' Grid.Row='0' BorderThickness='0' "
    L"BorderBrush='Red'><TextBlock TextWrapping='Wrap'>";
constexpr const wchar_t* kNoteMarkupTail = L"</TextBlock></Border></Grid>";

std::wstring Trimmed(const std::wstring& text)
{
    return QString::fromStdWString(text).trimmed().toStdWString();
}

} // namespace

CDlgSoftUpdateCheckResult::CDlgSoftUpdateCheckResult(std::wstring appName, std::wstring webSite,
                                                     RKSoftUpdate::CUpdateInfoPtr info, VQLauncher launcher,
                                                     QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_appName(std::move(appName)), m_webSite(std::move(webSite)),
      m_info(std::move(info)), m_launcher(std::move(launcher)), m_tip(new XTPExt::CStaticDlgTip(this)),
      m_notes(new XTPExt::CListBoxMarkup(this)), m_downloadButton(new QPushButton(tr("&Download"), this)),
      m_webSiteButton(new QPushButton(tr("&Web site"), this))
{
    setObjectName(QStringLiteral("updateResult"));
    auto& images = XTPExt::CMarkupImageManager::Instance();
    const UINT bitmaps[] = {kAddedBitmap, kChangedBitmap, kImportantBitmap};
    try {
        for (std::size_t i = 0; i < m_icons.size(); ++i)
            m_icons[i] = images.AddCustomIcon(LoadBitmapFromCommonRC(bitmaps[i]));
    } catch (...) {
        // The destructor does not run when a constructor throws, so the ids are given back here.
        // The array starts zeroed: if the second picture fails, it holds the first id and two
        // zeros.
        for (std::uint32_t id : m_icons)
            images.RemoveIcon(id);
        throw;
    }
    QBUI::SetWidgetId(m_tip, static_cast<int>(kTip));
    QBUI::SetWidgetId(m_notes, static_cast<int>(kNotesList));
    QBUI::SetWidgetId(m_downloadButton, static_cast<int>(kDownloadButton));
    QBUI::SetWidgetId(m_webSiteButton, static_cast<int>(kWebSiteButton));
    m_tip->setMinimumSize(420, 64);
    m_notes->setMinimumSize(420, 160);
    // Without an info object or a web link m_download stays empty, which OnInitDialog takes as the
    // sign to disable the button.
    if (m_info && IsWebLink(m_info->GetLink()))
        m_download = m_info->GetLink();

    // The toolkit's Close button (no control id: the texts of ids would make it "Cancel").
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The dialog closes whether or not the link could be opened; both link buttons end with the
    // same result as Close.
    connect(m_downloadButton, &QPushButton::clicked, this, [this] {
        OpenLink(m_download);
        reject();
    });
    connect(m_webSiteButton, &QPushButton::clicked, this, [this] {
        OpenLink(m_webSite);
        reject();
    });

    auto* links = new QHBoxLayout;
    links->addWidget(m_downloadButton);
    links->addWidget(m_webSiteButton);
    links->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tip);
    layout->addWidget(m_notes, 1);
    layout->addLayout(links);
    layout->addWidget(buttons);
}

CDlgSoftUpdateCheckResult::~CDlgSoftUpdateCheckResult()
{
    auto& images = XTPExt::CMarkupImageManager::Instance();
    for (std::uint32_t id : m_icons)
        images.RemoveIcon(id);
}

// With icons {7, 8, 9}, "+ New view" gives picture 7 and the text "New view", while "Fixed" keeps
// its F and gets kNoImage. Only the very first character is tested, so a marker after a space
// stays in the text.
std::wstring CDlgSoftUpdateCheckResult::FormatNoteLine(const std::wstring& line, const CNoteIcons& icons)
{
    std::uint32_t icon = kNoImage;
    std::wstring text = line;
    if (!line.empty()) {
        switch (line.front()) {
        case L'+':
            icon = icons[0];
            break;
        case L'*':
        case L'-':
            icon = icons[1];
            break;
        case L'!':
            icon = icons[2];
            break;
        default:
            break;
        }
        if (icon != kNoImage)
            text.erase(0, 1);
    }
    return kNoteMarkupHead + std::to_wstring(icon) + kNoteMarkupMiddle + VQMarkup::EscapeText(Trimmed(text)) +
           kNoteMarkupTail;
}

void CDlgSoftUpdateCheckResult::OnInitDialog()
{
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    const std::wstring version = m_info ? m_info->GetVersion() : std::wstring();
    std::wstring title = FormatStringID2(kTitleText, m_appName, version);
    if (title.empty())
        title = m_appName + L" " + version;
    m_tip->SetIcon(kTipIcon, 1);
    m_tip->SetTipText(title, m_info ? m_info->GetSummary() : std::wstring());
    FillNoteList();
    m_downloadButton->setEnabled(!m_download.empty());
    // The same test as in OpenLink, so the button is enabled only for an address that OpenLink
    // accepts.
    m_webSiteButton->setEnabled(IsWebLink(m_webSite));
}

void CDlgSoftUpdateCheckResult::FillNoteList()
{
    // Emptied first so that a second fill does not repeat the notes. A null m_info ends the loop
    // before it starts.
    m_notes->clear();
    for (std::size_t i = 0; m_info && i < m_info->GetNoteCount(); ++i)
        m_notes->AddString(FormatNoteLine(m_info->GetNote(i), m_icons));
}

bool CDlgSoftUpdateCheckResult::OpenLink(const std::wstring& address)
{
    // Tested again here because the method is public and takes an address from its caller.
    if (!IsWebLink(address) || !m_launcher)
        return false;
    return m_launcher({"xdg-open", qbwin::WideToUtf8(address)});
}
