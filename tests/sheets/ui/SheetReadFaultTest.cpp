// The sheet windows and the sheet list loaded with one of their reads made to fail, at every
// statement of the load in turn, and then left as the user leaves them: what could not be read is
// told, and the stored sheets are as they were.

#include "support/SheetWindowFixture.h"

#include "db/Connection.h"
#include "sheets/SheetClipboard.h"
#include "sheets/SheetStore.h"
#include "sheets/ui/Dlg_SEQSearch.h"
#include "sheets/ui/Frm_C1B.h"
#include "sheets/ui/Frm_C1_INDEX.h"
#include "sheets/ui/Frm_D1B.h"

#include <QLineEdit>
#include <QTimer>

using namespace qmz3;
using namespace qmz3::sheets;
using project::SheetKind;

namespace {

class SheetReadFaultTest : public test::SheetWindowFixture
{
protected:
    void TearDown() override
    {
        db::faults::failStatement(0);
        SheetWindowFixture::TearDown();
    }

    static QStringList tablesOf(SheetKind kind)
    {
        return {project::slotTable(project::headerSlot(kind)), project::slotTable(project::detailSlot(kind))};
    }

    // Every row of the sheet tables, as text.
    QString storedRows(SheetKind kind)
    {
        QString out;
        for (const QString &table : tablesOf(kind)) {
            db::Statement st = m_project.connection().prepare(QStringLiteral("SELECT * FROM ") +
                                                              db::quoteIdentifier(table) +
                                                              QStringLiteral(" ORDER BY rowid"));
            out += table + u'\n';
            const bool read = st.forEachRow([&] {
                for (int c = 0; c < st.columnCount(); ++c) {
                    out += st.value(c).toString() + u'|';
                }
                out += u'\n';
            });
            EXPECT_TRUE(read) << qPrintable(st.errorText());
        }
        return out;
    }

    // Two sheets of three rows each, stored as the program stores them; the one shown first (display
    // number 1) has a blank header when blankFirst.
    void makeSheets(SheetKind kind, bool blankFirst)
    {
        for (const QString &table : tablesOf(kind)) {
            exec(QStringLiteral("DELETE FROM ") + db::quoteIdentifier(table));
        }
        SheetLists lists;
        ASSERT_TRUE(Hiroi_ListSet(m_project, SheetKind::TakeOff, lists));
        for (int key = 1; key <= 2; ++key) {
            exec(QStringLiteral("INSERT INTO ") + db::quoteIdentifier(tablesOf(kind)[0]) +
                     QStringLiteral(" (\"キー\", \"出力順キー\") VALUES (?1, ?1)"),
                 {key});
            SheetDocument doc(kind);
            doc.setRowCount(100);
            if (!(blankFirst && key == 1)) {
                doc.header.imKigou = QStringLiteral("C%1").arg(key);
                doc.header.cmbBui.index = 1;
            }
            for (int r = 1; r <= 3; ++r) {
                doc.setCell(r, 4, QStringLiteral("H "));
                doc.setCell(r, 5, QStringLiteral("400"));
                doc.setCell(r, 7, QStringLiteral("200"));
                doc.setCell(r, 15, QString::number(1000 * r));
                doc.setCell(r, 16, QStringLiteral("2"));
                doc.setCell(r, 42, QString::number(key * 10 + r));
            }
            QString error;
            ASSERT_TRUE(Hiroi_Save(doc, m_project, lists, key, &error)) << qPrintable(error);
        }
        reopen();
    }

