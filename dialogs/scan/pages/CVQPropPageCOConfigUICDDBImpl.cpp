/*
 * Edits the CDDB server, CGI path and port of a profile and lets the user pick them from a list of
 * sites. The three input fields are the working copy: OnInitPage fills them from the profile,
 * OnUseSite and OnResetToDefaults overwrite them, and OnApply stores them. OnFetchSites asks the
 * server named in the fields and puts the answer in m_sites, from which FillSiteList rebuilds the
 * visible list. Row i of that list stands for m_sites[i], so the two must change together.
 */
#include "dialogs/scan/pages/CVQPropPageCOConfigUICDDBImpl.h"

#include "core/archive/VQPropSetHelpers.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "dialogs/scan/pages/CddbSiteCheck.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "scan/cddb/CConnection.h"
#include "scan/cddb/CDDBCommands.h"
#include "scan/profiles/ProfileServiceEntry.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace QBUI {

namespace {

constexpr const wchar_t* kCddbService = L"SS_CDA";
constexpr PropID kOptServer = 2;
constexpr PropID kOptCgiPath = 3;
constexpr PropID kOptPort = 4;
constexpr UINT kIdsNoSites = 10023;
constexpr UINT kIdsServerUnreachable = 7120;
constexpr int kIdServerLabel = 1028;
constexpr int kIdCgiPathLabel = 1030;
constexpr int kIdPortLabel = 1032;

struct SCddbColumn {
    UINT heading;
    int width;
};
// The order must match the cells FillSiteList writes: host (130 wide), CGI path (100), port (50)
// and description (200).
constexpr SCddbColumn kCddbColumns[] = {{1039, 130}, {1040, 100}, {1041, 50}, {1042, 200}};

// The wait cursor for the life of the object.
class CWaitCursorScope {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. A copy of this
    // object would restore twice, hence the deleted copy operations.
    CWaitCursorScope() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursorScope() { QGuiApplication::restoreOverrideCursor(); }
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;
};

QLabel* AddLabelled(QFormLayout* form, QWidget* parent, int labelId, const char* text, QWidget* field, int fieldId)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    QBUI::SetWidgetId(label, labelId);
    QBUI::SetWidgetId(field, fieldId);
    // The buddy gives the "&" letter in the label its effect: the shortcut moves the focus to the
    // field.
    label->setBuddy(field);
    form->addRow(label, field);
    return label;
}

QPushButton* AddButton(QHBoxLayout* row, QWidget* parent, int id, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    QBUI::SetWidgetId(button, id);
    row->addWidget(button);
    return button;
}

} // namespace

CVQPropPageCOConfigUICDDBImpl::CVQPropPageCOConfigUICDDBImpl(const std::wstring& displayName,
                                                             std::shared_ptr<VQScan::CProfile> profile,
                                                             CVQPropPageScanProfileContextPtr context, WORD httpPort)
    : CVQCOConfigUIBaseImpl(kTemplateId, displayName, std::move(profile), std::move(context)), m_httpPort(httpPort),
      m_list(new QTreeWidget(this)), m_server(new QLineEdit(this)), m_cgiPath(new QLineEdit(this)),
      m_port(new QSpinBox(this))
{
    // The range of a 16-bit port number. The spin box clamps what it is given, so a stored 70000
    // would show as 65535.
    m_port->setRange(0, 65535);
    auto* form = new QFormLayout;
    AddLabelled(form, this, kIdServerLabel, "&Server:", m_server, kIdServer);
    AddLabelled(form, this, kIdCgiPathLabel, "&CGI path:", m_cgiPath, kIdCgiPath);
    AddLabelled(form, this, kIdPortLabel, "&Port:", m_port, kIdPort);

    QBUI::SetWidgetId(m_list, kIdSites);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setColumnCount(static_cast<int>(std::size(kCddbColumns)));
    auto* buttons = new QHBoxLayout;
    QPushButton* fetch = AddButton(buttons, this, kIdFetchSites, "&Get Sites");
    m_useSite = AddButton(buttons, this, kIdUseSite, "&Use Site");
    buttons->addStretch(1);
    QPushButton* defaults = AddButton(buttons, this, kIdDefaults, "&Defaults");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(fetch, &QPushButton::clicked, this, &CVQPropPageCOConfigUICDDBImpl::OnFetchSites);
    connect(m_useSite, &QPushButton::clicked, this, &CVQPropPageCOConfigUICDDBImpl::OnUseSite);
    connect(defaults, &QPushButton::clicked, this, &CVQPropPageCOConfigUICDDBImpl::OnResetToDefaults);
}

void CVQPropPageCOConfigUICDDBImpl::OnInitPage()
{
    QStringList headings;
    for (std::size_t i = 0; i < std::size(kCddbColumns); ++i) {
        std::wstring text;
        LoadResString(kCddbColumns[i].heading, text);
        headings.append(QString::fromStdWString(text));
        m_list->setColumnWidth(static_cast<int>(i), kCddbColumns[i].width);
    }
    m_list->setHeaderLabels(headings);
    m_list->header()->setContextMenuPolicy(Qt::PreventContextMenu);

    // A profile without the service's entry shows the service's defaults (what a scan with
    // it uses), not empty fields that applying would store.
    VQScan::SServiceEntry entry;
    // When the entry cannot be had, it is reset so that the test below finds no options. The
    // fields then stay as constructed: empty texts and port 0.
    try {
        VQScan::GetProfileServiceEntry(*GetProfile(), {}, kCddbService, false, entry);
    } catch (const CVQError&) {
        entry = {};
    }
    if (entry.options) {
        LONG port = 0;
        // Each option is read on its own; a missing one leaves its field alone and does not stop
        // the others.
        if (entry.options->GetValueInt(kOptPort, port))
            m_port->setValue(static_cast<int>(port));
        std::wstring text;
        if (GetPropString(entry.options, kOptCgiPath, text))
            m_cgiPath->setText(QString::fromStdWString(text));
        if (GetPropString(entry.options, kOptServer, text))
            m_server->setText(QString::fromStdWString(text));
    }
    // No sites have been fetched at the first showing, so this puts up the placeholder row and
    // disables the Use Site button.
    FillSiteList();
}

