#include "masters/ui/CodeMasterWindow.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/ui/CellEditor.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/ModalDialog.h"
#include "common/ui/PlatformUi.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Icon = qmz3::common::Dialogs::Icon;
using Buttons = qmz3::common::Dialogs::Buttons;
using Answer = qmz3::common::Dialogs::Answer;

namespace qmz3::masters::ui {

CodeMasterWindow::CodeMasterWindow(CodeMaster master, const QString &path, QWidget *parent)
    : QDialog(parent), m_info(codeMasterInfo(master)), m_path(path)
{
    setObjectName(m_info.form);
    setWindowTitle(m_info.caption);
    auto *layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(m_info.rows, m_info.gridColumns, this);
    m_grid->setObjectName(u"vaSpread1"_s);
    if (m_info.gridColumns == 2) {
        m_grid->setHorizontalHeaderLabels({u"ｺｰﾄﾞ"_s, u"名称"_s});
        m_grid->setColumnWidth(0, 50);
    } else if (master == CodeMaster::Bui) {
        m_grid->setHorizontalHeaderLabels({u"部位名称\n上段　　　下段"_s});
    } else {
        m_grid->setHorizontalHeaderLabels({m_info.caption.left(m_info.caption.indexOf(u"ﾏｽﾀｰ"_s))});
    }
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid);
    auto *close = new QPushButton(u"閉じる"_s);
    close->setObjectName(u"Command1"_s);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close);
    // No button stands in for the others: Return presses the one that has the focus.
    common::dialogKeys(this);

    // Row numbers of up to three digits, and a name of the master's full width, in view without
    // scrolling sideways: the twips of the opening size are a least, the font may need more.
    QHeaderView *rowNumbers = m_grid->verticalHeader();
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, rowNumbers) + 8;
    rowNumbers->setMinimumWidth(rowNumbers->fontMetrics().horizontalAdvance(u"999"_s) + margin);
    const int nameWidth = m_grid->fontMetrics().horizontalAdvance(QString(m_info.nameWidth, u'0')) + 16;
    const int codeWidth = m_info.gridColumns == 2 ? m_grid->columnWidth(0) : 0;
    const int gridWidth = rowNumbers->minimumWidth() + codeWidth + nameWidth +
                          m_grid->verticalScrollBar()->sizeHint().width() + 2 * m_grid->frameWidth();
    m_grid->setMinimumWidth(gridWidth);
    // Sizes in twips at 15 twips a pixel.
    resize(std::max(m_info.width / 15, gridWidth + 24), m_info.height / 15);
    common::centreOnScreen(this);

    m_grid->setUpdatesEnabled(false);
    QStringList names;
    const StoreResult result = loadCodeNames(m_info, m_path, names);
    if (!result) {
        common::dialogs().error(result.error);
        m_unreadable = true;
        m_decided = true; // nothing to save: the close asks nothing
        names = QStringList();
    }
    for (int r = 0; r < m_info.rows; ++r) {
        if (m_info.gridColumns == 2) {
            auto *code = new QTableWidgetItem(codeMasterCodeText(m_info, r + 1));
            code->setFlags(Qt::ItemIsEnabled);
            m_grid->setItem(r, 0, code);
        }
        m_grid->setItem(r, nameColumn(), new QTableWidgetItem(names.value(r)));
    }
    m_grid->setUpdatesEnabled(true);
    m_grid->setCurrentCell(0, nameColumn());
    m_loaded = this->names();
    // A name longer than the width is cut as soon as its edit ends.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() != nameColumn()) {
            return;
        }
        const QString cut = cutCodeName(m_info, item->text());
        if (cut != item->text()) {
            item->setText(cut);
        }
    });
}

int CodeMasterWindow::nameColumn() const
{
    return m_info.gridColumns - 1;
}

QStringList CodeMasterWindow::names() const
{
    QStringList out;
    for (int r = 0; r < m_info.rows; ++r) {
        const QTableWidgetItem *item = m_grid->item(r, nameColumn());
        out.append(item ? item->text() : QString());
    }
    return out;
}

void CodeMasterWindow::closeEvent(QCloseEvent *event)
{
    // A name typed but not yet entered counts as entered.
    if (QWidget *editor = common::openCellEditor(*m_grid)) {
        m_grid->itemDelegate()->setModelData(editor, m_grid->model(), m_grid->currentIndex());
    }
    // Nothing to keep when only the cursor moved: the window closes without a question.
    if (m_decided || names() == m_loaded) {
        event->accept();
        return;
    }
    for (;;) {
        common::SetMousePos(0, 0);
        const Answer answer = common::dialogs().message(u"すべて保存しますか"_s, u"確認"_s, Icon::Question,
                                                        Buttons::YesNoCancel, Answer::Yes);
        if (answer == Answer::Cancel) {
            event->ignore();
            return;
        }
        if (answer == Answer::Yes) {
            const StoreResult result = saveCodeNames(m_info, m_path, names());
            if (!result) {
                // Nothing of the save reached the file; the window stays open with the names.
                common::dialogs().error(result.error);
                event->ignore();
                return;
            }
            break;
        }
        if (common::dialogs().message(u"保存しなくてもよろしいですか？"_s, u"再確認"_s, Icon::Critical,
                                      Buttons::YesNo, Answer::Yes) == Answer::Yes) {
            break;
        }
    }
    m_decided = true;
    event->accept();
}

void showCodeMaster(CodeMaster master, QWidget *parent)
{
    common::ModalDialog<CodeMasterWindow> window(master, common::mstFile(codeMasterInfo(master).file),
                                                 parent);
    if (window->isUsable()) {
        window.exec();
    }
}

} // namespace qmz3::masters::ui
