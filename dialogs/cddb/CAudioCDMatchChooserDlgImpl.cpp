/*
 * Copies the disc list into shared ownership, runs the modal dialog over it and writes the
 * caller's index only after OK, so a cancelled choice leaves that variable as it was.
 */
#include "dialogs/cddb/CAudioCDMatchChooserDlgImpl.h"

#include "dialogs/cddb/CVQDlgAudioCDMatch.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"

#include <QApplication>

bool CAudioCDMatchChooserDlgImpl::Choose(const std::vector<VQCDDB::SDiscInfo>& discs, LONG current, LONG& chosen)
{
    const auto copy = std::make_shared<const std::vector<VQCDDB::SDiscInfo>>(discs);
    bool accepted = false;
    int index = static_cast<int>(current);
    RunBoxOnGuiThread(L"The audio-CD match dialog", [&] {
        CVQDlgAudioCDMatch dialog(copy, index, QApplication::activeWindow());
        accepted = dialog.exec() == QDialog::Accepted;
        index = dialog.GetChosenIndex();
    });
    if (accepted)
        chosen = index;
    return accepted;
}
