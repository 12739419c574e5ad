#include "dialogs/options/CDlgAppSkins.h"

#include "platform/ui/widgets/WidgetIds.h"
#include "services/settings/CVQAppSettings.h"
#include "uifw/resources/VQResourceManager.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace QBUI {

CDlgAppSkins::CDlgAppSkins(std::shared_ptr<CVQAppSettings> settings, std::wstring stylesFolder, CPreview preview,
                           QWidget* parent)
    : CRKPropertyPage(kTemplateId, parent), m_settings(std::move(settings)), m_stylesFolder(std::move(stylesFolder)),
      m_preview(std::move(preview)), m_skinList(new QListWidget(this)), m_schemeList(new QListWidget(this)),
      m_previewButton(new QPushButton(tr("Preview"), this))
{
    setObjectName(QStringLiteral("appSkinsPage"));
    if (GetTitle().isEmpty())
        SetTitle(tr("Skins"));
    QBUI::SetWidgetId(m_skinList, static_cast<int>(kSkinList));
    QBUI::SetWidgetId(m_schemeList, static_cast<int>(kSchemeList));
    QBUI::SetWidgetId(m_previewButton, static_cast<int>(kPreviewButton));
    m_previewButton->setEnabled(static_cast<bool>(m_preview));
    for (QListWidget* list : {m_skinList, m_schemeList})
        list->setSelectionMode(QAbstractItemView::SingleSelection);

    connect(m_skinList, &QListWidget::itemSelectionChanged, this, [this] {
        FillSchemeList();
        if (m_schemeList->count() > 0)
            m_schemeList->setCurrentRow(0);
        UpdateSelection();
    });
    connect(m_schemeList, &QListWidget::itemSelectionChanged, this, [this] { UpdateSelection(); });
    connect(m_previewButton, &QPushButton::clicked, this, [this] { PreviewSkin(); });

    auto* skins = new QVBoxLayout;
    skins->addWidget(new QLabel(tr("Skin:"), this));
    skins->addWidget(m_skinList, 1);
    auto* schemes = new QVBoxLayout;
    schemes->addWidget(new QLabel(tr("Colour scheme:"), this));
    schemes->addWidget(m_schemeList, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(skins, 1);
    lists->addLayout(schemes, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_previewButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
}

void CDlgAppSkins::OnInitDialog()
{
    if (m_settings) {
        m_skinPath = m_settings->m_strSkinResourcePath;
        m_iniFileName = m_settings->m_strSkinIniFileName;
    }
    m_initialised = true;
    LocalizeDialogControls(this);
    FillSkinLists();
}

void CDlgAppSkins::FillSkinLists()
{
    // Filling fires the lists' selection signals: the chosen values stay as configured.
    const std::wstring skinPath = m_skinPath;
    const std::wstring iniFileName = m_iniFileName;
    {
        const QSignalBlocker skinsBlocked(m_skinList);
        const QSignalBlocker schemesBlocked(m_schemeList);
        m_skinList->clear();
        m_schemeList->clear();
        m_skins.clear();
        CollectFolderSkins(m_skins, m_stylesFolder);

        std::wstring none;
        auto* noneItem = new QListWidgetItem(LoadUIString(kNoneText, none) ? QString::fromStdWString(none) : tr("(none)"));
        noneItem->setData(Qt::UserRole, kNoneEntry);
        m_skinList->addItem(noneItem);
        for (std::size_t i = 0; i < m_skins.size(); ++i) {
            auto* item = new QListWidgetItem(QString::fromStdWString(m_skins[i].displayName));
            item->setData(Qt::UserRole, static_cast<int>(i));
            m_skinList->addItem(item);
        }

        int row = -1;
        if (skinPath.empty()) {
            row = 0;
        } else {
            for (std::size_t i = 0; i < m_skins.size() && row < 0; ++i) {
                if (m_skins[i].path == skinPath)
                    row = static_cast<int>(i) + 1;
            }
        }
        if (row >= 0) {
            m_skinList->setCurrentRow(row);
            FillSchemeList();
            if (const SSkinRecord* skin = SelectedSkin()) {
                for (std::size_t i = 0; i < skin->schemes.size(); ++i) {
                    if (skin->schemes[i].iniFileName == iniFileName) {
                        m_schemeList->setCurrentRow(static_cast<int>(i));
                        break;
                    }
                }
            }
        }
    }
    m_skinPath = skinPath;
    m_iniFileName = iniFileName;
}

void CDlgAppSkins::FillSchemeList()
{
    const QSignalBlocker blocked(m_schemeList);
    m_schemeList->clear();
    const SSkinRecord* skin = SelectedSkin();
    if (!skin)
        return;
    for (std::size_t i = 0; i < skin->schemes.size(); ++i) {
        const SSkinColorScheme& scheme = skin->schemes[i];
        auto* item = new QListWidgetItem(QStringLiteral("%1 [%2]").arg(QString::fromStdWString(scheme.scheme),
                                                                        QString::fromStdWString(scheme.sizes)));
        item->setData(Qt::UserRole, static_cast<int>(i));
        m_schemeList->addItem(item);
    }
}

void CDlgAppSkins::UpdateSelection()
{
    if (IsNoneSelected()) {
        m_skinPath.clear();
        m_iniFileName.clear();
        return;
    }
    const SSkinRecord* skin = SelectedSkin();
    if (!skin)
        return; // nothing chosen: the configured values stay
    const QListWidgetItem* item = m_schemeList->currentItem();
    const int scheme = item && item->isSelected() ? item->data(Qt::UserRole).toInt() : -1;
    if (scheme < 0 || static_cast<std::size_t>(scheme) >= skin->schemes.size())
        return; // a skin goes only with one of its schemes
    m_skinPath = skin->path;
    m_iniFileName = skin->schemes[static_cast<std::size_t>(scheme)].iniFileName;
}

void CDlgAppSkins::PreviewSkin()
{
    if (!m_preview)
        return;
    // On a failure the look stays as it was, and the user is told why.
    RunUserActionGuarded(L"CDlgAppSkins::PreviewSkin", [&] {
        m_preview({m_skinPath, m_iniFileName});
    });
}

void CDlgAppSkins::OnApply()
{
    if (!m_initialised || !m_settings)
        return;
    m_settings->m_strSkinResourcePath = m_skinPath;
    m_settings->m_strSkinIniFileName = m_iniFileName;
}

bool CDlgAppSkins::IsNoneSelected() const
{
    const QListWidgetItem* item = m_skinList->currentItem();
    return item && item->isSelected() && item->data(Qt::UserRole).toInt() == kNoneEntry;
}

const SSkinRecord* CDlgAppSkins::SelectedSkin() const
{
    const QListWidgetItem* item = m_skinList->currentItem();
    if (!item || !item->isSelected())
        return nullptr;
    const int index = item->data(Qt::UserRole).toInt();
    return index >= 0 && static_cast<std::size_t>(index) < m_skins.size() ? &m_skins[static_cast<std::size_t>(index)]
                                                                           : nullptr;
}

} // namespace QBUI
