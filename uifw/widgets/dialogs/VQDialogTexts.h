#pragma once

// The texts of dialogs: a dialog's caption is the string of the current UI language whose
// id is the dialog's template id, and each control's text the string whose id is the
// control's id (QBUI::SetWidgetId). A missing string is no error: the control or caption
// keeps the text it was built with.

#include "platform/win/WinTypes.h"

class QFormLayout;
class QLabel;
class QWidget;

// Every descendant of the dialog, at any depth, with a non-zero id that has a string gets
// that string as its text. Answers the number of controls set.
int LocalizeDialogControls(QWidget* dialog);
// The window title (or a page's title, for a widget that is no window) becomes the string
// of templateId when there is one; answers whether there was.
bool SetCaptionFromTemplate(QWidget* dialog, UINT templateId);
// Adds a row to form: a caption label carrying captionId (its text comes from
// LocalizeDialogControls) and a selectable plain-text label carrying valueId, which it
// answers. Outside texts shown there are never read as markup.
QLabel* AddCaptionedValue(QFormLayout* form, QWidget* parent, UINT captionId, UINT valueId);
