/*
 * Builds the about box in two stages. The constructor creates the widgets, lays them out and fills
 * in the texts that come from resources and from the given address; OnInitDialog later adds the
 * window title and the heading. A click on the link runs OpenWebSite, which checks the address and
 * hands it to the caller's opener.
 */
#include "dialogs/about/CDlgAbout.h"

#include "app/shell/application/CVQApp.h"
#include "app/shell/application/VQUpdateCheck.h"
#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace QBUI {

namespace {

// The resource's bytes as text (the files are UTF-8; plain ASCII reads the same).
QString CustomText(UINT id)
{
    // The resource carries its own length, which is passed on, so the text needs no terminating
    // zero.
    const auto bytes = LoadCustomResource(id);
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()))
        .trimmed();
}

} // namespace

CDlgAbout::CDlgAbout(std::wstring webSite, CLinkOpener openLink, QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_webSite(std::move(webSite)), m_openLink(std::move(openLink)),
      m_licence(new QPlainTextEdit(this)), m_credits(new QLabel(this)), m_link(new QLabel(this)),
      m_heading(new QLabel(this))
{
    setObjectName(QStringLiteral("aboutBox"));
    QBUI::SetWidgetId(m_licence, static_cast<int>(kLicenceText));
    QBUI::SetWidgetId(m_credits, static_cast<int>(kCreditsText));
    QBUI::SetWidgetId(m_link, static_cast<int>(kWebSiteLink));
    QBUI::SetWidgetId(m_heading, static_cast<int>(kHeadingText));
    m_licence->setReadOnly(true);
    m_licence->setMinimumSize(420, 140);
    for (QLabel* label : {m_credits, m_heading}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    // The link's text is the address escaped into markup; the click goes to OpenWebSite.
    m_link->setTextFormat(Qt::RichText);
    // QLabel emits linkActivated only while it does not open links itself; with true here, the
    // click would bypass OpenWebSite and its address check.
    m_link->setOpenExternalLinks(false);
    m_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_link, &QLabel::linkActivated, this, [this](const QString&) { OpenWebSite(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_credits);
    // The stretch of 1 gives the licence box the extra height when the dialog grows.
    layout->addWidget(m_licence, 1);
    layout->addWidget(m_link);
    layout->addWidget(buttons);
    InitTexts();
}

void CDlgAbout::OnInitDialog()
{
    LocalizeDialogControls(this);
    const std::wstring title = CVQApp::GetAppTitleText();
    setWindowTitle(QString::fromStdWString(title));
    std::wstring heading = FormatStringID(kHeadingText, title);
    // When the heading string yields nothing, the bare title stands in, so the label is not left
    // blank.
    m_heading->setText(QString::fromStdWString(heading.empty() ? title : heading));
}

void CDlgAbout::InitTexts()
{
    m_licence->setPlainText(CustomText(kLicenceResource));
    m_credits->setText(CustomText(kCreditsText));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    const QString site = QString::fromStdWString(m_webSite).toHtmlEscaped();
    // The href is a mere "#", because OpenWebSite uses m_webSite and ignores the link's target.
    // The visible address is escaped first, so an "&" in it becomes "&amp;" and cannot be read as
    // markup.
    m_link->setText(m_webSite.empty() ? QString() : QStringLiteral("<a href=\"#\">%1</a>").arg(site));
    m_link->setVisible(!m_webSite.empty());
}

bool CDlgAbout::OpenWebSite()
{
    // The opener is tested too, since calling an empty std::function throws
    // std::bad_function_call.
    if (!IsWebLink(m_webSite) || !m_openLink)
        return false;
    m_openLink(m_webSite);
    return true;
}

} // namespace QBUI
