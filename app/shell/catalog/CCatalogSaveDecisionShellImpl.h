#pragma once
// The question asked when a save meets a catalogue whose check found damage: a task dialog
// owned by the main window, with what the check found, "Repair" (only where the repair keeps
// the unsaved changes), "Save Anyway" and Cancel (the default). Any thread may ask; the box is
// shown on the GUI thread.

#include "catalog/catalog/CCatalogSaveDecisionI.h"

#include <atomic>

class QWidget;

namespace QBUI {

class CCatalogSaveDecisionShellImpl : public CCatalogSaveDecisionI {
public:
    explicit CCatalogSaveDecisionShellImpl(QWidget* owner) : m_owner(owner) {}

    EChoice SaveDamaged(const std::wstring& path, const std::wstring& damage, bool canRepair) override;

    // Whether the last question was answered with Cancel (the save that asked it was then
    // the user's own choice not to save, and needs no error box). Reading it clears it.
    bool TakeDeclined() { return m_declined.exchange(false); }

    // The task dialog's button ids.
    static constexpr int kSaveAnyway = 1;
    static constexpr int kCancel = 2;
    static constexpr int kRepair = 3;

private:
    QWidget* m_owner;
    std::atomic<bool> m_declined{false};
};

} // namespace QBUI
