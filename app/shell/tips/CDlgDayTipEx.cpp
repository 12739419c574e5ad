/*
 * Shows one of a list of tips in a markup pane and lets the user page round the list. Each change
 * of tip goes through ShowTip, which brings the index into range, tries the tip with ShowMarkup
 * and falls back to ShowPlain. Paging counts from m_current, and m_plain records which of the two
 * ways was taken. The constructor already shows tip 0, so a caller that wants another start calls
 * SetNextTip before running the dialog.
 */
#include "app/shell/tips/CDlgDayTipEx.h"

#include "core/resources/VQResources.h"
#include "uifw/markup/CMarkupXmlReader.h"
#include "uifw/markup/VQMarkupText.h"
#include "uifw/widgets/markup/CMarkupPane.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace QBUI {

namespace {

// A tip is set between these two strings, so it has to be valid as the inside of a TextBlock, not
// as a page of its own.
constexpr const wchar_t* kPageStart = L"<Page><Border Padding=\"12\"><TextBlock TextWrapping=\"Wrap\">";
constexpr const wchar_t* kPageEnd = L"</TextBlock></Border></Page>";

QString LoadText(UINT id)
{
    std::wstring text;
    LoadResString(id, text);
    return QString::fromStdWString(text);
}

} // namespace

CDlgDayTipEx::CDlgDayTipEx(std::vector<std::wstring> tips, QWidget* parent)
    : QDialog(parent),
      m_tips(std::move(tips)),
      m_pane(new XTPExt::CMarkupPane(this)),
      m_showAtStartUp(new QCheckBox(LoadText(kShowAtStartUp), this)),
      m_previous(new QPushButton(LoadText(kPrevious), this)),
      m_next(new QPushButton(LoadText(kNext), this))
{
    setObjectName(QStringLiteral("dayTip"));
    setWindowTitle(LoadText(kTitle));
    auto* heading = new QLabel(LoadText(kHeading), this);
    heading->setObjectName(QStringLiteral("heading"));
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    heading->setFont(font);
    m_pane->setObjectName(QStringLiteral("tipPane"));
    m_pane->setMinimumSize(380, 140);
    // m_linkHandler is looked up when a link is followed, so it may be set after construction. The
    // pane gets true back whether or not a handler is there.
    m_pane->SetHyperlinkHandler([this](const std::wstring& tag) {
        if (m_linkHandler)
            m_linkHandler(tag);
        return true;
    });
    m_showAtStartUp->setObjectName(QStringLiteral("showAtStartUp"));
    m_previous->setObjectName(QStringLiteral("previousTip"));
    m_next->setObjectName(QStringLiteral("nextTip"));
    auto* close = new QPushButton(LoadText(kClose), this);
    close->setObjectName(QStringLiteral("closeButton"));
    // Enter closes the dialog unless another button has the focus.
    close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showAtStartUp);
    buttons->addStretch(1);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_pane, 1);
    layout->addLayout(buttons);

    connect(m_previous, &QPushButton::clicked, this, &CDlgDayTipEx::ShowPreviousTip);
    connect(m_next, &QPushButton::clicked, this, &CDlgDayTipEx::ShowNextTip);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // With one tip or none, paging would only lead back to the same text.
    m_previous->setEnabled(m_tips.size() > 1);
    m_next->setEnabled(m_tips.size() > 1);
    ShowTip(0);
}

void CDlgDayTipEx::SetNextTip(DWORD index)
{
    ShowTip(index);
}

DWORD CDlgDayTipEx::GetNextTip() const
{
    // With 3 tips and tip 2 shown this gives (2 + 1) % 3 = 0. The test for no tips also keeps the
    // remainder from dividing by zero.
    return m_tips.empty() ? 0 : static_cast<DWORD>((m_current + 1) % m_tips.size());
}

void CDlgDayTipEx::SetShowAtStartUp(bool show)
{
    m_showAtStartUp->setChecked(show);
}

bool CDlgDayTipEx::GetShowAtStartUp() const
{
    return m_showAtStartUp->isChecked();
}

void CDlgDayTipEx::ShowNextTip()
{
    if (!m_tips.empty())
        ShowTip((m_current + 1) % m_tips.size());
}

void CDlgDayTipEx::ShowPreviousTip()
{
    // Adding the count before taking 1 off keeps the unsigned value from wrapping below zero: from
    // tip 0 of 3 it is (0 + 3 - 1) % 3 = 2.
    if (!m_tips.empty())
        ShowTip((m_current + m_tips.size() - 1) % m_tips.size());
}

void CDlgDayTipEx::ShowTip(std::size_t index)
{
    if (m_tips.empty()) {
        m_current = 0;
        ShowPlain(LoadText(kNoTips).toStdWString());
        return;
    }
    // An index saved for a longer list still lands on a tip: 7 with 3 tips becomes 1.
    m_current = index % m_tips.size();
    const std::wstring& tip = m_tips[m_current];
    if (!ShowMarkup(tip))
        ShowPlain(tip);
}

bool CDlgDayTipEx::ShowMarkup(const std::wstring& tip)
{
    const std::wstring page = kPageStart + tip + kPageEnd;
    // Text that does not even read as markup is plain text, not an error of the pane.
    try {
        // The result is dropped: this read only finds out whether the page parses, before the pane
        // is touched.
        XTPExt::CMarkupXmlReader::Read(page);
    } catch (const std::exception&) {
        return false;
    }
    // The pane may still refuse a page that parses; the caller then shows the tip as plain text.
    if (!m_pane->SetMarkupText(page))
        return false;
    m_plain = false;
    return true;
}

void CDlgDayTipEx::ShowPlain(const std::wstring& text)
{
    // Escaping makes characters such as "<" show as themselves, so text that failed as markup can
    // still go into a markup page.
    m_pane->SetMarkupText(kPageStart + VQMarkup::EscapeText(text) + kPageEnd);
    m_plain = true;
}

} // namespace QBUI
