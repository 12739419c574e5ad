#include "uifw/widgets/markup/CListBoxMarkup.h"

#include "core/log/CRKLog.h"
#include "uifw/markup/CMarkupException.h"
#include "uifw/markup/CMarkupParseError.h"
#include "uifw/widgets/markup/CMarkupWidgetBuilder.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <memory>

namespace XTPExt {

namespace {

const QColor kSelectedBack(166, 175, 201);

} // namespace

// The item record: its markup, the element read from it (none when it does not read) and
// the element's widget under the list's stage.
class CListBoxMarkup::CItem : public QListWidgetItem {
public:
    explicit CItem(int height) : QListWidgetItem(nullptr, QListWidgetItem::UserType) { SetHeight(height); }
    ~CItem() override { delete m_widget; }

    void SetMarkup(const std::wstring& text, const CMarkupContext& context, QWidget* stage)
    {
        m_text = text;
        delete m_widget;
        m_element.reset();
        try {
            m_element = context.Parse(text);
            m_widget = CMarkupWidgetBuilder(CMarkupWidgetBuilder::SHooks{}).Render(*m_element, stage);
        } catch (const CMarkupParseError& e) {
            Fail(e.GetDescription());
        } catch (const CMarkupException& e) {
            Fail(e.GetText());
        }
    }

    void SetHeight(int height)
    {
        m_height = height;
        // The view stretches an item across its width: only the height counts.
        setSizeHint(QSize(0, height));
    }

    const std::wstring& Text() const { return m_text; }
    bool HasElement() const { return m_element != nullptr; }
    QWidget* Widget() const { return m_widget; }
    int Height() const { return m_height; }

private:
    void Fail(const std::wstring& error)
    {
        delete m_widget;
        m_element.reset();
        CRKLog::Instance().LogFormat(RKLOG_LEVEL_ERROR, L"A markup list item cannot be shown: %s", error.c_str());
    }

    std::wstring m_text;
    std::unique_ptr<CMarkupElement> m_element;
    // Goes with the stage when the list box goes first (an item taken out of the list).
    QPointer<QWidget> m_widget;
    int m_height = 0;
};

// Draws an item: its background by selection, its element's widget, the focus frame.
class CListBoxMarkup::CDelegate : public QStyledItemDelegate {
public:
    explicit CDelegate(CListBoxMarkup& list) : QStyledItemDelegate(&list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const CItem* item = m_list.ItemAt(index.row());
        if (!item || !item->Widget())
            return;
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? kSelectedBack : option.palette.color(QPalette::Base));
        QWidget* widget = item->Widget();
        if (widget->size() != option.rect.size())
            widget->resize(option.rect.size());
        // Rendered on its own and then drawn: a widget rendered straight through the list's
        // painter lands where the painter's device puts it, not where the list's transform
        // does, so in a picture of a window around the list it was drawn off its row.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture(option.rect.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        widget->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        painter->drawPixmap(option.rect.topLeft(), picture);
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = Qt::white;
            focus.palette.setColor(QPalette::WindowText, Qt::black);
            focus.palette.setColor(QPalette::Text, Qt::black);
            m_list.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, &m_list);
        }
    }

private:
    CListBoxMarkup& m_list;
};

CListBoxMarkup::CListBoxMarkup(QWidget* parent) : QListWidget(parent), m_stage(new QWidget(this))
{
    m_stage->hide();
    setItemDelegate(new CDelegate(*this));
    setUniformItemSizes(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

CListBoxMarkup::~CListBoxMarkup()
{
    // The items' widgets go while the stage is still there.
    clear();
}

CListBoxMarkup::CItem* CListBoxMarkup::ItemAt(int index) const
{
    return dynamic_cast<CItem*>(item(index));
}

int CListBoxMarkup::AddString(const std::wstring& markup)
{
    auto* record = new CItem(fontMetrics().height());
    record->SetMarkup(markup, m_context, m_stage);
    addItem(record);
    Measure(*record);
    return row(record);
}

bool CListBoxMarkup::SetItemMarkup(int index, const std::wstring& markup)
{
    CItem* record = ItemAt(index);
    if (!record)
        return false;
    record->SetMarkup(markup, m_context, m_stage);
    Measure(*record);
    viewport()->update();
    return true;
}

std::wstring CListBoxMarkup::GetItemMarkup(int index) const
{
    const CItem* record = ItemAt(index);
    return record ? record->Text() : std::wstring();
}

bool CListBoxMarkup::HasItemElement(int index) const
{
    const CItem* record = ItemAt(index);
    return record && record->HasElement();
}

int CListBoxMarkup::GetItemHeight(int index) const
{
    const CItem* record = ItemAt(index);
    return record ? record->Height() : -1;
}

void CListBoxMarkup::Measure(CItem& item)
{
    QWidget* widget = item.Widget();
    if (!widget)
        return; // nothing to measure: the item keeps its height
    const int width = viewport()->width();
    int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    if (height < 0)
        height = widget->sizeHint().height();
    widget->resize(width, std::max(height, 0));
    item.SetHeight(std::max(height, 0));
}

void CListBoxMarkup::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    const int width = viewport()->width();
    if (width == m_measuredWidth)
        return;
    m_measuredWidth = width;
    for (int i = 0; i < count(); ++i) {
        if (CItem* record = ItemAt(i))
            Measure(*record);
    }
}

} // namespace XTPExt
