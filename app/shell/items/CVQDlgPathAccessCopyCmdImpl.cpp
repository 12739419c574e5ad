/*
 * Builds the copy's access prompt by adding two buttons to the column the base has already filled.
 * A click on either ends the dialog unresolved through EndUnresolved, with the button's id as the
 * end code.
 */
#include "app/shell/items/CVQDlgPathAccessCopyCmdImpl.h"

#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace QBUI {

CVQDlgPathAccessCopyCmdImpl::CVQDlgPathAccessCopyCmdImpl(CVQInfOriginPtr origin, std::wstring path,
                                                         std::wstring ownerName, CCmdISAccessI::EMode mode,
                                                         QWidget* parent, const std::string& mountTable)
    : CVQDlgPathAccessBase(kTemplateId, std::move(origin), std::move(path), std::move(ownerName), mode, parent,
                           mountTable)
{
    // Above the base's Cancel, below Locate and the stretch.
    const int cancelAt = ButtonColumn()->count() - 1;
    // The index moves on after each insertion, so Skip comes before Skip Disk: with three entries,
    // Cancel at 2, they take 2 and 3 and Cancel moves to 4.
    int at = cancelAt;
    for (const auto& [id, text] : {std::pair{QBUI::kIdSkip, "&Skip"}, std::pair{QBUI::kIdSkipDisk, "Skip &Disk"}}) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        QBUI::SetWidgetId(button, id);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, code = id] { EndUnresolved(code); });
        ButtonColumn()->insertWidget(at++, button);
    }
}

} // namespace QBUI
