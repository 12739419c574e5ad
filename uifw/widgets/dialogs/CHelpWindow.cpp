/*
 * Shows help pages in a single window with a text browser and buttons for contents, back and
 * forward. ShowPage checks the file, finds or makes the window, ties it to the modal dialog or
 * main window and has Load put the page into the browser. The window is reached through one static
 * QPointer, and Load also sets the page to which Contents returns.
 */
#include "uifw/widgets/dialogs/CHelpWindow.h"

#include "core/resources/VQResources.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// WA_DeleteOnClose deletes the window when it is closed; the QPointer then reads null and ShowPage
// makes a new one.
QPointer<CHelpWindow>& TheWindow()
{
    static QPointer<CHelpWindow> window;
    return window;
}

QString StringOr(UINT id, const char* fallback)
{
    std::wstring text;
    return LoadResString(id, text) ? QString::fromStdWString(text) : QString::fromUtf8(fallback);
}

} // namespace

CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("helpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(StringOr(kTitleString, "Quillbrook Help"));
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenExternalLinks(true);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* contents = bar->addAction(QIcon::fromTheme(QStringLiteral("go-home")), tr("&Contents"));
    QAction* back = bar->addAction(QIcon::fromTheme(QStringLiteral("go-previous")), tr("&Back"));
    QAction* forward = bar->addAction(QIcon::fromTheme(QStringLiteral("go-next")), tr("&Forward"));
    // The browser's signals enable these once there is history to walk.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QAction::triggered, this, [this] {
        if (m_home.isValid())
            m_browser->setSource(m_home);
    });
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_browser, 1);
    resize(760, 600);
}

CHelpWindow* CHelpWindow::Current()
{
    return TheWindow().data();
}

bool CHelpWindow::ShowPage(const QUrl& page)
{
    if (!page.isLocalFile() || !QFileInfo(page.toLocalFile()).isFile())
        return false;
    // Owned by the open modal dialog, the help window takes input while that dialog blocks the
    // other windows.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = GetThreadMainWindow();
    CHelpWindow* window = TheWindow().data();
    if (!window) {
        window = new CHelpWindow(owner);
        TheWindow() = window;
    } else if (window->parentWidget() != owner) {
        // The flag keeps it a window of its own instead of a widget inside the owner; setParent
        // also hides it, hence the show below.
        window->setParent(owner, Qt::Window);
    }
    window->show();
    if (!window->Load(page))
        return false;
    window->raise();
    window->activateWindow();
    return true;
}

bool CHelpWindow::Load(const QUrl& page)
{
    QUrl document = page;
    // For a page guide.html#print the home is guide.html, the start of the document.
    document.setFragment(QString());
    m_home = document;
    m_browser->setSource(page);
    if (m_browser->document()->isEmpty())
        return false;
    // Set again when the document was already shown: the browser then only scrolls.
    if (page.hasFragment())
        m_browser->scrollToAnchor(page.fragment());
    return true;
}

bool CHelpWindow::HasAnchor(const QString& name) const
{
    // Anchor names sit in the character formats, so the text fragments of each block are searched
    // until one carries the name.
    for (QTextBlock block = m_browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(name))
                return true;
        }
    }
    return false;
}
