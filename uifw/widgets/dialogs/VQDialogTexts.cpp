/*
 * Puts strings of the current UI language on widgets, with the widget ids serving as string ids.
 * AddCaptionedValue only assigns ids, so LocalizeDialogControls has to run after the rows are
 * built for their captions to appear.
 */
#include "uifw/widgets/dialogs/VQDialogTexts.h"

#include "platform/ui/widgets/WidgetIds.h"
#include "platform/ui/widgets/WidgetText.h"
#include "uifw/resources/VQResourceManager.h"

#include <QFormLayout>
#include <QLabel>
#include <QWidget>

int LocalizeDialogControls(QWidget* dialog)
{
    if (!dialog)
        return 0;
    auto manager = GetCurrentResourceManager();
    int set = 0;
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        const int id = QBUI::WidgetId(child);
        std::wstring text;
        // The tests run in this order so that a control without an id costs no lookup, and one
        // whose text could not be set is not counted.
        if (id != 0 && manager->LoadString(text, static_cast<UINT>(id)) &&
            QBUI::SetWidgetText(child, QString::fromStdWString(text)))
            ++set;
    }
    return set;
}

bool SetCaptionFromTemplate(QWidget* dialog, UINT templateId)
{
    std::wstring text;
    if (!dialog || !LoadUIString(templateId, text))
        return false;
    dialog->setWindowTitle(QString::fromStdWString(text));
    return true;
}

QLabel* AddCaptionedValue(QFormLayout* form, QWidget* parent, UINT captionId, UINT valueId)
{
    auto* caption = new QLabel(parent);
    QBUI::SetWidgetId(caption, static_cast<int>(captionId));
    auto* value = new QLabel(parent);
    QBUI::SetWidgetId(value, static_cast<int>(valueId));
    // By default QLabel guesses the format from the text and would render a value that looks like
    // HTML.
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(caption, value);
    return value;
}
