#pragma once

#include "common/Paths.h"
#include "common/ui/MdiFrame.h"
#include "project/ui/Session.h"
#include "sheets/SheetEditState.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetUndo.h"
#include "sheets/SheetsState.h"
#include "sheets/ui/SheetGrid.h"
#include "sheets/ui/SheetHooks.h"
#include "sheets/ui/SheetWindow.h"
#include "support/ProjectFixture.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <QPointer>

namespace qmz3::test {

// A project with a few used codes of every list, and a sheet window on it, shown and active.
class SheetWindowFixture : public ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        common::paths().setRoot(m_root.root());
        sheets::resetUndoLevels();
        sheets::sheetEditState() = sheets::SheetEditState();
        sheets::sheetHooks() = sheets::SheetHooks();
        sheets::sheetHooks().closeMemberReference = [] {}; // no member reference window here
        exec(QStringLiteral(
            "INSERT INTO \"物件概要２部位\" (\"部位コード\", \"部位名称\", \"使用区分\") VALUES "
            "(1, '柱', 1), (2, '梁', 1)"));
        exec(QStringLiteral("INSERT INTO \"節階基準\" (\"キー\", \"階\", \"節\") VALUES "
                            "(1, ' 1', ' 1'), (2, ' 2', ' 1'), (3, 'R ', ' 2')"));
        exec(QStringLiteral(
            "INSERT INTO \"物件概要２加工\" (\"加工コード\", \"加工名称\", \"使用区分\") VALUES "
            "(1, '切断', 1), (2, '孔明', 1)"));
        exec(QStringLiteral(
            "INSERT INTO \"物件概要２材質\" (\"材質コード\", \"材質名称\", \"使用区分\") VALUES "
            "('A', 'SS400', 1), ('B', 'SN490', 1)"));
        exec(QStringLiteral("INSERT INTO \"物件材種マスター\" (\"分類コード\", \"材種コード\", \"材種名称\", "
                            "\"単位コード\", \"材種コンボ\") VALUES (1, 'H', 'H形鋼', '1', 1), "
                            "(1, 'BX', '角形鋼管', '1', 1), (1, 'PL', '鋼板', '1', 1)"));
        exec(QStringLiteral(
            "INSERT INTO \"物件概要３塗装\" (\"塗装コード\", \"塗装名称\", \"使用区分\") VALUES "
            "(1, '錆止め', 1), (2, '調合', 1)"));
        exec(QStringLiteral(
            "INSERT INTO \"物件概要３耐火\" (\"耐火コード\", \"耐火名称\", \"使用区分\") VALUES "
            "(1, '吹付', 1)"));
        reopen();
    }
    void TearDown() override
    {
        delete m_window.data();
        sheets::sheetHooks() = sheets::SheetHooks();
        common::paths().reset();
        ProjectFixture::TearDown();
    }

    // The window stands on its own unless a frame is given for it to report to.
    template <typename Window> Window *open(common::MdiFrame *frame = nullptr)
    {
        auto *w = new Window(
            frame ? project::ui::Session(*frame, m_project) : project::ui::Session(m_project), m_state);
        m_window = w;
        w->Display();
        QApplication::setActiveWindow(w);
        grid()->setFocus();
        return w;
    }
    sheets::SheetGrid *grid() const { return m_window->grid(); }
    sheets::SheetDocument &doc() const { return m_window->document(); }
    template <typename T = QWidget> T *child(const QString &name) const
    {
        T *w = m_window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << qPrintable(name);
        return w;
    }
    QAction *item(int index) const { return m_window->editAction(index); }
    void click(const QString &button) { child<QPushButton>(button)->click(); }

    // Keys go where the user's keys would: to the widget with the focus (an open cell editor).
    QWidget *target() const
    {
        QWidget *f = QApplication::focusWidget();
        return f ? f : grid();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(target(), k, mods); }
    void type(const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClicks(target(), QString(c));
                continue;
            }
            // Characters beyond ASCII arrive as an input method delivers them: text without key.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target(), &press);
        }
    }
    void enter(Qt::KeyboardModifiers mods = Qt::NoModifier) { key(Qt::Key_Return, mods); }
    void at(int row, int column) { grid()->setActiveCell(row, column); }
    QPair<int, int> active() const { return {grid()->activeRow(), grid()->activeColumn()}; }

    sheets::SheetsState m_state;
    sheets::SheetLists &m_lists = m_state.sheetLists;
    // The window deletes itself when it closes.
    QPointer<sheets::SheetWindow> m_window;
};

} // namespace qmz3::test
