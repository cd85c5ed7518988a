#include "support/SheetWindowFixture.h"

#include "app/ShellApp.h"
#include "common/MenuIds.h"
#include "common/ui/CellEditor.h"
#include "sheets/SheetColumns.h"
#include "sheets/SheetStore.h"
#include "sheets/ui/Dlg_SEQSearch.h"
#include "sheets/ui/Frm_C1B.h"
#include "sheets/ui/Frm_D1B.h"
#include "sheets/ui/SheetGridModel.h"
#include "sheets/ui/SheetListCommands.h"
#include "support/ProjectFrame.h"
#include "support/ReadRow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using namespace qmz3;
using namespace qmz3::sheets;
using Answer = common::Dialogs::Answer;

namespace {

class TakeOffWindowTest : public test::SheetWindowFixture
{
};

// A frame that runs the commands the windows connect to it.
class CommandFrame : public test::RecordingFrame
{
public:
    void trigger(menu::Id id) override
    {
        for (const auto &[command, run] : m_commands) {
            if (command == id) {
                run();
                return;
            }
        }
        ADD_FAILURE() << "no command " << id.name().toStdString();
    }
    void setCommand(menu::Id id, std::function<void()> run) override
    {
        m_commands.emplace_back(id, std::move(run));
    }

private:
    std::vector<std::pair<menu::Id, std::function<void()>>> m_commands;
};

TEST_F(TakeOffWindowTest, TypedRowsAreStoredWhenTheSheetIsLeftAndComeBack)
{
    test::ScriptedDialogs dialogs;
    open<Frm_C1B>();
    auto *kigou = child<QLineEdit>(QStringLiteral("imKigou"));
    kigou->setFocus();
    type(QStringLiteral("c1"));
    EXPECT_EQ(kigou->text(), QStringLiteral("C1")) << "single-byte, upper case";
    child<QComboBox>(QStringLiteral("cmbBui"))->setCurrentIndex(2);

    grid()->setFocus();
    at(1, 3);
    type(QStringLiteral("a")); // the first-letter pick of 材質
    EXPECT_EQ(active(), qMakePair(1, 3));
    enter();
    type(QStringLiteral("h"));
    enter();
    EXPECT_EQ(active(), qMakePair(1, 5));
    type(QStringLiteral("400"));
    key(Qt::Key_Period);
    EXPECT_EQ(active(), qMakePair(1, 6)) << "the point jumps to the tenth";
    type(QStringLiteral("5"));
    enter();
    type(QStringLiteral("200"));
    enter();
    type(QStringLiteral("8"));
    enter();
    type(QStringLiteral("13"));
    enter();
    EXPECT_EQ(active(), qMakePair(1, 13));
    enter();
    enter();
    type(QStringLiteral("6000"));
    enter();
    type(QStringLiteral("2"));
    enter();
    EXPECT_EQ(active(), qMakePair(1, 17));
    at(1, 20);
    type(QStringLiteral("1"));
    // A second row copied from the first with F5, its length changed.
    at(2, 15);
    key(Qt::Key_F5);
    type(QStringLiteral("5500"));
    enter();

    const QStringList row1 = doc().row(1);
    EXPECT_EQ(doc().cell(1, 3), QStringLiteral("A:SS400"));
    EXPECT_EQ(doc().cell(1, 4), QStringLiteral("H "));
    EXPECT_EQ(doc().cell(1, 20), QStringLiteral("1:工場"));
    EXPECT_EQ(doc().cell(2, 15), QStringLiteral("5500"));

    click(QStringLiteral("cmdEdit_0")); // 拾い追加: sheet 1 is saved, a new sheet shown
    EXPECT_EQ(doc().header.lblKey, QStringLiteral("2"));
    EXPECT_EQ(doc().cell(1, 4), QString());
    click(QStringLiteral("cmdEdit_2")); // 前の拾い: the empty sheet goes, sheet 1 comes back
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    EXPECT_EQ(doc().header.lblKey, QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("imKigou"))->text(), QStringLiteral("C1"));
    EXPECT_EQ(child<QComboBox>(QStringLiteral("cmbBui"))->currentText(), QStringLiteral("梁"));
    EXPECT_EQ(encodeDetailRow(doc().row(1), true), encodeDetailRow(row1, true))
        << "the row comes back intact";
    EXPECT_EQ(doc().cell(1, 3), QStringLiteral("A:SS400"));
    EXPECT_EQ(doc().cell(2, 15).trimmed(), QStringLiteral("5500"));

    // The stored rows are the codec's form of the typed ones.
    db::Statement st = m_project.connection().prepare(
        QStringLiteral("SELECT * FROM \"拾い（Ｃ９）\" ORDER BY \"明細キー\""));
    QList<QVariantList> stored;
    ASSERT_TRUE(st.forEachRow([&] {
        QVariantList v;
        for (const QString &column : detailColumns()) {
            v << st.value(column);
        }
        stored << v;
        EXPECT_EQ(st.value(QStringLiteral("リンクキー")).toInt(), 1);
    }));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0], encodeDetailRow(row1, true));
    EXPECT_EQ(stored[0][detailColumns().indexOf(QStringLiteral("材種コード"))].toString(),
              QStringLiteral("H "));
    EXPECT_EQ(stored[1][detailColumns().indexOf(QStringLiteral("寸法Ｌ"))].toString(),
              QStringLiteral("  5500"));
    EXPECT_EQ(m_project.connection()
                  .scalar(QStringLiteral("SELECT \"部位\" FROM \"拾い（Ｃ１）\" WHERE \"キー\" = 1")).value()
                  .toString(),
              QStringLiteral(" 2"));
}

