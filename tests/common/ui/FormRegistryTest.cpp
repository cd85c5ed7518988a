#include "common/ui/FormRegistry.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>

using qmz3::common::Form_IsLoaded;

TEST(FormRegistry, LoadedWindowsByExactName)
{
    EXPECT_FALSE(Form_IsLoaded(QStringLiteral("Frm_C1B_2")));
    auto *viewer = new QWidget;
    viewer->setObjectName(QStringLiteral("Frm_C1B_2"));
    EXPECT_TRUE(Form_IsLoaded(QStringLiteral("Frm_C1B_2"))) << "hidden but loaded";
    EXPECT_FALSE(Form_IsLoaded(QStringLiteral("frm_c1b_2"))) << "names compare case-sensitively";
    delete viewer;
    EXPECT_FALSE(Form_IsLoaded(QStringLiteral("Frm_C1B_2"))) << "unloaded";

    QMdiArea area;
    auto *child = new QWidget;
    child->setObjectName(QStringLiteral("Frm_G1"));
    QMdiSubWindow *sub = area.addSubWindow(child);
    EXPECT_TRUE(Form_IsLoaded(QStringLiteral("Frm_G1")));
    // A plain control of that name inside a window is not a window.
    auto *label = new QWidget(child);
    label->setObjectName(QStringLiteral("lblKey"));
    EXPECT_FALSE(Form_IsLoaded(QStringLiteral("lblKey")));
    delete sub;
    EXPECT_FALSE(Form_IsLoaded(QStringLiteral("Frm_G1")));
}

namespace {

class Viewer : public QWidget
{
};
class ProjectVariant : public Viewer
{
};

} // namespace

TEST(FormRegistry, WindowsByClassNeverTakeAStrangerOfTheSameName)
{
    using qmz3::common::loadedWindow;
    using qmz3::common::loadedWindows;
    using qmz3::common::WindowId;

    // Many strangers of the window's name: a lookup by name that checks only the class of the
    // first widget of that name would meet one of them before the window nearly every time.
    std::array<QWidget, 24> strangers;
    for (QWidget &stranger : strangers) {
        stranger.setObjectName(QStringLiteral("Frm_G1"));
    }
    EXPECT_EQ(loadedWindow<Viewer>(), nullptr) << "a name alone is no window of the class";
    EXPECT_EQ(loadedWindow<Viewer>(WindowId::Frm_G1), nullptr);

    Viewer master;
    master.setObjectName(QStringLiteral("Frm_Mst_G1"));
    ProjectVariant project;
    project.setObjectName(QStringLiteral("Frm_G1"));
    EXPECT_EQ(loadedWindow<ProjectVariant>(), &project);
    EXPECT_EQ(loadedWindow<Viewer>(WindowId::Frm_G1), &project) << "a derived class answers for its base";
    EXPECT_EQ(loadedWindow<Viewer>(WindowId::Frm_G2), nullptr);
    EXPECT_EQ(loadedWindow<Viewer>(WindowId::Other), nullptr) << "an id without a name finds nothing";
    EXPECT_EQ(loadedWindows<Viewer>().size(), 2) << "both variants, not the stranger";
}

namespace {

// A viewer that refuses to close when told to.
class StubbornViewer : public Viewer
{
public:
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (refuse) {
            event->ignore();
        }
    }
};

} // namespace

TEST(FormRegistry, AWindowClosedForDeletionIsNoLongerLoaded)
{
    using qmz3::common::loadedWindow;
    using qmz3::common::loadedWindows;
    using qmz3::common::WindowId;

    const struct
    {
        const char *what;
        bool deleteOnClose;
        bool refuses;
        bool found;
    } cases[] = {
        {"closed, its deletion pending", true, false, false},
        {"its close refused", true, true, true},
        {"closed and kept, as a hidden window", false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<StubbornViewer> viewer = new StubbornViewer;
        viewer->setObjectName(QStringLiteral("Frm_G1"));
        viewer->setAttribute(Qt::WA_DeleteOnClose, c.deleteOnClose);
        viewer->refuse = c.refuses;
        viewer->show();
        EXPECT_EQ(viewer->close(), !c.refuses);
        ASSERT_FALSE(viewer.isNull()) << "deleted only by the next turn of the event loop";
        EXPECT_EQ(loadedWindow<Viewer>() != nullptr, c.found);
        EXPECT_EQ(loadedWindow<Viewer>(WindowId::Frm_G1) != nullptr, c.found);
        EXPECT_EQ(loadedWindows<Viewer>().size(), c.found ? 1 : 0);
        delete viewer.data();
    }
}
