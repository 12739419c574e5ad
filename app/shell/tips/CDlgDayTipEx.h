#pragma once
// The tip-of-the-day dialog: one tip at a time as markup text, Previous and Next paging
// through the tips (round from the last to the first and back), a "Show tips at start-up"
// check box and Close. A tip that is not valid markup is shown as its plain text; without
// tips the dialog says that there are none. Hyperlinks of a tip report their tag to the
// link handler.

#include "platform/win/WinTypes.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;

namespace XTPExt {
class CMarkupPane;
}

namespace QBUI {

class CDlgDayTipEx : public QDialog {
    Q_OBJECT
public:
    // The texts' string ids.
    static constexpr UINT kTitle = 41337;
    static constexpr UINT kHeading = 41338;
    static constexpr UINT kShowAtStartUp = 41339;
    static constexpr UINT kPrevious = 41340;
    static constexpr UINT kNext = 41341;
    static constexpr UINT kClose = 41342;
    static constexpr UINT kNoTips = 41343;

    explicit CDlgDayTipEx(std::vector<std::wstring> tips, QWidget* parent = nullptr);

    // The tip shown first (counted round the tips).
    void SetNextTip(DWORD index);
    // The tip to start with next time: the one after the tip shown.
    DWORD GetNextTip() const;
    void SetShowAtStartUp(bool show);
    bool GetShowAtStartUp() const;
    void SetLinkHandler(std::function<void(const std::wstring& tag)> handler) { m_linkHandler = std::move(handler); }

    void ShowNextTip();
    void ShowPreviousTip();
    std::size_t GetCurrentTip() const { return m_current; }
    std::size_t GetTipCount() const { return m_tips.size(); }
    // Whether the text shown is plain text (a tip that is not markup, or the text for no tips).
    bool IsShownAsPlainText() const { return m_plain; }
    XTPExt::CMarkupPane* GetTipPane() const { return m_pane; }

private:
    void ShowTip(std::size_t index);
    bool ShowMarkup(const std::wstring& tip);
    void ShowPlain(const std::wstring& text);

    std::vector<std::wstring> m_tips;
    std::size_t m_current = 0;
    bool m_plain = false;
    XTPExt::CMarkupPane* m_pane;
    QCheckBox* m_showAtStartUp;
    QPushButton* m_previous;
    QPushButton* m_next;
    std::function<void(const std::wstring&)> m_linkHandler;
};

} // namespace QBUI
