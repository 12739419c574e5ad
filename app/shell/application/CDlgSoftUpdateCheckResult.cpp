#include "app/shell/application/CDlgSoftUpdateCheckResult.h"

#include "app/shell/application/VQUpdateCheck.h"
#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/win/StrConv.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* PlainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

CDlgSoftUpdateCheckResult::CDlgSoftUpdateCheckResult(std::wstring appName, std::wstring webSite,
                                                     RKSoftUpdate::CUpdateInfoPtr info, VQLauncher launcher,
                                                     QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_appName(std::move(appName)), m_webSite(std::move(webSite)),
      m_info(std::move(info)), m_launcher(std::move(launcher)), m_heading(PlainLabel(this)), m_summary(PlainLabel(this)),
      m_notes(new QPlainTextEdit(this)), m_downloadButton(new QPushButton(tr("&Download"), this)),
      m_webSiteButton(new QPushButton(tr("&Web site"), this))
{
    setObjectName(QStringLiteral("updateResult"));
    qbui::SetWidgetId(m_heading, static_cast<int>(kHeadingText));
    qbui::SetWidgetId(m_summary, static_cast<int>(kSummaryText));
    qbui::SetWidgetId(m_notes, static_cast<int>(kNotesText));
    qbui::SetWidgetId(m_downloadButton, static_cast<int>(kDownloadButton));
    qbui::SetWidgetId(m_webSiteButton, static_cast<int>(kWebSiteButton));
    m_notes->setReadOnly(true);
    m_notes->setMinimumSize(380, 120);
    if (m_info && IsWebLink(m_info->GetLink()))
        m_download = m_info->GetLink();

    // The toolkit's Close button (no control id: the texts of ids would make it "Cancel").
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_downloadButton, &QPushButton::clicked, this, [this] { OpenLink(m_download); });
    connect(m_webSiteButton, &QPushButton::clicked, this, [this] { OpenLink(m_webSite); });

    auto* links = new QHBoxLayout;
    links->addWidget(m_downloadButton);
    links->addWidget(m_webSiteButton);
    links->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_summary);
    layout->addWidget(m_notes, 1);
    layout->addLayout(links);
    layout->addWidget(buttons);
}

void CDlgSoftUpdateCheckResult::OnInitDialog()
{
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    const std::wstring version = m_info ? m_info->GetVersion() : std::wstring();
    std::wstring heading = FormatStringID2(kHeadingText, m_appName, version);
    if (heading.empty())
        heading = m_appName + L" " + version;
    m_heading->setText(QString::fromStdWString(heading));
    m_summary->setText(m_info ? QString::fromStdWString(m_info->GetSummary()) : QString());
    QStringList notes;
    for (std::size_t i = 0; m_info && i < m_info->GetNoteCount(); ++i)
        notes << QString::fromStdWString(m_info->GetNote(i));
    m_notes->setPlainText(notes.join(QLatin1Char('\n')));
    m_notes->setVisible(!notes.isEmpty());
    m_downloadButton->setEnabled(!m_download.empty());
    m_webSiteButton->setEnabled(IsWebLink(m_webSite));
}

bool CDlgSoftUpdateCheckResult::OpenLink(const std::wstring& address)
{
    if (!IsWebLink(address) || !m_launcher)
        return false;
    return m_launcher({"xdg-open", qbwin::WideToUtf8(address)});
}
