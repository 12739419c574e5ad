/*
 * Renders widgets to PNG files, writes widget trees as text and runs the event loop on behalf of a
 * test. A screenshot is taken after a short pump, so that pending layout and show events are
 * handled before the grab. The dump walks the children recursively and appends to one string.
 */
#include "testsupport/ui/WidgetShots.h"

#include "platform/ui/widgets/WidgetText.h"

#include "platform/ui/widgets/WidgetIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <stdexcept>

namespace qbtest {

std::filesystem::path ScreenshotDir()
{
    // A variable that is set but empty counts as unset.
    const char* env = std::getenv("QB_SCREENSHOT_DIR");
    std::filesystem::path dir = (env && *env) ? std::filesystem::path(env) : std::filesystem::path("screenshots");
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path SaveScreenshot(QWidget* widget, const std::string& name)
{
    if (!widget)
        throw std::runtime_error("no widget to grab for " + name);
    if (!widget->isVisible())
        widget->show();
    widget->ensurePolished();
    PumpEvents(20);
    const QPixmap shot = widget->grab();
    if (shot.isNull() || shot.width() == 0 || shot.height() == 0)
        throw std::runtime_error("the grab of " + name + " is empty");
    const std::filesystem::path file = ScreenshotDir() / (name + ".png");
    if (!shot.save(QString::fromStdString(file.string()), "PNG"))
        throw std::runtime_error("cannot write " + file.string());
    return file;
}

namespace {

QString TextOf(const QWidget* w)
{
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return QBUI::WidgetText(w);
}

void Dump(const QWidget* w, int depth, bool visible_only, std::string& out)
{
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return;
    // A child is judged relative to its window, so the dump of a window not yet shown still tells
    // its hidden children from the others. The window itself needs to be really visible: with
    // visible_only, a hidden one gives an empty dump.
    const bool visible = w->isWindow() ? w->isVisible() : w->isVisibleTo(w->window());
    if (visible_only && !visible)
        return;
    QString text = TextOf(w);
    // A line break in the text is written as a backslash and n, which keeps one line per widget.
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += w->metaObject()->className();
    out += " \"" + w->objectName().toStdString() + "\"";
    out += " id=" + std::to_string(QBUI::WidgetId(w));
    out += " \"" + text.toStdString() + "\"";
    out += visible ? " visible\n" : " hidden\n";
    for (const QObject* child : w->children()) {
        // Child windows, such as dialogs owned by this widget, are not part of its tree.
        if (auto* cw = qobject_cast<const QWidget*>(child); cw && !cw->isWindow())
            Dump(cw, depth + 1, visible_only, out);
    }
}

} // namespace

std::string DumpWidgetTree(const QWidget* root, bool visible_only)
{
    std::string out;
    if (root)
        Dump(root, 0, visible_only, out);
    return out;
}

void PumpEvents(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // The body runs before the time is checked, so ms = 0 still makes one pass.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents();
    } while (timer.elapsed() < ms);
}

bool PumpUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents();
    }
    // Asked again because the loop may have ended on the time limit just as the last pass made it
    // true. done() is thus called at least twice and must bear repetition.
    return done();
}

} // namespace qbtest
