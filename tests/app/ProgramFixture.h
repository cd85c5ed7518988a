#pragma once

#include "app/ShellApp.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "common/ui/FormRegistry.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "shell/CreateBukkenData.h"
#include "shell/RecentFiles.h"
#include "shell/ShellState.h"
#include "shell/ui/Frm_STMAIN.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/ProjectFrame.h"
#include "support/RecordingPrinting.h"
#include "support/TempRoot.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QSettings>

#include <memory>

#include <gtest/gtest.h>

namespace qmz3::test {

// The program as it starts: its tree, a project in the data folder, the launcher shown and active,
// the progress window given (a silent one by default). Whatever a case leaves open goes with it.
class Program
{
public:
    explicit Program(common::Progress *progress = nullptr)
    {
        EXPECT_TRUE(m_root.isValid());
        shell::resetShellState(m_root.root());
        shell::setRecentFiles(std::make_unique<shell::RecentFiles>(
            std::make_unique<QSettings>(m_root.path(QStringLiteral("recent.ini")), QSettings::IniFormat)));
        common::setProgress(progress ? progress : &m_progress);
        project::ProjectState &s = project::projectState();
        s.BukkenFile = m_root.path(QStringLiteral("QMZ3/ST/DATA/テストビル.SD3"));
        s.WorkFile = m_root.path(QStringLiteral("QMZ3/ST/TEMP/テストビル.SD3"));
        // A project as the program makes it, with the company masters' copies, saved in DATA.
        EXPECT_TRUE(shell::CreateBukkenData(QStringLiteral("テストビル.SD3"), s.WorkFile));
        // Its progress put away, as the new-project command does.
        common::progress().unload();
        QFile::remove(s.BukkenFile);
        EXPECT_TRUE(QFile::rename(s.WorkFile, s.BukkenFile));
        app::showLauncher(test::recordingPrinting());
        if (QWidget *l = launcher()) {
            QApplication::setActiveWindow(l);
        }
    }
    ~Program()
    {
        QList<QPointer<QWidget>> left;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<shell::Frm_STMAIN *>(w) || qobject_cast<shell::MDIFrm_STMENU *>(w)) {
                left << w;
            }
        }
        for (const QPointer<QWidget> &w : left) {
            delete w.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (project::bukken().isOpen()) {
            project::BukkenDB_Close();
        }
        common::setProgress(nullptr);
        shell::setRecentFiles({});
        shell::resetShellState();
        common::paths().reset();
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    QString path(const QString &relative) const { return m_root.path(relative); }

    static shell::Frm_STMAIN *launcher() { return common::loadedWindow<shell::Frm_STMAIN>(); }
    // The work copy that the launcher's open makes, for a project window opened directly.
    static void makeWorkCopy()
    {
        const project::ProjectState &s = project::projectState();
        QFile::remove(s.WorkFile);
        EXPECT_TRUE(QFile::copy(s.BukkenFile, s.WorkFile));
    }
    // The project window on the data folder's project, shown and active, as the launcher's open
    // leaves it.
    shell::MDIFrm_STMENU *openProjectWindow()
    {
        makeWorkCopy();
        EXPECT_TRUE(app::openProjectWindow(test::recordingPrinting()));
        shell::MDIFrm_STMENU *frame = test::projectFrame();
        if (frame) {
            frame->show();
            QApplication::setActiveWindow(frame);
        }
        return frame;
    }

private:
    test::TempRoot m_root;
    common::SilentProgress m_progress;
};

} // namespace qmz3::test
