#include "sheets/SheetUndo.h"
#include "common/Paths.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::sheets;

namespace {

class SheetUndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        common::paths().setRoot(m_root.root());
        resetUndoLevels();
        m_doc.setRowCount(30);
    }
    void TearDown() override
    {
        common::paths().reset();
        resetUndoLevels();
    }
    // Shows the sheet: the history restarts with the grid as level 1.
    void show(UndoKind kind = UndoKind::TakeOff)
    {
        UndoClear(0, kind);
        EXPECT_TRUE(UndoSave(m_doc, kind, false));
    }
    void change(const QString &text, UndoKind kind = UndoKind::TakeOff)
    {
        m_doc.setCell(1, 2, text);
        EXPECT_TRUE(UndoSave(m_doc, kind, true));
    }
    QStringList tempFiles() const { return QDir(common::tempDir()).entryList(QDir::Files, QDir::Name); }

    test::TempRoot m_root;
    SheetDocument m_doc;
};

TEST_F(SheetUndoTest, UndoAndRedoOneChange)
{
    test::ScriptedDialogs dialogs;
    m_doc.setCell(3, 4, QStringLiteral("H "));
    show();
    change(QStringLiteral("柱"));
    EXPECT_TRUE(QFile::exists(UndoFilePath(UndoKind::TakeOff, 1)));
    EXPECT_TRUE(QFile::exists(UndoFilePath(UndoKind::TakeOff, 2)));
    EXPECT_EQ(undoLevel(UndoKind::TakeOff), 2);
    EXPECT_TRUE(undoEnabled(UndoKind::TakeOff));
    EXPECT_FALSE(redoEnabled(UndoKind::TakeOff));

    ASSERT_TRUE(UndoExec(m_doc, UndoKind::TakeOff));
    EXPECT_EQ(m_doc.cell(1, 2), QString());
    EXPECT_EQ(m_doc.cell(3, 4), QStringLiteral("H "));
    EXPECT_EQ(m_doc.rowCount(), 30);
    EXPECT_FALSE(undoEnabled(UndoKind::TakeOff));
    EXPECT_TRUE(redoEnabled(UndoKind::TakeOff));

    ASSERT_TRUE(RedoExec(m_doc, UndoKind::TakeOff));
    EXPECT_EQ(m_doc.cell(1, 2), QStringLiteral("柱"));
    EXPECT_TRUE(dialogs.texts().isEmpty());

    EXPECT_FALSE(RedoExec(m_doc, UndoKind::TakeOff));
    EXPECT_EQ(undoLevel(UndoKind::TakeOff), 2) << "redo past the end keeps the level";
    EXPECT_TRUE(UndoExec(m_doc, UndoKind::TakeOff));
    EXPECT_FALSE(UndoExec(m_doc, UndoKind::TakeOff)) << "the button does not check the menu state";
    EXPECT_EQ(undoLevel(UndoKind::TakeOff), 1);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("やり直しできません。"), QStringLiteral("元に戻りません。")}));
}

TEST_F(SheetUndoTest, ANewChangeDropsTheRedoSteps)
{
    test::ScriptedDialogs dialogs;
    show();
    change(QStringLiteral("a"));
    change(QStringLiteral("b"));
    change(QStringLiteral("c"));
    EXPECT_TRUE(UndoExec(m_doc, UndoKind::TakeOff));
    EXPECT_TRUE(UndoExec(m_doc, UndoKind::TakeOff));
    change(QStringLiteral("d"));
    EXPECT_EQ(undoLevel(UndoKind::TakeOff), 3);
    EXPECT_FALSE(redoEnabled(UndoKind::TakeOff));
    EXPECT_FALSE(QFile::exists(UndoFilePath(UndoKind::TakeOff, 4)));
    EXPECT_TRUE(UndoExec(m_doc, UndoKind::TakeOff));
    EXPECT_EQ(m_doc.cell(1, 2), QStringLiteral("a"));
}

TEST_F(SheetUndoTest, TenStepsBackAtMost)
{
    test::ScriptedDialogs dialogs;
    show();
    for (int i = 1; i <= 11; ++i) {
        change(QString::number(i));
    }
    EXPECT_EQ(undoLevel(UndoKind::TakeOff), 11);
    EXPECT_FALSE(QFile::exists(UndoFilePath(UndoKind::TakeOff, 12)));
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(UndoExec(m_doc, UndoKind::TakeOff)) << i;
    }
    EXPECT_EQ(m_doc.cell(1, 2), QStringLiteral("1")) << "the state as shown is gone";
    EXPECT_FALSE(UndoExec(m_doc, UndoKind::TakeOff));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("元に戻りません。")});
}

TEST_F(SheetUndoTest, KindsAreIndependentAndClearingTouchesOnlyTheSnapshots)
{
    show(UndoKind::TakeOff);
    change(QStringLiteral("x"), UndoKind::TakeOff);
    show(UndoKind::ReferenceList);
    // Files TEMP holds besides the snapshots: a work copy and names that merely look alike.
    const QStringList others = {QStringLiteral("C9_物件.SD3"), QStringLiteral("C9_01.Tmp.bak"),
                                QStringLiteral("C9_1.Tmp"), QStringLiteral("XC9_01.Tmp")};
    for (const QString &name : others) {
        QFile f(common::tempDir() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    UndoClear(0, UndoKind::TakeOff);
    EXPECT_EQ(undoLevel(UndoKind::TakeOff), 0);
    EXPECT_EQ(undoLevel(UndoKind::ReferenceList), 1);
    QStringList expected = others;
    expected << QStringLiteral("D9_01.Tmp");
    expected.sort();
    QStringList files = tempFiles();
    files.removeAll(QStringLiteral(".keep"));
    EXPECT_EQ(files, expected);
    EXPECT_EQ(UndoKindName(UndoKind::None), QString());
    EXPECT_FALSE(UndoSave(m_doc, UndoKind::None, true)) << "a grid without history records nothing";
}

TEST_F(SheetUndoTest, GridDataRoundTripsEveryCellAndTheRowCount)
{
    m_doc.setRowCount(500);
    m_doc.setCell(1, 1, QStringLiteral("\t改行\r\n"));
    m_doc.setCell(250, 42, QStringLiteral("  12"));
    m_doc.setCell(300, 36, QStringLiteral("1,234.5"));
    const QString path = common::tempDir() + QStringLiteral("/grid.dat");
    ASSERT_TRUE(saveGridData(m_doc, path));
    SheetDocument back;
    back.setRowCount(3);
    back.setCell(2, 2, QStringLiteral("old"));
    ASSERT_TRUE(loadGridData(back, path));
    EXPECT_EQ(back.rowCount(), 500);
    for (int r = 1; r <= 500; ++r) {
        ASSERT_EQ(back.row(r), m_doc.row(r)) << r;
    }
    QFile::resize(path, 20);
    EXPECT_FALSE(loadGridData(back, path)) << "a cut file is refused";
    EXPECT_EQ(back.rowCount(), 500) << "and leaves the grid alone";
}

} // namespace
