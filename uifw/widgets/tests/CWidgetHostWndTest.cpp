#include "uifw/widgets/host/CWidgetHostWnd.h"

#include "platform/ui/widgets/WidgetIds.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using QBUI::CWidgetHostWnd;

// Hosts find each other through the widget tree, skipping widgets without a host.
TEST(CWidgetHostWndTest, ParentAndChildrenSkipPlainWidgets)
{
    auto frame = std::make_unique<CWidgetHostWnd>(new QWidget);
    auto* middle = new QWidget(frame->Widget()); // no host of its own
    auto* label = new QLabel(QStringLiteral("Tree"), middle);
    QBUI::SetWidgetId(label, 775);
    CWidgetHostWnd view(label, false);
    auto* other = new QWidget(frame->Widget());
    CWidgetHostWnd second(other, false);

    EXPECT_EQ(view.GetParent(), frame.get());
    EXPECT_EQ(frame->GetParent(), nullptr);
    std::vector<CHostWndI*> children = frame->GetChildren();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], &view);
    EXPECT_EQ(children[1], &second);
    EXPECT_EQ(view.GetDlgCtrlID(), 775u);
    EXPECT_EQ(view.GetWindowText(), L"Tree");
    EXPECT_EQ(CWidgetHostWnd::HostOf(label), &view);
    EXPECT_EQ(CWidgetHostWnd::WidgetOf(&view), label);
    EXPECT_EQ(CWidgetHostWnd::HostOf(middle), nullptr);
}

// An owning host deletes its widget; a widget deleted by its parent first leaves the host
// harmless.
TEST(CWidgetHostWndTest, OwnershipAndWidgetsGoneFirst)
{
    QPointer<QWidget> owned = new QWidget;
    {
        CWidgetHostWnd host(owned.data());
    }
    EXPECT_TRUE(owned.isNull());

    auto* parent = new QWidget;
    auto* child = new QWidget(parent);
    CWidgetHostWnd host(child);
    delete parent;
    EXPECT_EQ(host.Widget(), nullptr);
    EXPECT_EQ(host.GetParent(), nullptr);
    EXPECT_TRUE(host.GetChildren().empty());
    EXPECT_EQ(host.GetDlgCtrlID(), 0u);
    host.ShowWindow(true);
    host.SetFocus();
}

// A host that goes first leaves the widget without a host.
TEST(CWidgetHostWndTest, HostGoneLeavesWidgetWithoutHost)
{
    QWidget widget;
    {
        CWidgetHostWnd host(&widget, false);
        EXPECT_EQ(CWidgetHostWnd::HostOf(&widget), &host);
    }
    EXPECT_EQ(CWidgetHostWnd::HostOf(&widget), nullptr);
}
