/*
 * Adds shared behaviour to a dialog by filtering its window's events, switched by the feature
 * bits. Show starts the refresh timer and Hide stops it; each tick runs the data exchange and then
 * the update handlers, so that these work on current values. The language message reloads the
 * texts, and F1 or the Help button opens the help page. As a child of the host, the object is
 * deleted along with it.
 */
#include "uifw/widgets/dialogs/CDialogSupport.h"

#include "platform/ui/widgets/WidgetIds.h"
#include "platform/ui/widgets/WndMessageEvent.h"
#include "uifw/widgets/dialogs/VQDialogHelp.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

CDialogSupport::CDialogSupport(QWidget* host, UINT templateId, int features)
    : QObject(host), m_host(host), m_templateId(templateId), m_features(features)
{
    host->installEventFilter(this);
    if (features & FeatureRefresh) {
        m_refreshTimer = new QTimer(this);
        m_refreshTimer->setInterval(kRefreshIntervalMs);
        connect(m_refreshTimer, &QTimer::timeout, this, &CDialogSupport::Refresh);
    }
}

void CDialogSupport::AddUpdateHandler(UINT id, std::function<void(CCmdUI&)> handler)
{
    // A second handler for the same id replaces the first.
    m_updateHandlers[id] = std::move(handler);
}

void CDialogSupport::UpdateDialogControls()
{
    for (const auto& [id, handler] : m_updateHandlers) {
        QWidget* control = QBUI::FindWidgetById(m_host, static_cast<int>(id));
        if (!control)
            continue;
        CCmdUI ui(id);
        handler(ui);
        // A handler that does not set the enable state leaves the control as it is.
        if (ui.EnableChanged())
            control->setEnabled(ui.IsEnabled());
    }
}

void CDialogSupport::Refresh()
{
    if (m_exchange)
        m_exchange(true);
    UpdateDialogControls();
}

void CDialogSupport::RelocaliseTexts()
{
    LocalizeDialogControls(m_host);
    SetCaptionFromTemplate(m_host, m_templateId);
}

bool CDialogSupport::ShowHelp()
{
    return ShowDialogHelp(m_templateId);
}

bool CDialogSupport::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_host)
        return QObject::eventFilter(watched, event);
    if (event->type() == QBUI::CWndMessageEvent::EventType()) {
        const auto* message = static_cast<QBUI::CWndMessageEvent*>(event);
        if (message->Message() == QBUI::kMsgLanguageChanged && (m_features & FeatureRelocalise)) {
            RelocaliseTexts();
            // True ends the event here, so the host does not get it.
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && (m_features & FeatureHelp) &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
               static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // F1 pressed anywhere in the window reaches it here unless a control took it.
        ShowHelp();
        return true;
    } else if (event->type() == QEvent::Show) {
        if (m_refreshTimer)
            m_refreshTimer->start();
        // The Help command of a dialog is its button with the Help id.
        if (m_features & FeatureHelp) {
            // Show arrives each time the window is shown again; UniqueConnection keeps the button
            // from being connected twice, so one click opens help once.
            if (auto* button = qobject_cast<QAbstractButton*>(QBUI::FindWidgetById(m_host, kIdHelp)))
                connect(button, &QAbstractButton::clicked, this, &CDialogSupport::ShowHelp, Qt::UniqueConnection);
        }
    } else if (event->type() == QEvent::Hide) {
        if (m_refreshTimer)
            m_refreshTimer->stop();
    }
    // Show and Hide are only watched and go on to the host.
    return QObject::eventFilter(watched, event);
}
