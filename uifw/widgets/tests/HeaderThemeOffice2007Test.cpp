#include "uifw/widgets/markup/CXTHeaderCtrlThemeOffice2007.h"

#include "testsupport/ui/WidgetShots.h"

#include <QHeaderView>
#include <QImage>
#include <QTableWidget>

#include <gtest/gtest.h>

using XTPExt::CXTHeaderCtrlThemeOffice2007;

namespace {

const QColor kLight(226, 238, 255);
const QColor kArrow(154, 198, 255);

// A table whose two columns have the same caption, so that the sorted column's section
// differs from the other only by the sort arrow.
struct STable {
    QTableWidget table{3, 2};

    STable()
    {
        table.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Name")});
        table.horizontalHeader()->setSortIndicatorShown(true);
        table.horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
        table.resize(360, 160);
        table.show();
    }
    QHeaderView& Header() { return *table.horizontalHeader(); }

    // How many pixels of the sorted section differ from the unsorted one, and how many of
    // those have the colour.
    std::pair<int, int> ArrowPixels(const QColor& color)
    {
        qbtest::PumpEvents();
        const QImage shot = Header().grab().toImage();
        const int width = Header().sectionSize(0);
        int differing = 0;
        int colored = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 2; x < width - 2; ++x) {
                const QColor sorted = shot.pixelColor(x, y);
                if (sorted == shot.pixelColor(x + width, y))
                    continue;
                ++differing;
                colored += sorted == color ? 1 : 0;
            }
        }
        return {differing, colored};
    }
};

} // namespace

// The header's sections run from the light blue to the darker one, and the sort arrow is a
// filled triangle in the darker blue; detached, the header's own style draws the arrow.
TEST(HeaderThemeOffice2007Test, SortArrowIsAFilledTriangleInTheDarkerBlue)
{
    const CXTHeaderCtrlThemeOffice2007 theme;
    EXPECT_EQ(theme.GetLightColor(), kLight);
    EXPECT_EQ(theme.GetArrowColor(), kArrow);

    STable t;
    t.Header().setStyleSheet(theme.StyleSheet());
    theme.Attach(t.Header());
    theme.Attach(t.Header()); // attached twice: one arrow style
    qbtest::SaveScreenshot(&t.table, "header_theme_office2007");

    const auto [differing, colored] = t.ArrowPixels(kArrow);
    EXPECT_GE(colored, 12);
    EXPECT_EQ(colored, differing); // nothing but the triangle, in one colour

    const QImage shot = t.Header().grab().toImage();
    // The top of a section is the light blue (give or take the gradient's rounding).
    const QColor top = shot.pixelColor(t.Header().sectionSize(0) + 4, 0);
    EXPECT_NEAR(top.red(), kLight.red(), 3);
    EXPECT_NEAR(top.green(), kLight.green(), 3);
    EXPECT_EQ(top.blue(), kLight.blue());
    EXPECT_EQ(shot.pixelColor(t.Header().sectionSize(0) + 4, shot.height() - 1), kArrow); // bottom border

    // Descending points the other way: a different set of pixels, in the same colour.
    const QImage ascending = shot;
    t.Header().setSortIndicator(0, Qt::DescendingOrder);
    const auto [differingDown, coloredDown] = t.ArrowPixels(kArrow);
    EXPECT_EQ(coloredDown, differingDown);
    EXPECT_GE(coloredDown, 12);
    EXPECT_NE(t.Header().grab().toImage(), ascending);

    CXTHeaderCtrlThemeOffice2007::Detach(t.Header());
    CXTHeaderCtrlThemeOffice2007::Detach(t.Header());
    const auto [differingOwn, coloredOwn] = t.ArrowPixels(kArrow);
    EXPECT_GT(differingOwn, 0);
    EXPECT_LT(coloredOwn, differingOwn);
}
