#pragma once

// What the dialog and page bases give every dialog, attached to its window: the idle-time
// refresh (on a timer while the window is shown: the dialog's data exchange reads the
// controls, then the update handlers of its controls run), reloading the texts after the UI
// language changed (message 0x83E9), and help on F1 or the Help command.

#include "platform/win/WinTypes.h"
#include "uifw/routing/CCmdUI.h"

#include <QObject>

#include <functional>
#include <map>

class QTimer;
class QWidget;

class CDialogSupport : public QObject {
    Q_OBJECT
public:
    enum Feature { FeatureRefresh = 1, FeatureRelocalise = 2, FeatureHelp = 4 };
    // The refresh timer's period.
    static constexpr int kRefreshIntervalMs = 100;

    CDialogSupport(QWidget* host, UINT templateId, int features);

    UINT GetTemplateId() const { return m_templateId; }
    // The host's data exchange (true: controls to members); the refresh runs it first.
    void SetDataExchange(std::function<bool(bool save)> exchange) { m_exchange = std::move(exchange); }
    // An update handler of a control: it enables or disables the control with that id.
    void AddUpdateHandler(UINT id, std::function<void(CCmdUI&)> handler);
    // Runs every update handler now; controls without one are left alone.
    void UpdateDialogControls();
    // The refresh: data exchange, then the update handlers.
    void Refresh();
    // The texts again: every control by its id, then the caption by the template id.
    void RelocaliseTexts();
    // Opens the help page of the template id; false when there is no help.
    bool ShowHelp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_host;
    UINT m_templateId;
    int m_features;
    QTimer* m_refreshTimer = nullptr;
    std::function<bool(bool)> m_exchange;
    std::map<UINT, std::function<void(CCmdUI&)>> m_updateHandlers;
};