TEST_F(TakeOffWindowTest, KeysFilterAndPickByColumn)
{
    open<Frm_C1B>();
    struct Case
    {
        const char *what;
        int column;
        const char16_t *typed;
        const char16_t *cell;
    } cases[] = {
        {"材種 upper case", 4, u"a", u"A "},
        {"材種 rejects a double-byte character", 4, u"あ", u""},
        {"工現指示 rejects 3", 20, u"3", u""},
        {"工現指示 picks its item", 20, u"2", u"2:現場"},
        {"耐火コード rejects 0", 25, u"0", u""},
        {"塗装コード picks the item of code 2", 32, u"2", u"2:調合"},
        {"ＳＲＣ階 right-aligns a number", 21, u"5", u" 5"},
        {"ＳＲＣ階 keeps R", 21, u"r", u"R"},
        {"size rejects letters", 5, u"x1", u"1"},
        {"painting shape rejects f", 33, u"f", u""},
    };
    int row = 1;
    for (const Case &c : cases) {
        grid()->setFocus();
        at(row, c.column);
        type(QString::fromUtf16(c.typed));
        grid()->endEdit();
        EXPECT_EQ(doc().cell(row, c.column), QString::fromUtf16(c.cell)) << c.what;
        ++row;
    }
}

// Reference-list symbols are stored padded to their field, so that their items start alike; the
// list of a drop-down is as wide as its widest item, and "L-1" and "L-2", or "X:材質無し", read
// whole, however narrow the column.
TEST_F(TakeOffWindowTest, ADropDownsListIsWideEnoughForItsItems)
{
    exec(QStringLiteral("INSERT INTO \"登録リスト（Ｄ１）\" VALUES (1, 1, 'L-1             ', ' ', '    1'), "
                        "(2, 2, 'L-2             ', ' ', '    2')"));
    reopen();
    open<Frm_C1B>();
    for (const int column : {SheetCol::ZaisituTugite, SheetCol::SanshouList}) {
        SCOPED_TRACE(column);
        at(1, column);
        grid()->edit(grid()->currentIndex());
        auto *combo = qobject_cast<QComboBox *>(common::openCellEditor(*grid()));
        ASSERT_NE(combo, nullptr);
        ASSERT_GE(combo->count(), 2);
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        ASSERT_TRUE(list->isVisible());
        const QFontMetrics metrics(list->font());
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i) {
            widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
        }
        if (column == SheetCol::SanshouList) {
            EXPECT_GE(widest, grid()->columnWidth(column - 1)); // as wide as its column
        }
        EXPECT_GE(list->viewport()->width(), widest);
        EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
        combo->hidePopup();
        grid()->endEdit();
    }
}

TEST_F(TakeOffWindowTest, EnterDeleteHomeEndAndFunctionKeys)
{
    test::ScriptedDialogs dialogs;
    open<Frm_C1B>();
    at(1, 2);
    enter(Qt::ShiftModifier);
    EXPECT_EQ(active(), qMakePair(1, 39)) << "row 1 stays row 1";
    enter();
    EXPECT_EQ(active(), qMakePair(2, 2));
    key(Qt::Key_End);
    EXPECT_EQ(active(), qMakePair(2, 24));
    key(Qt::Key_Home);
    EXPECT_EQ(active(), qMakePair(2, 2));

    at(3, 5);
    type(QStringLiteral("12"));
    key(Qt::Key_Down);
    EXPECT_EQ(active(), qMakePair(4, 5)) << "down leaves the edit and moves";
    EXPECT_EQ(doc().cell(3, 5), QStringLiteral("12"));

    at(2, 20);
    key(Qt::Key_F12);
    EXPECT_EQ(m_window->inputMode(), InputMode::Painting);
    EXPECT_EQ(active(), qMakePair(2, 31)) << "the painting group's first column";
    EXPECT_TRUE(child(QStringLiteral("picTC"))->isVisibleTo(m_window.data()));
    EXPECT_FALSE(child(QStringLiteral("picTA"))->isVisibleTo(m_window.data()));
    key(Qt::Key_F10);
    EXPECT_EQ(m_window->inputMode(), InputMode::Standard);
    EXPECT_EQ(QApplication::focusWidget(), grid()) << "F10 does not open the menu bar";

    doc().setCell(1, 5, QStringLiteral("300"));
    doc().setCell(1, 6, QStringLiteral("5"));
    at(1, 6);
    key(Qt::Key_F3);
    EXPECT_EQ(doc().cell(1, 5), QStringLiteral("300")) << "F3 on row 1 does nothing";
    at(2, 6);
    key(Qt::Key_F3);
    EXPECT_EQ(doc().cell(2, 5), QStringLiteral("300")) << "both cells of the size";
    EXPECT_EQ(doc().cell(2, 6), QStringLiteral("5"));

    const int level = undoLevel(UndoKind::TakeOff);
    at(3, 14);
    key(Qt::Key_Delete);
    EXPECT_EQ(undoLevel(UndoKind::TakeOff), level) << "Delete on a blank cell records no step";
    at(2, 5);
    key(Qt::Key_Delete);
    EXPECT_EQ(doc().cell(2, 5), QString());
    EXPECT_EQ(undoLevel(UndoKind::TakeOff), level + 1);

    QString askedFor;
    sheetHooks().shapePicker = [&](const QString &form, const QString &) {
        askedFor = form;
        return QString();
    };
    doc().setCell(4, 4, QStringLiteral("H "));
    at(4, 27);
    key(Qt::Key_F1);
    EXPECT_EQ(askedFor, QStringLiteral("Frm_糸尺形状"));
    EXPECT_EQ(undoLevel(UndoKind::TakeOff), level + 1) << "a cancelled picker records no step";

    // The SEQ entry dialog answers 77.
    QTimer::singleShot(0, [] {
        if (auto *entry = qobject_cast<Dlg_SEQSearch *>(QApplication::activeModalWidget())) {
            entry->findChild<QLineEdit *>()->setText(QStringLiteral("77"));
            entry->accept();
        }
    });
    child<QLineEdit>(QStringLiteral("imKigou"))->setText(QStringLiteral("G1"));
    doc().setCell(9, 4, QStringLiteral("PL"));
    doc().setCell(9, 42, QStringLiteral("77"));
    at(1, 2);
    key(Qt::Key_F7);
    EXPECT_EQ(active(), qMakePair(9, 2)) << "F7 commits and finds the row in the shown sheet";
}