// Rebuilds the list from m_sites in the same order, which OnUseSite needs to turn a row number
// back into a site. The tree widget owns the items created here, and clear() deletes the earlier
// ones.
void CVQPropPageCOConfigUICDDBImpl::FillSiteList()
{
    m_list->clear();
    if (m_sites.empty()) {
        std::wstring text;
        LoadResString(kIdsNoSites, text);
        // This row has no site behind it. Should OnUseSite run all the same, row 0 fails its test
        // against the size 0 of m_sites.
        new QTreeWidgetItem(m_list, QStringList{QString::fromStdWString(text)});
        m_useSite->setEnabled(false);
        return;
    }
    for (const VQCDDB::SSiteInfo& site : m_sites) {
        new QTreeWidgetItem(m_list, QStringList{QString::fromStdWString(site.host), QString::fromStdWString(site.cgiPath),
                                                QString::number(site.port), QString::fromStdWString(site.description)});
    }
    // Selecting the first site gives Use Site a row to work on straight away.
    m_list->setCurrentItem(m_list->topLevelItem(0));
    m_useSite->setEnabled(true);
}

// Queries the server as entered in the fields, which may differ from what the profile holds. The
// reply goes to a local vector first, so a failed attempt leaves m_sites and the list as they
// were.
void CVQPropPageCOConfigUICDDBImpl::OnFetchSites()
{
    std::vector<VQCDDB::SSiteInfo> sites;
    HRESULT hr = E_FAIL;
    {
        // The block around this object ends before the result is examined, so the normal cursor is
        // back by the time a warning box appears.
        CWaitCursorScope wait;
        VQCDDB::SSettings settings;
        // The defaults come first because only three settings are replaced afterwards; the rest
        // keep their default values.
        VQCDDB::SetDefaultSettings(settings);
        settings.serverHost = m_server->text().toStdWString();
        settings.cgiPath = m_cgiPath->text().toStdWString();
        settings.port = m_port->value();
        VQCDDB::CConnection connection(m_httpPort);
        hr = connection.Connect(settings);
        if (SUCCEEDED(hr)) {
            // The result is kept in hr across the disconnect, so a failed site query gives the
            // same warning as a failed connection.
            hr = connection.GetSites(sites);
            connection.Disconnect();
        }
    }
    if (FAILED(hr)) {
        ShowAppWarning(LoadResStringOrThrow(kIdsServerUnreachable));
        return;
    }
    // If nothing remains after this call, FillSiteList brings the placeholder row back.
    m_sites = ListableCddbSites(sites);
    FillSiteList();
}

void CVQPropPageCOConfigUICDDBImpl::OnUseSite()
{
    // Without a current item the index is -1, which the next test turns away together with the
    // placeholder row.
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (row < 0 || static_cast<std::size_t>(row) >= m_sites.size())
        return;
    const VQCDDB::SSiteInfo& site = m_sites[static_cast<std::size_t>(row)];
    m_port->setValue(static_cast<int>(site.port));
    m_server->setText(QString::fromStdWString(site.host));
    m_cgiPath->setText(QString::fromStdWString(site.cgiPath));
}

// Changes the fields only; the profile is not touched until OnApply. If the service is not found,
// or has no default for an option, the field concerned keeps its present content.
void CVQPropPageCOConfigUICDDBImpl::OnResetToDefaults()
{
    CVQCoreObjectPtr service;
    if (!FindCoreObjectByName(kCddbService, &service) || !service)
        return;
    const CVQPropSetPtr defaults = service->GetDefaultProps();
    LONG port = 0;
    if (defaults->GetValueInt(kOptPort, port))
        m_port->setValue(static_cast<int>(port));
    std::wstring text;
    if (GetPropString(defaults, kOptCgiPath, text))
        m_cgiPath->setText(QString::fromStdWString(text));
    if (GetPropString(defaults, kOptServer, text))
        m_server->setText(QString::fromStdWString(text));
}

bool CVQPropPageCOConfigUICDDBImpl::OnApply()
{
    RunUserActionGuarded(L"CVQPropPageCOConfigUICDDBImpl::OnApply", [&] {
        VQScan::CProfile& profile = *GetProfile();
        VQScan::SServiceEntry entry;
        // The flag is true here, where the entry is about to be written, and false in OnInitPage,
        // which only reads. The lines below use entry.options without a test, so this call has to
        // deliver options or throw.
        VQScan::GetProfileServiceEntry(profile, {}, kCddbService, true, entry);
        entry.options->SetValue(kOptServer, PropValue(m_server->text().toStdWString()));
        entry.options->SetValue(kOptCgiPath, PropValue(m_cgiPath->text().toStdWString()));
        // Stored as a LONG, the type OnInitPage reads the port back with.
        entry.options->SetValue(kOptPort, PropValue(static_cast<LONG>(m_port->value())));
        profile.SetModified();
    });
    return true;
}

} // namespace QBUI
