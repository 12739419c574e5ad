#pragma once
// The program's help window: the help document (local HTML) in a text browser, at the anchor
// of the topic asked for, with Contents, Back and Forward. Links inside the document move
// within it; links to other places open on the desktop. One window at a time: showing a
// page again reuses it. While a modal dialog runs, the window belongs to that dialog so that
// it can be read and scrolled (a window outside the dialog would take no input). GUI thread.

#include "platform/win/WinTypes.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr UINT kTitleString = 46513;

    // Shows the page (a file:// URL, its fragment the anchor) in the help window, making the
    // window first; false when the document cannot be read.
    static bool ShowPage(const QUrl& page);
    // The window on screen; null when there is none.
    static CHelpWindow* Current();

    QTextBrowser* Browser() const { return m_browser; }
    // Whether the shown document holds an anchor of that name.
    bool HasAnchor(const QString& name) const;

private:
    explicit CHelpWindow(QWidget* parent);
    bool Load(const QUrl& page);

    QTextBrowser* m_browser;
    QUrl m_home;
};