TEST_F(TakeOffWindowTest, HeaderEnterRingAndNumberBoxes)
{
    open<Frm_C1B>();
    auto *w = static_cast<Frm_C1B *>(m_window.data());
    struct Case
    {
        const char *from;
        bool backwards;
        const char *to;
    } cases[] = {
        {"cmbBui", false, "cmbSetsu"},  {"cmbBui", true, "imMen"},     {"cmbKai_2", false, "imKigou"},
        {"imBaisu", false, "cmbKakou"}, {"cmbSrcKai", false, "imNag"}, {"imMen", false, "cmbBui"},
        {"imNag", true, "cmbSrcKai"},
    };
    for (const Case &c : cases) {
        QWidget *from = child(QString::fromLatin1(c.from));
        from->setFocus();
        enter(c.backwards ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.to))
            << c.from << (c.backwards ? " back" : "");
    }
    w->SS_InputMode(InputMode::Results);
    EXPECT_EQ(w->nextHeaderControl(child(QStringLiteral("imBaisu")), false), child(QStringLiteral("cmbBui")))
        << "the totals panel covers the process group";
    EXPECT_EQ(w->nextHeaderControl(child(QStringLiteral("cmbBui")), true), child(QStringLiteral("imBaisu")));
    w->SS_InputMode(InputMode::Standard);

    auto *mei = child<QLineEdit>(QStringLiteral("imMei"));
    mei->setFocus();
    type(QStringLiteral("あいうえおか"));
    EXPECT_EQ(mei->text(), QStringLiteral("あいうえお")) << "ten bytes";

    auto *nag = child<QLineEdit>(QStringLiteral("imNag"));
    nag->setFocus();
    type(QStringLiteral("1a.5.3"));
    EXPECT_EQ(nag->text(), QStringLiteral("1.53")) << "letters and a second point are refused";
    nag->clear();
    nag->setFocus();
    type(QStringLiteral("1.5"));
    child(QStringLiteral("imMen"))->setFocus();
    EXPECT_EQ(nag->text(), QStringLiteral("1.500"));
    nag->clear();
    QApplication::clipboard()->setText(QStringLiteral("2.2.5m"));
    nag->paste();
    EXPECT_EQ(nag->text(), QString()) << "a pasted text with two points is refused like typing";
    QApplication::clipboard()->setText(QStringLiteral("12.5m"));
    nag->paste();
    EXPECT_EQ(nag->text(), QStringLiteral("12.5")) << "a pasted text loses what typing would not enter";
}

// Each unit stands right after its own box, and the SEQ value under its caption.
TEST_F(TakeOffWindowTest, HeaderUnitsFollowTheirBoxes)
{
    open<Frm_C1B>();
    QWidget *w = m_window.data();
    w->show();
    QApplication::processEvents();
    const auto rect = [w](const char *name) {
        auto *child = w->findChild<QWidget *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child ? QRect(child->mapTo(w, QPoint(0, 0)), child->size()) : QRect();
    };
    for (const auto &[box, unit] : {std::pair{"imNag", "imNagUnit"}, std::pair{"imMen", "imMenUnit"}}) {
        const QRect b = rect(box), u = rect(unit);
        EXPECT_GE(u.left(), b.right()) << unit;
        EXPECT_LE(u.left(), b.right() + 8) << unit;
        EXPECT_EQ(u.center().y(), b.center().y()) << unit;
    }
}

