/*
 * Converts a window's placement to and from text and moves it between the settings and a widget.
 * Saving fills in the show command and the normal rectangle and leaves the other five numbers at
 * their defaults; loading parses all ten but applies just those same parts. A maximised window is
 * therefore stored as 3,0,-1,-1,-1,-1,100,900,50,650 when its normal rectangle is 800 by 600 at
 * (100, 50). Loading checks everything before it touches the window.
 */
#include "uifw/widgets/wndhelpers/VQWindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwctype>

std::wstring FormatWindowPlacement(const SWindowPlacement& p)
{
    // The sums use x + width, not QRect::right(), which is one less: x 100 and width 800 give 900.
    // They are widened first so that they cannot overflow an int.
    const QRect& r = p.normal;
    // Right and bottom lie just outside the rectangle, as the stored form counts them.
    const std::array<long long, 10> values = {p.showCmd, p.flags, p.minX, p.minY, p.maxX, p.maxY,
                                              r.x(), static_cast<long long>(r.x()) + r.width(),
                                              r.y(), static_cast<long long>(r.y()) + r.height()};
    std::wstring text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            text += L',';
        text += std::to_wstring(values[i]);
    }
    return text;
}

std::optional<SWindowPlacement> ParseWindowPlacement(const std::wstring& text)
{
    std::array<int, 10> values{};
    const wchar_t* p = text.c_str();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) {
            while (std::iswspace(*p))
                ++p;
            if (*p != L',')
                return std::nullopt;
            ++p;
        }
        while (std::iswspace(*p))
            ++p;
        // Demanding a digit here refuses empty fields such as "1,,2" and guarantees that wcstoll
        // moves end forward.
        if (!(std::iswdigit(*p) || ((*p == L'-' || *p == L'+') && std::iswdigit(p[1]))))
            return std::nullopt;
        wchar_t* end = nullptr;
        // wcstoll sets errno only on overflow and never clears it, so an old ERANGE would refuse a
        // good number.
        errno = 0;
        const long long v = std::wcstoll(p, &end, 10);
        if (errno == ERANGE || v < INT_MIN || v > INT_MAX)
            return std::nullopt;
        values[i] = static_cast<int>(v);
        p = end;
    }
    while (std::iswspace(*p))
        ++p;
    // Anything after the tenth number (an eleventh one, stray text, a NUL inside) is refused.
    if (*p != L'\0' || static_cast<std::size_t>(p - text.c_str()) != text.size())
        return std::nullopt;

    SWindowPlacement placement;
    placement.showCmd = values[0];
    placement.flags = values[1];
    placement.minX = values[2];
    placement.minY = values[3];
    placement.maxX = values[4];
    placement.maxY = values[5];
    // Computed in 64 bits, since the difference of two ints may not fit an int: from -2147483648
    // to 2147483647 is 4294967295, which is refused below.
    const long long width = static_cast<long long>(values[7]) - values[6];
    const long long height = static_cast<long long>(values[9]) - values[8];
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
        return std::nullopt;
    placement.normal = QRect(values[6], values[8], static_cast<int>(width), static_cast<int>(height));
    return placement;
}

// One shared pixel is enough, so a window mostly off screen still counts; an empty screen list
// gives false.
bool MeetsAnyScreen(const QRect& rect, const QList<QRect>& screens)
{
    for (const QRect& screen : screens) {
        if (screen.intersects(rect))
            return true;
    }
    return false;
}

bool IsOnAnyScreen(const QRect& rect)
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->geometry();
    return MeetsAnyScreen(rect, screens);
}

bool LoadWindowPlacement(CVQSettingsFileI& settings, const std::wstring& valueName, QWidget* window)
{
    if (!window)
        return false;
    std::wstring text;
    if (!settings.GetString(valueName, text))
        return false;
    const std::optional<SWindowPlacement> placement = ParseWindowPlacement(text);
    if (!placement || !IsOnAnyScreen(placement->normal))
        return false;

    // The geometry goes in before the state, so that a maximised window has this rectangle to
    // return to.
    window->setGeometry(placement->normal);
    // Only the minimised and maximised bits are replaced; other states, such as full screen, stay
    // as they are.
    Qt::WindowStates state = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    switch (placement->showCmd) {
    case kPlacementShowMaximized:
        state |= Qt::WindowMaximized;
        break;
    case kPlacementShowMinimized:
    case 6: // minimise
    case 7: // shown minimised, not active
        state |= Qt::WindowMinimized;
        break;
    default:
        break;
    }
    window->setWindowState(state);
    return true;
}

bool SaveWindowPlacement(CVQSettingsFileI& settings, const std::wstring& valueName, const QWidget* window)
{
    if (!window)
        return false;
    SWindowPlacement placement;
    // Minimised is tested first, so a window that is both is stored as minimised.
    if (window->isMinimized())
        placement.showCmd = kPlacementShowMinimized;
    else if (window->isMaximized())
        placement.showCmd = kPlacementShowMaximized;
    // Qt gives an empty normal geometry for child widgets, where the current geometry serves
    // instead.
    const QRect normal = window->normalGeometry();
    placement.normal = normal.isValid() ? normal : window->geometry();
    return settings.SetString(valueName, FormatWindowPlacement(placement));
}

void MoveWindowTo(QWidget* window, const QPoint& point)
{
    if (window)
        window->move(point);
}

void ResizeWindowTo(QWidget* window, const QSize& size)
{
    if (window)
        window->resize(size);
}
