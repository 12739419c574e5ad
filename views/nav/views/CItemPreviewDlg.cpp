/*
 * Lays out the preview window: a toolbar whose first part is fixed and whose tail is filled by the
 * shown display, above an area that reports its size. Commands go out through one shared lambda,
 * and button states come back through the update handler. The constructor records where the fixed
 * part ends, and RestoreToolbarControls later cuts the toolbar back to that point.
 */
#include "views/nav/views/CItemPreviewDlg.h"

#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "views/nav/navigation/CISNavigationComboBox.h"
#include "views/nav/views/CDetailToolBar.h"

#include <QComboBox>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace QBUI {

namespace {

// The displays' area tells its new size.
class CDisplayArea : public QWidget {
public:
    CDisplayArea(QWidget* parent, std::function<void(const QRect&)> resized)
        : QWidget(parent), m_resized(std::move(resized))
    {
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // rect() starts at 0,0, so the handler gets coordinates local to the area, which suit
        // child windows placed in it.
        if (m_resized)
            m_resized(rect());
    }

private:
    std::function<void(const QRect&)> m_resized;
};

} // namespace

// The theme and focus handlers are copied for the base class first; only then is the whole struct
// moved into m_handlers.
CItemPreviewDlg::CItemPreviewDlg(SHandlers handlers, QWidget* parent)
    : CDetailViewDlg(kTemplateId, {handlers.themeChanged, handlers.activated}, parent), m_handlers(std::move(handlers))
{

    const auto run = [this](UINT id) {
        if (m_handlers.command)
            m_handlers.command(id);
    };
    m_toolBar = new CDetailToolBar(this);
    m_toolBar->AddCommand(kCmdNextItem, run);
    m_toolBar->AddCommand(kCmdPreviousItem, run);
    m_combo = m_toolBar->AddNavigationCombo([run] { run(kCmdNavigationCombo); });
    m_toolBar->addSeparator();
    m_source = new QComboBox(m_toolBar);
    QBUI::SetWidgetId(m_source, static_cast<int>(kCmdSourceCombo));
    m_source->setFixedWidth(kComboWidth);
    m_source->setToolTip(QString::fromStdWString(LoadResStringOrThrow(kCmdSourceCombo)));
    // activated is emitted when the user picks an entry, even the current one, and not when the
    // program changes the index, so filling the combo runs no command.
    connect(m_source, &QComboBox::activated, this, [run](int) { run(kCmdSourceCombo); });
    m_toolBar->addWidget(m_source);
    m_toolBar->AddCommand(kCmdSwitchState, run);
    m_toolBar->addSeparator();
    // Must stay after the last fixed control: anything added later counts as the display's and is
    // removed by RestoreToolbarControls.
    m_recordedActions = static_cast<int>(m_toolBar->actions().size());

    m_area = new CDisplayArea(this, [this](const QRect& area) {
        if (m_handlers.resized)
            m_handlers.resized(area);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_area, 1);

    for (UINT id : {kCmdNextItem, kCmdPreviousItem, kCmdSourceCombo})
        Support().AddUpdateHandler(id, [this](CCmdUI& ui) {
            if (m_handlers.update)
                m_handlers.update(ui);
        });
}

QAction* CItemPreviewDlg::CommandAction(UINT id) const { return m_toolBar->CommandAction(id); }

// For ids beyond the three wired in the constructor; their states go through the same update
// handler.
void CItemPreviewDlg::RouteCommandStates(std::initializer_list<UINT> ids)
{
    for (UINT id : ids)
        Support().AddUpdateHandler(id, [this](CCmdUI& ui) {
            if (m_handlers.update)
                m_handlers.update(ui);
        });
}

void CItemPreviewDlg::RestoreToolbarControls()
{
    // The loop walks this copy of the list, so removing an action does not shift the indexes. If 7
    // actions were recorded and a display added 2, the actions at 7 and 8 go.
    const QList<QAction*> actions = m_toolBar->actions();
    for (qsizetype i = m_recordedActions; i < actions.size(); ++i) {
        m_toolBar->removeAction(actions[i]);
        // Deletion waits for the event loop, so an action whose own trigger led here stays valid
        // until its signal has returned.
        actions[i]->deleteLater();
    }
}

} // namespace QBUI