TEST_F(TakeOffWindowTest, RowCommandsPasteAndMenuState)
{
    test::ScriptedDialogs dialogs;
    open<Frm_C1B>();
    for (int r = 1; r <= 5; ++r) {
        doc().setCell(r, 4, QStringLiteral("PL"));
        doc().setCell(r, 14, QString::number(100 * r));
        doc().setCell(r, 42, QString::number(r));
    }
    grid()->refreshAll();
    const int rows = doc().rowCount();

    grid()->selectRows(1, 2);
    EXPECT_TRUE(item(ItemDeleteRow)->isEnabled());
    item(ItemCopy)->trigger();
    at(20, 14);
    EXPECT_FALSE(item(ItemInsertCopyRow)->isEnabled()) << "a single cell is not a row selection";
    item(ItemPaste)->trigger();
    EXPECT_EQ(doc().cell(20, 14), QString()) << "rows are not pasted into cells";
    grid()->selectRows(10, 10);
    item(ItemPaste)->trigger();
    EXPECT_EQ(doc().cell(10, 14), QStringLiteral("100"));
    EXPECT_EQ(doc().cell(11, 14), QStringLiteral("200"));
    EXPECT_EQ(doc().cell(11, 42), QString()) << "the SEQ is not copied";

    // Rows copied in the node/floor grid share the state under their own tag: never pasted here.
    const ClipState sheetRows = clipState();
    clipState() = {true, QStringLiteral("Setukai"), 1, {}};
    grid()->selectRows(12, 12);
    item(ItemPaste)->trigger();
    EXPECT_EQ(doc().cell(12, 14), QString());
    clipState() = sheetRows;

    grid()->selectRows(3, 3);
    item(ItemInsertCopyRow)->trigger();
    EXPECT_EQ(doc().rowCount(), rows + 2);
    EXPECT_EQ(doc().cell(3, 14), QStringLiteral("100"));
    EXPECT_EQ(doc().cell(5, 14), QStringLiteral("300"));

    dialogs.script({Answer::Cancel});
    grid()->selectRows(1, 4);
    item(ItemDeleteRow)->trigger();
    EXPECT_EQ(doc().rowCount(), rows + 2) << "cancelled";
    dialogs.script({Answer::Ok});
    item(ItemDeleteRow)->trigger();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("行削除を行います。よろしいですか？"));
    EXPECT_EQ(doc().rowCount(), rows - 2);
    EXPECT_EQ(doc().cell(1, 14), QStringLiteral("300"));

    // Undo brings the deleted rows back, redo removes them again.
    item(ItemUndo)->trigger();
    EXPECT_EQ(doc().rowCount(), rows + 2);
    item(ItemRedo)->trigger();
    EXPECT_EQ(doc().rowCount(), rows - 2);

    child(QStringLiteral("imKigou"))->setFocus();
    m_window->updateEditMenu();
    for (int i : {0, 1, 3, 5, 6, 7, 10, 12, 14, 19, 24}) {
        EXPECT_FALSE(item(i)->isEnabled()) << "item " << i << " with the header focused";
    }
}

// A paste that writes nothing leaves the sheet and its undo history as they were.
TEST_F(TakeOffWindowTest, APasteThatWritesNothingRecordsNoUndoStep)
{
    open<Frm_C1B>();
    doc().setCell(1, 14, QStringLiteral("100"));
    grid()->refreshAll();
    struct Case
    {
        const char *shows;
        bool rowClip;     // the clip state says whole rows were copied
        const char *text; // the clipboard
        bool selectRows;
    };
    const Case cases[] = {
        {"an empty clipboard into a cell", false, "", false},
        {"an empty clipboard onto rows", true, "", true},
        {"copied rows into a single cell", true, "200", false},
    };
    for (const Case &c : cases) {
        clipState() = {c.rowClip, c.rowClip ? QStringLiteral("C9") : QString(), 1, {}};
        QApplication::clipboard()->setText(QString::fromUtf8(c.text));
        if (c.selectRows) {
            grid()->selectRows(1, 1);
        } else {
            at(1, 14);
        }
        const int level = undoLevel(UndoKind::TakeOff);
        item(ItemPaste)->trigger();
        EXPECT_EQ(doc().cell(1, 14), QStringLiteral("100")) << c.shows;
        EXPECT_EQ(undoLevel(UndoKind::TakeOff), level) << c.shows;
    }
}

TEST_F(TakeOffWindowTest, CalculatorsFromTheMenu)
{
    open<Frm_C1B>();
    doc().setCell(1, 4, QStringLiteral("BX"));
    doc().setCell(1, 5, QStringLiteral("300"));
    doc().setCell(1, 7, QStringLiteral("200"));
    doc().setCell(3, 4, QStringLiteral("H "));
    doc().setCell(3, 5, QStringLiteral("400"));
    doc().setCell(3, 7, QStringLiteral("200"));
    doc().setCell(3, 9, QStringLiteral("8"));
    doc().setCell(3, 11, QStringLiteral("13"));
    grid()->refreshAll();
    at(2, 15);
    item(ItemFB)->trigger();
    EXPECT_EQ(doc().cell(2, 15), QStringLiteral("    70"));
    at(4, 14);
    item(ItemStiffener)->trigger();
    EXPECT_EQ(doc().cell(4, 14), QStringLiteral("    96"));
    EXPECT_EQ(doc().cell(4, 15), QStringLiteral("   374"));
    item(ItemUndo)->trigger();
    EXPECT_EQ(doc().cell(4, 14), QString());
    EXPECT_EQ(doc().cell(2, 15), QStringLiteral("    70"));
}

