#pragma once
// One display of the preview view: the not-available page (id 1), the stored image (2), the
// stored text (3) or the media player (4). The view asks each whether it applies to the
// current item of the preview model, loads and shows one, hides the others, and routes the
// command ids 0 to 65000 to the shown one. A display's window is a child of the view's
// client area, owned by it; the display deletes it when it goes first.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

class CCmdUI;
class QRect;
class QToolBar;
class QWidget;

namespace QBUI {

inline constexpr ULONGLONG kPreviewNotAvailable = 1;
inline constexpr ULONGLONG kPreviewImage = 2;
inline constexpr ULONGLONG kPreviewPlainText = 3;
inline constexpr ULONGLONG kPreviewMediaPlayer = 4;

class CItemPreviewDisplayI {
public:
    virtual ~CItemPreviewDisplayI() = default;

    virtual ULONGLONG GetPreviewID() const = 0;
    // The name in the view's source combo.
    virtual std::wstring GetName() const = 0;
    // Loads the current item's preview; the display keeps what it showed when that fails.
    virtual HRESULT Load() = 0;
    // Shows the window and adds the display's own buttons to the view's toolbar.
    virtual void Show(QToolBar& toolBar) = 0;
    virtual void Hide() = 0;
    virtual void Move(const QRect& rect) = 0;
    virtual bool IsApplicable() = 0;
    // After IsApplicable answered false: the language string that says why, when the reason
    // is worth telling (the item's file cannot be reached); 0 otherwise.
    virtual UINT GetNotApplicableReason() const { return 0; }
    virtual void ExecuteCommand(UINT id) = 0;
    virtual void UpdateCommandUI(CCmdUI& ui) = 0;
    // Null once the window is gone.
    virtual QWidget* GetWindow() const = 0;
};

using CItemPreviewDisplayPtr = std::shared_ptr<CItemPreviewDisplayI>;

} // namespace QBUI
