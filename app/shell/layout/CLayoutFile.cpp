#include "app/shell/layout/CLayoutFile.h"

#include "app/views/CVQAppViewI.h"
#include "core/archive/CVQCADataFeedFileImpl.h"
#include "core/archive/VQArchive.h"
#include "core/files/VQFileHelpers.h"
#include "core/settings/CVQSettingsStore.h"
#include "platform/win/StrConv.h"
#include "uifw/views/CAppViewContainerDockI.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/wndhelpers/VQWindowPlacement.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTimer>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace QBUI {

namespace {

// The catalogue list, in a tab, with an id the manager draws.
constexpr int kCatalogListKind = 1;

struct SDefaultPane {
    int kind;
    int state;
    int viewId;
    int width;
    int height;
    int direction;
    int neighbour; // 0 the frame, -1 the docking manager's client pane, else a view id
};

// In this order: a neighbour must be open before the pane docked beside it.
constexpr SDefaultPane kDefaultPanes[] = {
    {2, RKUIMFC::kViewStateDocked, 903, 250, 250, 0, 0},    // catalogue tree
    {4, RKUIMFC::kViewStateDocked, 902, 230, 230, 3, -1},   // item properties
    {6, RKUIMFC::kViewStateDocked, 916, 230, 230, 1, 902},  // item notes
    {7, RKUIMFC::kViewStateDocked, 917, 230, 230, 0, 0},    // item preview
    {14, RKUIMFC::kViewStateDocked, 909, 230, 230, 0, 0},   // search form
};
constexpr int kNotesViewId = 916;
constexpr int kPreviewViewId = 917;
constexpr int kSearchFormViewId = 909;

// Collects what the archive writes, so that the file is replaced only by a whole layout.
class CByteSink : public CVQCADataWriteI {
public:
    bool Write(const void* buffer, DWORD count) override
    {
        m_bytes.append(static_cast<const char*>(buffer), count);
        return true;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

void BindToCatalog(const RKUIMFC::CAppViewPtr& view, const std::shared_ptr<CVQCatalog>& catalog)
{
    // A view that cannot bind shows nothing of the catalogue; the arrangement still stands.
    if (const CVQAppViewPtr appView = QueryVQAppViewI(view))
        appView->Initialise(catalog);
}

} // namespace

CLayoutFile::CLayoutFile(RKUIMFC::CAppViewManager& manager, QWidget* mainWindow, CVQSettingsFilePtr settings)
    : m_manager(manager), m_mainWindow(mainWindow), m_settings(std::move(settings))
{
}

std::wstring CLayoutFile::GetLayoutFilePath()
{
    return qbwin::Utf8ToWide((CVQSettingsStore::UserStorePath().parent_path() / qbwin::WideToUtf8(kLayoutFileName)).string());
}

bool CLayoutFile::LoadLayout()
{
    std::shared_ptr<CVQFileI> file;
    if (FAILED(OpenFSFileForRead(GetLayoutFilePath(), file)))
        return false;
    try {
        CVQCADataFeedFileImpl in(file);
        DWORD magic = 0;
        WORD version = 0;
        ReadStreamDWord(in, magic);
        ReadStreamWord(in, version);
        if (magic != kLayoutFileMagic || version != kLayoutFileVersion)
            return false;
        // A refused block leaves the manager without the views it had begun to restore.
        return m_manager.LoadLayout(in) == S_OK;
    } catch (const CVQError&) {
        return false; // a short file
    }
}

bool CLayoutFile::SaveLayout()
{
    if (!m_catalogOpen)
        return false;
    const std::filesystem::path path(qbwin::WideToUtf8(GetLayoutFilePath()));
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        return false;
    try {
        CByteSink out;
        WriteStreamDWord(out, kLayoutFileMagic);
        WriteStreamWord(out, kLayoutFileVersion);
        if (m_manager.SaveLayout(out) != S_OK)
            return false;
        if (FAILED(ReplaceFileContent(GetLayoutFilePath(), out.Bytes())))
            return false;
    } catch (const CVQError&) {
        return false;
    }
    return SavePlacement();
}

bool CLayoutFile::SavePlacement()
{
    if (!m_mainWindow || !m_settings)
        return true;
    CVQSettingsFilePtr ui;
    if (!m_settings->OpenSubSettings(kPlacementSubKey, ui) || !ui)
        return false;
    return SaveWindowPlacement(*ui, kPlacementValue, m_mainWindow);
}

void CLayoutFile::BuildDefaultLayout(const std::shared_ptr<CVQCatalog>& catalog)
{
    RKUIMFC::CAppViewPtr view;
    if (!m_manager.OpenView(kCatalogListKind, RKUIMFC::kViewStateTabbed, 0, &view))
        throw CVQError(E_FAIL, L"The catalogue list view could not be opened.");
    BindToCatalog(view, catalog);

    std::set<int> docked;
    for (const SDefaultPane& row : kDefaultPanes) {
        view.reset();
        const SRect rect{0, 0, row.width, row.height};
        if (m_manager.CreateDockedView(row.kind, row.state, row.viewId, rect, row.direction, row.neighbour, &view)) {
            BindToCatalog(view, catalog);
            docked.insert(row.viewId);
        }
    }

    RKUIMFC::CAppViewContainerPtr container;
    if (!m_manager.GetContainer(kDockContainerId, container))
        return;
    const auto dock = std::dynamic_pointer_cast<RKUIMFC::CAppViewContainerDockI>(container);
    if (!dock)
        return;
    // Only between panes that were made: a row left out has none.
    if (docked.count(kPreviewViewId) && docked.count(kNotesViewId))
        dock->AttachPaneTo(kPreviewViewId, kNotesViewId);
    if (docked.count(kSearchFormViewId))
        dock->SetPaneAutoHide(kSearchFormViewId);
    SizeDefaultPanes();
}

RKUIMFC::CAppViewPtr CLayoutFile::OpenDefaultPane(int kind, const std::shared_ptr<CVQCatalog>& catalog)
{
    for (const SDefaultPane& row : kDefaultPanes) {
        if (row.kind != kind)
            continue;
        std::size_t index = 0;
        const bool besideNeighbour = row.neighbour == -1 || (row.neighbour > 0 && m_manager.FindViewIndex(row.neighbour, index));
        // The view id of the arrangement, unless another view took it meanwhile.
        const int viewId = m_manager.FindViewIndex(row.viewId, index) ? 0 : row.viewId;
        RKUIMFC::CAppViewPtr view;
        const SRect rect{0, 0, row.width, row.height};
        if (!m_manager.CreateDockedView(row.kind, row.state, viewId, rect, besideNeighbour ? row.direction : 0,
                                        besideNeighbour ? row.neighbour : 0, &view))
            return nullptr;
        if (catalog)
            BindToCatalog(view, catalog);
        return view;
    }
    return nullptr;
}

void CLayoutFile::SizeDefaultPanes()
{
    // The toolkit lays out new panes only when the window's layout runs next, and gives the
    // central tab strip all the room a pane does not claim: the bottom panes came up zero
    // pixels high. Their sizes are set once that layout has run.
    auto* window = qobject_cast<QMainWindow*>(m_mainWindow);
    if (!window)
        return;
    QTimer::singleShot(0, window, [window] {
        QList<QDockWidget*> across, down;
        QList<int> widths, heights;
        for (const SDefaultPane& row : kDefaultPanes) {
            auto* pane = window->findChild<QDockWidget*>(QStringLiteral("pane%1").arg(row.viewId));
            if (!pane || pane->isFloating() || !pane->isVisible())
                continue;
            const Qt::DockWidgetArea area = window->dockWidgetArea(pane);
            if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) {
                down << pane;
                heights << row.height;
            } else if (area != Qt::NoDockWidgetArea) {
                across << pane;
                widths << row.width;
            }
        }
        if (!across.isEmpty())
            window->resizeDocks(across, widths, Qt::Horizontal);
        if (!down.isEmpty())
            window->resizeDocks(down, heights, Qt::Vertical);
    });
}

} // namespace QBUI