TEST_F(TakeOffWindowTest, HooksOfTheCalculationAndThePickers)
{
    test::ScriptedDialogs dialogs;
    project::Slot calculatedSlot = project::Slot::Version;
    sheetHooks().calcSheet = [&](project::ProjectDb &, SheetDocument &d, const SheetLists &) {
        calculatedSlot = d.detailSlot();
        d.setCell(1, 36, QStringLiteral("   1.000"));
        d.header.totals[0] = QStringLiteral("66.00");
        return SheetCalculation{};
    };
    QString gussetKind;
    sheetHooks().gussetCalculator = [&](SheetWindow *w, const QString &kind, const double *) {
        gussetKind = kind;
        EXPECT_TRUE(
            w->gussetSetRows({{QStringLiteral("PL"), QString(), QStringLiteral("150"), QStringLiteral("300")},
                              {QStringLiteral("WQ"), QString(), QString(), QStringLiteral("1200")}},
                             true));
    };
    open<Frm_C1B>();
    click(QStringLiteral("cmdClc"));
    EXPECT_EQ(calculatedSlot, project::Slot::C9);
    EXPECT_EQ(m_window->inputMode(), InputMode::Results);
    EXPECT_TRUE(child(QStringLiteral("SSPanel2"))->isVisibleTo(m_window.data()));
    EXPECT_EQ(child<QLabel>(QStringLiteral("Label9_0"))->text(), QStringLiteral("66.00"));
    EXPECT_EQ(grid()->gridModel()->index(0, 35).data().toString(), QStringLiteral("   1.000"));

    doc().setCell(1, 4, QStringLiteral("H "));
    doc().setCell(2, 4, QStringLiteral("PL"));
    at(3, 14);
    const int level = undoLevel(UndoKind::TakeOff);
    item(ItemGusset)->trigger();
    EXPECT_EQ(gussetKind, QStringLiteral("H"));
    EXPECT_EQ(doc().cell(3, 4), QStringLiteral("PL"));
    EXPECT_EQ(doc().cell(4, 15), QStringLiteral("1200"));
    EXPECT_EQ(undoLevel(UndoKind::TakeOff), level + 1) << "the hand-over is one undo step";
}

TEST_F(TakeOffWindowTest, TheCalculationButtonShowsTheResultsOfTheSheetOnScreen)
{
    test::ScriptedDialogs dialogs;
    app::installSheetCalculation();
    open<Frm_C1B>();
    child<QLineEdit>(QStringLiteral("imKigou"))->setText(QStringLiteral("G1"));
    doc().setCell(1, 4, QStringLiteral("PL"));
    doc().setCell(1, 5, QStringLiteral("  9"));
    doc().setCell(1, 14, QStringLiteral("   100"));
    doc().setCell(1, 15, QStringLiteral("  1000"));
    doc().setCell(1, 16, QStringLiteral("  2"));
    grid()->refreshAll();
    click(QStringLiteral("cmdClc"));
    EXPECT_EQ(m_window->inputMode(), InputMode::Results);
    EXPECT_EQ(doc().cell(1, 36).trimmed(), QStringLiteral("2.000"));
    const QModelIndex weight = grid()->gridModel()->index(0, 37);
    EXPECT_EQ(weight.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red)) << "a zero weight shows red";
    EXPECT_FALSE(grid()->gridModel()->index(0, 35).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(child<QLabel>(QStringLiteral("Label9_0"))->text(), doc().header.totals[0]);
    EXPECT_FALSE(doc().header.totals[0].isEmpty());
    EXPECT_EQ(m_project.connection().scalar(QStringLiteral("SELECT count(*) FROM \"拾い（Ｃ９）\"")).value().toInt(),
              0)
        << "the calculation stores nothing";
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(TakeOffWindowTest, UndoKeepsTheModeAndLeavesTheOtherKindAlone)
{
    test::ScriptedDialogs dialogs;
    open<Frm_C1B>();
    at(1, 4);
    type(QStringLiteral("h"));
    enter();
    EXPECT_TRUE(QFile::exists(UndoFilePath(UndoKind::TakeOff, 2)));
    EXPECT_FALSE(QFile::exists(UndoFilePath(UndoKind::ReferenceList, 1)));
    m_window->SS_InputMode(InputMode::Painting);
    item(ItemUndo)->trigger();
    EXPECT_EQ(doc().cell(1, 4), QString());
    EXPECT_EQ(m_window->inputMode(), InputMode::Painting);
    click(QStringLiteral("cmdEdit_5")); // the button does not look at the menu state
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("元に戻りません。")});
}

