/*
 * Shows a list of discs and, for its current row, the details and tracks. The constructor creates
 * the widgets and connects the row signal, OnInitDialog loads the texts and fills the list, and
 * from then on a change of row leads to ShowDisc. All of them read one shared, constant disc list,
 * in which a row number is also the disc's index. m_chosen holds the index to show first until
 * accept replaces it.
 */
#include "dialogs/cddb/CVQDlgAudioCDMatch.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cwchar>

namespace {

// Captions of the detail texts.
constexpr UINT kTitleCaption = 1185;
constexpr UINT kGenreCaption = 1186;
constexpr UINT kYearCaption = 1187;

QString Plain(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

} // namespace

CVQDlgAudioCDMatch::CVQDlgAudioCDMatch(CDiscs discs, int shownFirst, QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_discs(std::move(discs)), m_chosen(shownFirst),
      m_matches(new QListWidget(this)), m_tracks(new QTreeWidget(this)), m_title(nullptr), m_genre(nullptr),
      m_year(nullptr)
{
    // FillMatchList and ShowDisc dereference the list without a test, so a null one has to be
    // stopped here.
    VQVerifyNotNull(m_discs.get());
    setObjectName(QStringLiteral("audioCDMatch"));
    QBUI::SetWidgetId(m_matches, static_cast<int>(kMatchList));
    QBUI::SetWidgetId(m_tracks, static_cast<int>(kTrackList));
    m_matches->setMinimumSize(420, 90);
    m_tracks->setMinimumSize(420, 200);
    auto* form = new QFormLayout;
    m_title = AddCaptionedValue(form, this, kTitleCaption, kTitleText);
    m_genre = AddCaptionedValue(form, this, kGenreCaption, kGenreText);
    m_year = AddCaptionedValue(form, this, kYearCaption, kYearText);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QBUI::SetWidgetId(ok, QBUI::kIdOk);
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QBUI::SetWidgetId(cancel, QBUI::kIdCancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CVQDlgAudioCDMatch::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Qt reports row -1 when the list has no current row, for example after it was cleared. The
    // details then stay as they are.
    connect(m_matches, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ShowDisc(row);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_matches);
    layout->addLayout(form);
    layout->addWidget(m_tracks, 1);
    layout->addWidget(buttons);
    InitTrackList();
}

void CVQDlgAudioCDMatch::InitTrackList()
{
    m_tracks->setRootIsDecorated(false);
    m_tracks->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tracks->setColumnCount(3);
    m_tracks->header()->setContextMenuPolicy(Qt::NoContextMenu);
    m_tracks->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int widths[] = {28, 150, 200};
    for (int i = 0; i < 3; ++i)
        m_tracks->setColumnWidth(i, widths[i]);
}

// Artist "A" and title "B" give "A - B", and one of them alone stands without the dash. With both
// empty the line is empty but still takes a row, which keeps rows and disc indexes in step.
std::wstring CVQDlgAudioCDMatch::MatchLine(const VQCDDB::SDiscInfo& disc)
{
    if (!disc.artist.empty() && !disc.title.empty())
        return disc.artist + L" - " + disc.title;
    return !disc.artist.empty() ? disc.artist : disc.title;
}

void CVQDlgAudioCDMatch::FillMatchList()
{
    m_matches->clear();
    for (const VQCDDB::SDiscInfo& disc : *m_discs)
        m_matches->addItem(Plain(MatchLine(disc)));
}

void CVQDlgAudioCDMatch::OnInitDialog()
{
    CRKDialog::OnInitDialog();
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    m_tracks->setHeaderLabels({Plain(LoadResStringOrThrow(kNumberColumn)), Plain(LoadResStringOrThrow(kArtistColumn)),
                               Plain(LoadResStringOrThrow(kTitleColumn))});
    FillMatchList();
    // An index outside the list, such as -1, selects no row here, and m_chosen keeps it.
    if (m_chosen >= 0 && m_chosen < m_matches->count()) {
        // With the signal blocked, the details are filled once, by the direct call below, and not
        // a second time through currentRowChanged.
        const QSignalBlocker quiet(m_matches);
        m_matches->setCurrentRow(m_chosen);
        ShowDisc(m_chosen);
    }
}

// The tracks are cleared before the range check, so an index outside the list empties the track
// list but leaves title, genre and year unchanged.
void CVQDlgAudioCDMatch::ShowDisc(int index)
{
    m_tracks->clear();
    if (index < 0 || static_cast<std::size_t>(index) >= m_discs->size())
        return;
    const VQCDDB::SDiscInfo& disc = (*m_discs)[static_cast<std::size_t>(index)];
    m_title->setText(Plain(disc.title));
    m_genre->setText(Plain(disc.genre));
    m_year->setText(QString::number(static_cast<short>(disc.year)));
    // The number is the track's position counted from 1 and padded to two digits: 01, 02, up to
    // 99, then 100.
    unsigned number = 1;
    for (const VQCDDB::STrackInfo& track : disc.tracks) {
        wchar_t text[16];
        std::swprintf(text, sizeof text / sizeof text[0], L"%02u", number++);
        m_tracks->addTopLevelItem(new QTreeWidgetItem(QStringList{Plain(text), Plain(track.artist), Plain(track.title)}));
    }
}

// m_chosen changes only here, so after Cancel GetChosenIndex still returns the index given to the
// constructor.
void CVQDlgAudioCDMatch::accept()
{
    const int row = m_matches->currentRow();
    if (row >= 0)
        m_chosen = row;
    CRKDialog::accept();
}