    // F7, with the SEQ typed into the entry dialog.
    void seqSearchFor(const QString &seq)
    {
        QTimer::singleShot(0, [seq] {
            if (auto *entry = qobject_cast<Dlg_SEQSearch *>(QApplication::activeModalWidget())) {
                entry->findChild<QLineEdit *>()->setText(seq);
                entry->accept();
            }
        });
        key(Qt::Key_F7);
    }
};

TEST_F(SheetReadFaultTest, ASheetWindowThatCouldNotReadItsSheetNeverSavesOrDeletesIt)
{
    enum class Leave { Close, Next, Previous, SeqSearch };
    const struct
    {
        const char *leaving;
        Leave leave;
    } leaves[] = {
        {"closing the window", Leave::Close},
        {"the next sheet", Leave::Next},
        {"the previous sheet", Leave::Previous},
        {"the SEQ search", Leave::SeqSearch},
    };
    for (const SheetKind kind : {SheetKind::TakeOff, SheetKind::ReferenceList}) {
        for (const bool blankFirst : {false, true}) {
            makeSheets(kind, blankFirst);
            const QString before = storedRows(kind);
            auto openKind = [&] {
                if (kind == SheetKind::TakeOff) {
                    open<Frm_C1B>();
                } else {
                    open<Frm_D1B>();
                }
            };
            // The statements of a clean load, and what it shows.
            qint64 statements = 0;
            {
                test::ScriptedDialogs dialogs;
                db::faults::failStatement(0);
                openKind();
                statements = db::faults::statementsRun();
                ASSERT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
                ASSERT_EQ(doc().dataRowCount(), 3);
                delete m_window.data();
            }
            ASSERT_GT(statements, 0);
            for (const auto &l : leaves) {
                for (qint64 k = 1; k <= statements; ++k) {
                    SCOPED_TRACE(testing::Message()
                                 << (kind == SheetKind::TakeOff ? "take-off sheet" : "reference list")
                                 << (blankFirst ? ", blank header" : ", header") << ", statement " << k
                                 << " of " << statements << ", then " << l.leaving);
                    if (storedRows(kind) != before) {
                        makeSheets(kind, blankFirst); // a failed round leaves the next one its own data
                    }
                    // Every question (the 「未記入のため…」 one) is answered No.
                    test::ScriptedDialogs dialogs;
                    db::faults::failStatement(k);
                    openKind();
                    db::faults::failStatement(0);
                    EXPECT_FALSE(dialogs.texts().isEmpty()) << "a failed read was not told";
                    switch (l.leave) {
                    case Leave::Close:
                        m_window->close();
                        break;
                    case Leave::Next:
                        click(QStringLiteral("cmdEdit_3"));
                        break;
                    case Leave::Previous:
                        click(QStringLiteral("cmdEdit_2"));
                        break;
                    case Leave::SeqSearch:
                        seqSearchFor(QStringLiteral("22")); // a row of the other sheet
                        break;
                    }
                    EXPECT_EQ(storedRows(kind).toStdString(), before.toStdString()) << qPrintable(dialogs.texts().join(u'|'));
                    delete m_window.data();
                }
            }
        }
    }
}

// The sheet list read with one failure, at every statement of its load and of the copy, then the
// copied sheets pasted: either the whole sheets are pasted, or nothing is and the user is told.
TEST_F(SheetReadFaultTest, TheSheetListPastesWholeSheetsOrNothing)
{
    makeSheets(SheetKind::TakeOff, false);
    const QString before = storedRows(SheetKind::TakeOff);
    SheetDocument shown(SheetKind::TakeOff);
    shown.header.lblKey = QStringLiteral("1");
    shown.header.lblDspNo = QStringLiteral("1");
    IndexHost host;
    host.doc = &shown;
    host.show = [](int, UndoKind) {};

    auto copyAndPaste = [&] {
        Frm_C1_INDEX form(m_project, m_lists, host);
        form.selectBlock(1, 2);
        form.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        form.selectBlock(3, 3);
        form.findChild<QPushButton *>(QStringLiteral("Command3"))->click();
    };
    clipState() = ClipState();
    qint64 statements = 0;
    QString pasted;
    {
        test::ScriptedDialogs dialogs;
        db::faults::failStatement(0);
        copyAndPaste();
        statements = db::faults::statementsRun();
        ASSERT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
        pasted = storedRows(SheetKind::TakeOff);
        ASSERT_NE(pasted, before);
    }
    for (qint64 k = 1; k <= statements; ++k) {
        SCOPED_TRACE(testing::Message() << "statement " << k << " of " << statements);
        makeSheets(SheetKind::TakeOff, false);
        clipState() = ClipState();
        test::ScriptedDialogs dialogs;
        db::faults::failStatement(k);
        copyAndPaste();
        db::faults::failStatement(0);
        const QString after = storedRows(SheetKind::TakeOff);
        if (after != pasted) {
            EXPECT_EQ(after.toStdString(), before.toStdString()) << "a part of the copy was pasted";
            EXPECT_FALSE(dialogs.texts().isEmpty()) << "nothing was pasted without a word";
        }
    }
}

} // namespace