TEST_F(TakeOffWindowTest, ClosingAnEmptyHeaderWithRowsAsksAndNoKeepsTheWindow)
{
    test::ScriptedDialogs dialogs({Answer::No});
    open<Frm_C1B>();
    doc().setCell(1, 4, QStringLiteral("PL"));
    EXPECT_FALSE(m_window->close());
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(m_window->isVisible());
}

TEST_F(TakeOffWindowTest, AWindowDestroyedDuringAnEditDoesNotWriteIntoFreedRows)
{
    open<Frm_C1B>();
    at(1, 5);
    type(QStringLiteral("12"));
    ASSERT_TRUE(grid()->isEditing());
    delete m_window.data(); // the program ends with the editor open
    EXPECT_TRUE(m_window.isNull());
}

class RefListWindowTest : public test::SheetWindowFixture
{
};

TEST_F(RefListWindowTest, TheMemberReferenceClosesWithTheLastSheetWindow)
{
    test::ScriptedDialogs dialogs;
    int referenceClosed = 0;
    sheetHooks().closeMemberReference = [&] { ++referenceClosed; };
    QPointer<Frm_C1B> takeOff = new Frm_C1B(project::ui::Session(m_project), m_state);
    takeOff->Display();
    open<Frm_D1B>();
    ASSERT_TRUE(QFile::exists(UndoFilePath(UndoKind::ReferenceList, 1)));

    EXPECT_TRUE(m_window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_window.isNull()) << "a closed window is unloaded";
    EXPECT_FALSE(QFile::exists(UndoFilePath(UndoKind::ReferenceList, 1))) << "its history goes with it";
    EXPECT_EQ(referenceClosed, 0) << "the take-off window still uses it";

    EXPECT_TRUE(takeOff->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(referenceClosed, 1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(RefListWindowTest, TheMemberReferenceClosesWhenBothSheetWindowsCloseInOneTurn)
{
    test::ScriptedDialogs dialogs;
    for (const bool takeOffFirst : {true, false}) {
        SCOPED_TRACE(takeOffFirst ? "take-off window first" : "reference list first");
        int referenceClosed = 0;
        sheetHooks().closeMemberReference = [&] { ++referenceClosed; };
        QPointer<Frm_C1B> takeOff = new Frm_C1B(project::ui::Session(m_project), m_state);
        takeOff->Display();
        QPointer<Frm_D1B> list = new Frm_D1B(project::ui::Session(m_project), m_state);
        list->Display();

        // As the frame closes its children: one after the other, no deletion in between.
        QWidget *first = takeOffFirst ? static_cast<QWidget *>(takeOff.data()) : list.data();
        QWidget *second = takeOffFirst ? static_cast<QWidget *>(list.data()) : takeOff.data();
        EXPECT_TRUE(first->close());
        EXPECT_EQ(referenceClosed, 0) << "the other window still uses it";
        EXPECT_TRUE(second->close());
        EXPECT_EQ(referenceClosed, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(takeOff.isNull() && list.isNull());
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(RefListWindowTest, ModesShowOnlyTheirGroupAndEnterStaysInIt)
{
    open<Frm_D1B>();
    at(1, 20);
    m_window->SS_InputMode(InputMode::FireProofing);
    EXPECT_EQ(active(), qMakePair(1, 2));
    EXPECT_TRUE(grid()->isColumnHidden(30 - 1)) << "no fire-proofing floor in a list";
    EXPECT_FALSE(grid()->isColumnHidden(25 - 1));
    EXPECT_TRUE(grid()->isColumnHidden(20 - 1));
    m_window->SS_InputMode(InputMode::Results);
    EXPECT_EQ(grid()->columnWidth(40 - 1), 0);
    m_window->SS_InputMode(InputMode::Painting);
    at(1, 16);
    enter();
    EXPECT_EQ(active(), qMakePair(1, 32));
    enter(Qt::ShiftModifier);
    EXPECT_EQ(active(), qMakePair(1, 16));
}

TEST_F(RefListWindowTest, AListKeepsItsPaintingFlagAndNeedsASymbol)
{
    test::ScriptedDialogs dialogs;
    exec(QStringLiteral(
        "INSERT INTO \"登録リスト（Ｄ１）\" (\"キー\", \"出力順キー\", \"登録リスト記号\", \"塗装指示\", "
        "\"ＳＥＱ\") VALUES (1, 1, 'L1', '1', '     ')"));
    reopen();
    open<Frm_D1B>();
    auto *kigou = child<QLineEdit>(QStringLiteral("imKigou"));
    EXPECT_EQ(kigou->text(), QStringLiteral("L1"));
    kigou->setFocus();
    kigou->selectAll();
    type(QStringLiteral("list-a"));
    click(QStringLiteral("cmdEdit_0"));
    EXPECT_EQ(kigou->text(), QString());
    click(QStringLiteral("cmdEdit_2"));
    EXPECT_EQ(kigou->text(), QStringLiteral("LIST-A"));
    EXPECT_EQ(
        m_project.connection().scalar(QStringLiteral("SELECT count(*) FROM \"登録リスト（Ｄ１）\"")).value().toInt(),
        1)
        << "the list without symbol is not stored";
    EXPECT_EQ(m_project.connection()
                  .scalar(QStringLiteral("SELECT \"塗装指示\" FROM \"登録リスト（Ｄ１）\"")).value()
                  .toString(),
              QStringLiteral("1"));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// Showing a sheet and leaving it gives its texts back as stored, blanks in front included; a box
// the user changed is stored as typed.
TEST_F(TakeOffWindowTest, HeaderTextsComeBackAsStoredUnlessChanged)
{
    test::ScriptedDialogs dialogs;
    const struct
    {
        const char *what;
        const char16_t *typedName; // nullptr: the box is left alone
        const char16_t *storedName;
    } cases[] = {{"left alone", nullptr, u"  北側    "}, {"changed", u"南", u"南        "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DELETE FROM \"拾い（Ｃ１）\""));
        exec(QStringLiteral("INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"記号\", \"部分名称\", "
                            "\"ＳＥＱ\") VALUES (1, 1, '  C1      ', '  北側    ', '     ')"));
        reopen();
        open<Frm_C1B>();
        auto *kigou = child<QLineEdit>(QStringLiteral("imKigou"));
        auto *mei = child<QLineEdit>(QStringLiteral("imMei"));
        EXPECT_EQ(kigou->text(), QStringLiteral("  C1"));
        EXPECT_EQ(mei->text(), QStringLiteral("  北側"));
        if (c.typedName) {
            mei->setFocus();
            mei->selectAll();
            type(QString::fromUtf16(c.typedName));
        }
        click(QStringLiteral("cmdEdit_0")); // 拾い追加 commits the sheet
        click(QStringLiteral("cmdEdit_2"));
        EXPECT_EQ(doc().header.lblKey, QStringLiteral("1"));
        db::Statement st = m_project.connection().prepare(
            QStringLiteral("SELECT \"記号\", \"部分名称\" FROM \"拾い（Ｃ１）\" WHERE \"キー\" = 1"));
        ASSERT_TRUE(test::readRow(st));
        EXPECT_EQ(st.value(0).toString(), QStringLiteral("  C1      "));
        EXPECT_EQ(st.value(1).toString(), QString::fromUtf16(c.storedName));
        delete m_window.data();
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
}

// A floor code that the floor list no longer offers (the floor was taken out after the sheet was
// made) shows in its box, marked, so that the input check's finding on it can be seen; it is stored
// back as it was unless the user picks another item.
TEST_F(TakeOffWindowTest, AFloorTheListNoLongerOffersShowsInItsBoxAndIsKept)
{
    test::ScriptedDialogs dialogs;
    // What the box shows: the picked item, or the text it shows when none is picked.
    const auto shown = [](const QComboBox *box) {
        return box->currentIndex() >= 0 ? box->currentText() : box->placeholderText();
    };
    const struct
    {
        const char *what;
        int picked; // -1: the box is left alone
        const char16_t *stored;
    } cases[] = {{"left alone", -1, u" 4"}, {"blank picked", 0, u"  "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DELETE FROM \"拾い（Ｃ１）\""));
        exec(QStringLiteral(
            "INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"部位\", \"階（１）\", "
            "\"階（２）\", \"記号\", \"ＳＥＱ\") VALUES (1, 1, ' 1', ' 1', ' 4', 'C1', '    1')"));
        reopen();
        open<Frm_C1B>();
        auto *kai1 = child<QComboBox>(QStringLiteral("cmbKai_1"));
        auto *kai2 = child<QComboBox>(QStringLiteral("cmbKai_2"));
        EXPECT_EQ(shown(kai1), QStringLiteral(" 1"));
        EXPECT_EQ(shown(kai2), QStringLiteral("※ 4"));
        EXPECT_FALSE(kai2->toolTip().isEmpty());
        if (c.picked >= 0) {
            kai2->setCurrentIndex(c.picked);
            EXPECT_EQ(shown(kai2), QString());
        }
        click(QStringLiteral("cmdEdit_0")); // 拾い追加 commits the sheet
        click(QStringLiteral("cmdEdit_2"));
        EXPECT_EQ(doc().header.lblKey, QStringLiteral("1"));
        db::Statement st = m_project.connection().prepare(
            QStringLiteral("SELECT \"階（１）\", \"階（２）\" FROM \"拾い（Ｃ１）\" WHERE \"キー\" = 1"));
        ASSERT_TRUE(test::readRow(st));
        EXPECT_EQ(st.value(0).toString(), QStringLiteral(" 1"));
        EXPECT_EQ(st.value(1).toString(), QString::fromUtf16(c.stored));
        delete m_window.data();
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
}

// A list symbol that starts with blanks keeps them, so the take-off rows that name it still do.
TEST_F(RefListWindowTest, AListSymbolWithBlanksInFrontKeepsMatchingItsRows)
{
    test::ScriptedDialogs dialogs;
    exec(QStringLiteral(
        "INSERT INTO \"登録リスト（Ｄ１）\" (\"キー\", \"出力順キー\", \"登録リスト記号\", \"塗装指示\", "
        "\"ＳＥＱ\") VALUES (1, 1, '  L1            ', ' ', '     ')"));
    exec(QStringLiteral(
        "INSERT INTO \"拾い（Ｃ９）\" (\"リンクキー\", \"明細キー\", \"参照リスト記号\") VALUES "
        "(7, 1, '  L1')"));
    reopen();
    open<Frm_D1B>();
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("imKigou"))->text(), QStringLiteral("  L1"));
    click(QStringLiteral("cmdEdit_0"));
    click(QStringLiteral("cmdEdit_2"));
    EXPECT_EQ(m_project.connection()
                  .scalar(QStringLiteral("SELECT count(*) FROM \"登録リスト（Ｄ１）\" D, \"拾い（Ｃ９）\" C "
                                         "WHERE rtrim(D.\"登録リスト記号\") = rtrim(C.\"参照リスト記号\")")).value()
                  .toInt(),
              1);
    EXPECT_EQ(m_project.connection()
                  .scalar(QStringLiteral("SELECT \"登録リスト記号\" FROM \"登録リスト（Ｄ１）\"")).value()
                  .toString(),
              QStringLiteral("  L1            "));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
}

TEST_F(TakeOffWindowTest, ActivationShowsTheFunctionKeyHints)
{
    test::RecordingFrame frame;
    test::ScriptedDialogs dialogs;
    open<Frm_C1B>(&frame)->Form_Activate();
    EXPECT_EQ(frame.hints.last(), common::KeyHints::TakeOff);
    m_window->close();
    EXPECT_EQ(frame.hints.last(), common::KeyHints::None);
}

// A sheet window deleted while a dialog it opened is open (the project closing under it: its list,
// the SEQ search) takes the dialog with it; neither the dialog's runner nor the window's command
// touches either of them afterwards. (Alone on the screen here, the sheet is a top-level window:
// closed, it would wait for the dialog; inside the frame, where the project window's 拾い opens it,
// it goes at once.)
TEST_F(TakeOffWindowTest, ASheetClosedUnderItsOpenDialogTakesTheDialogWithIt)
{
    test::ScriptedDialogs dialogs;
    CommandFrame frame;
    frame.show();
    installSheetListWindows(project::ui::Session(frame, m_project), m_state);
    const struct
    {
        const char *name;
        std::function<SheetWindow *()> open; // none: the command opens the window itself
        std::function<void()> command;
        const char16_t *dialog;
    } cases[] = {
        {"takeOffList", [this] { return open<Frm_C1B>(); }, [this] { click(QStringLiteral("cmdEdit_4")); },
         u"Frm_C1_INDEX"},
        {"referenceList", [this] { return open<Frm_D1B>(); }, [this] { click(QStringLiteral("cmdEdit_4")); },
         u"Frm_D1_INDEX"},
        // Pressed only: the key's release would go to a grid that is gone.
        {"seqSearch", [this] { return open<Frm_C1B>(); }, [this] { QTest::keyPress(target(), Qt::Key_F7); },
         u"Dlg_SEQSearch"},
        // The project window's 拾い opens the sheet in the frame, then its list over it.
        {"frameTakeOff", nullptr, [&frame] { frame.trigger(menu::mnu_C1); }, u"Frm_C1_INDEX"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<SheetWindow> window = c.open ? c.open() : nullptr;
        ASSERT_TRUE(!c.open || window);
        QString dialogSeen;
        QTimer::singleShot(0, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                dialogSeen = dialog->objectName();
            }
            if (window) {
                delete window.data();
                return;
            }
            // Opened by the frame's command, inside the frame: closed, it goes at once.
            window = Frm_C1B::OpenC1B();
            ASSERT_FALSE(window.isNull());
            window->close();
        });
        c.command();
        EXPECT_EQ(dialogSeen, QString::fromUtf16(c.dialog));
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST(SeqDialog, TakesFiveDigitsAndReturnsWhatWasTypedWhenClosed)
{
    Dlg_SEQSearch dialog;
    dialog.show();
    auto *text = dialog.findChild<QLineEdit *>(QStringLiteral("Text1"));
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(text, QStringLiteral("1a2-34567"));
    EXPECT_EQ(text->text(), QStringLiteral("12345"));
    dialog.close();
    EXPECT_EQ(dialog.enteredText(), QStringLiteral("12345"));
}

// The dialog opens centred and in front of the error list that stays on top; the list is on top
// again afterwards. Closing it searches for what was typed.
TEST(SeqDialog, OpensCentredInFrontOfTheToolWindowsAndGivesThemBack)
{
    QWidget errorList(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    errorList.setObjectName(QStringLiteral("Frm_ErrorList"));
    errorList.show();
    bool listOnTopMeanwhile = true;
    QPoint centre;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<Dlg_SEQSearch *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        centre = dialog->geometry().center();
        listOnTopMeanwhile = errorList.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("Text1")), QStringLiteral("7"));
        dialog->close();
    });
    EXPECT_EQ(Dlg_SEQSearch::Display(), QStringLiteral("7"));
    EXPECT_FALSE(listOnTopMeanwhile);
    EXPECT_TRUE(errorList.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NEAR(centre.x(), screen.center().x(), 2);
    EXPECT_NEAR(centre.y(), screen.center().y(), 2);
}

} // namespace
