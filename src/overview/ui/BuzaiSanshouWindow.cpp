#include "overview/ui/BuzaiSanshouWindow.h"

#include "common/Dialogs.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/MdiFrame.h"
#include "common/ui/ModalDialog.h"
#include "common/ui/PlatformUi.h"
#include "overview/BuzaiRefData.h"
#include "overview/BuzaiTransfer.h"
#include "overview/OverviewState.h"
#include "overview/ui/SheetTarget.h"
#include "project/ProjectState.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qmz3::overview::ui {

namespace {

QTableWidget *list(const QString &name, const QStringList &heads, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(heads.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(heads);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setDefaultSectionSize(16);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setMinimumSectionSize(24);
    const int digit = t->fontMetrics().horizontalAdvance(u'0');
    for (int c = 0; c < t->columnCount(); ++c) {
        t->setColumnWidth(c, digit * (c == 0 ? 3 : 6) + 8);
    }
    return t;
}

void fillRows(QTableWidget *t, const QVector<QStringList> &rows, int minimum)
{
    t->clearContents();
    t->setRowCount(std::max(minimum, int(rows.size()) + (minimum > 20 ? 20 : 0)));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size() && c < t->columnCount(); ++c) {
            auto *item = new QTableWidgetItem(rows[r][c]);
            if (c > 0) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            t->setItem(r, c, item);
        }
    }
}

QString cellText(const QTableWidget *t, int row, int column)
{
    const QTableWidgetItem *i = t->item(row, column);
    return i ? i->text() : QString();
}

} // namespace

BuzaiSanshouWindow::BuzaiSanshouWindow(bool master, QWidget *parent) : QDialog(parent), m_master(master)
{
    setObjectName(master ? QStringLiteral("Frm_参照ﾘｽﾄﾏｽﾀ_部材参照")
                         : common::windowName(common::WindowId::Frm_部材参照));
    setWindowTitle(QStringLiteral("部材参照"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(360, 658);
    move(687, 81);

    const project::ProjectState &s = project::projectState();
    if (!m_cn.open(master ? common::mstFile(QStringLiteral("鉄骨部材マスター.SD3")) : s.WorkFile,
                   db::Connection::Mode::ReadOnly)) {
        // The window opens empty, as over a file without members.
        qCWarning(lcDb) << "cannot open the members to refer to:" << m_cn.lastError();
    }

    auto *layout = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->hide();
    layout->addWidget(SSTab1, 1);
    const char16_t *captions[] = {u"鋼材", u"ボルト", u"溶接"};
    const char *kindNames[] = {"vaSpread1", "vaSpread3", "vaSpread5"};
    const char *sizeNames[] = {"vaSpread2", "vaSpread4", "vaSpread6"};
    const char *nameLabels[] = {"Label7", "Label21", "Label14"};
    const char *unitLabels[] = {"Label23", "Label24"};
    for (int p = 0; p < 3; ++p) {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        m_names[p] = new QLabel(page);
        m_names[p]->setObjectName(QString::fromLatin1(nameLabels[p]));
        auto *top = new QHBoxLayout;
        top->addWidget(m_names[p], 1);
        if (p < 2) {
            m_units[p] = new QLabel(page);
            m_units[p]->setObjectName(QString::fromLatin1(unitLabels[p]));
            top->addWidget(m_units[p]);
        }
        v->addLayout(top);
        auto *lists = new QHBoxLayout;
        m_kinds[p] = list(QString::fromLatin1(kindNames[p]), {QStringLiteral("材種"), QString()}, page);
        m_kinds[p]->setColumnHidden(1, true); // the name rides along unseen
        m_kinds[p]->setFixedWidth(m_kinds[p]->columnWidth(0) + 4);
        m_sizes[p] =
            list(QString::fromLatin1(sizeNames[p]),
                 p < 2 ? QStringList{QStringLiteral("材種"), QStringLiteral("Ａ"), QStringLiteral("Ｂ"),
                                     QStringLiteral("Ｃ"), QStringLiteral("Ｄ")}
                       : QStringList{QStringLiteral("材種"), QStringLiteral("板厚")},
                 page);
        lists->addWidget(m_kinds[p]);
        lists->addWidget(m_sizes[p], 1);
        v->addLayout(lists, 1);
        if (p == 2) {
            auto *frame = new QGroupBox(QStringLiteral("継手形状ﾀｲﾌﾟ"), page);
            frame->setObjectName(QStringLiteral("Frame1"));
            auto *fv = new QVBoxLayout(frame);
            for (int i = 0; i < 4; ++i) {
                Option1[i] = new QRadioButton(frame);
                Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
                fv->addWidget(Option1[i]);
                connect(Option1[i], &QRadioButton::clicked, this, [this] {
                    const int row = std::max(m_kinds[2]->currentRow(), 0);
                    showDetails(2, row);
                });
            }
            Option1[0]->setChecked(true);
            v->addWidget(frame);
        }
        SSTab1->addTab(page, QString::fromUtf16(captions[p]));
        const int pageIndex = p;
        connect(m_kinds[p], &QTableWidget::cellClicked, this,
                [this, pageIndex](int row, int column) { kindClicked(pageIndex, column + 1, row + 1); });
        connect(m_kinds[p], &QTableWidget::currentCellChanged, this, [](int, int, int previousRow, int) {
            if (previousRow >= 0) {
                overviewState().gBuzaiRefRow = previousRow + 1;
            }
        });
        connect(m_sizes[p], &QTableWidget::cellDoubleClicked, this,
                [this, pageIndex](int, int) { Buzai_Transfer(pageIndex + 1); });
        m_kinds[p]->installEventFilter(this);
        m_sizes[p]->installEventFilter(this);
    }
    QString jointError;
    const QStringList captionsJoint = BuzaiRefData(m_cn, m_master).jointCaptions(&jointError);
    if (!jointError.isEmpty()) {
        common::dialogs().error(jointError);
    }
    for (int i = 0; i < 4; ++i) {
        Option1[i]->setText(captionsJoint.value(i));
    }
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("Command1"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);

    fillKinds();
    OverviewState &st = overviewState();
    SSTab1->setCurrentIndex(std::clamp(st.gBuzaiRefTab, 0, 2));
    connect(SSTab1, &QTabWidget::currentChanged, this, &BuzaiSanshouWindow::pageChanged);
    if (st.gBuzaiRefRow == 0) {
        st.gBuzaiRefRow = 1;
    }
    const int page = SSTab1->currentIndex();
    if (m_kinds[page]->rowCount() < st.gBuzaiRefRow) {
        st.gBuzaiRefRow = 1;
    }
    const int row = st.gBuzaiRefRow;
    m_kinds[page]->setCurrentCell(row - 1, 0);
    kindClicked(page, 1, row);
    SSTab1->show();
    m_loading = false;
}

BuzaiSanshouWindow::~BuzaiSanshouWindow()
{
    if (m_cn.isOpen()) {
        m_cn.close();
    }
}

BuzaiSanshouWindow *BuzaiSanshouWindow::showProjectWindow(common::MdiFrame *frame)
{
    if (auto *loaded = common::loadedWindow<BuzaiSanshouWindow>(common::WindowId::Frm_部材参照)) {
        loaded->show();
        loaded->raise();
        return loaded;
    }
    auto *w = new BuzaiSanshouWindow(false);
    w->m_frame = frame;
    if (frame) {
        frame->givesMenusBack(w, common::WindowId::Frm_部材参照);
    }
    common::SetTopMost(w, 0, 0, 1);
    return w;
}

void BuzaiSanshouWindow::showMasterWindow()
{
    (void)common::execModal<BuzaiSanshouWindow>(true);
}

void BuzaiSanshouWindow::fillKinds()
{
    const BuzaiRefData data(m_cn, m_master);
    QString error;
    for (int p = 0; p < 3; ++p) {
        QVector<QStringList> rows;
        for (const BuzaiRefData::Kind &k : data.kinds(p + 1, &error)) {
            rows.append({k.code, k.name});
        }
        fillRows(m_kinds[p], rows, 20);
    }
    if (!error.isEmpty()) {
        // The lists show what was read; the window only shows and picks.
        common::dialogs().error(error);
    }
}

void BuzaiSanshouWindow::kindClicked(int page, int column, int row)
{
    if (page < 0 || page > 2 || row < 1) {
        return;
    }
    const QString code = cellText(m_kinds[page], row - 1, column - 1).trimmed();
    const QString name = cellText(m_kinds[page], row - 1, column).trimmed();
    const BuzaiRefData data(m_cn, m_master);
    QString error;
    if (page < 2) {
        QString unit;
        if (data.unitText(page + 1, code, unit, &error)) {
            m_units[page]->setText(unit);
        }
        fillRows(m_sizes[page], data.sizes(code, &error), 31);
    } else {
        const int joint = jointOption();
        if (joint < 0) {
            return;
        }
        fillRows(m_sizes[2], data.welds(code, joint, &error), 31);
    }
    m_names[page]->setText(name);
    if (!error.isEmpty()) {
        common::dialogs().error(error);
    }
}

void BuzaiSanshouWindow::showDetails(int page, int row)
{
    kindClicked(page, 1, row + 1);
}

void BuzaiSanshouWindow::pageChanged(int page)
{
    overviewState().gBuzaiRefTab = page;
    const int row = std::max(m_kinds[page]->currentRow(), 0) + 1;
    m_kinds[page]->setCurrentCell(row - 1, 0);
    overviewState().gBuzaiRefRow = row;
    kindClicked(page, 1, row);
}

int BuzaiSanshouWindow::jointOption() const
{
    for (int i = 0; i < 4; ++i) {
        if (Option1[i]->isChecked()) {
            return i;
        }
    }
    return -1;
}

bool BuzaiSanshouWindow::Buzai_Transfer(int listNo)
{
    QTableWidget *t = m_sizes[listNo - 1];
    const int row = t->currentRow();
    if (row < 0) {
        return false;
    }
    QStringList cells;
    for (int c = 0; c < t->columnCount(); ++c) {
        cells << cellText(t, row, c);
    }
    const auto pick = overview::Buzai_Transfer(listNo, cells, std::max(jointOption(), 0));
    if (!pick) {
        return false;
    }
    const SheetTarget target = currentSheetTarget();
    if (!buzaiTargetAccepts(m_master, target.activeGrid) || !target.write) {
        return false;
    }
    return target.write(*pick);
}

bool BuzaiSanshouWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            for (int p = 0; p < 3; ++p) {
                if (watched == m_kinds[p]) {
                    kindClicked(p, std::max(m_kinds[p]->currentColumn(), 0) + 1,
                                m_kinds[p]->currentRow() + 1);
                    m_sizes[p]->setFocus();
                    return true;
                }
                if (watched == m_sizes[p]) {
                    Buzai_Transfer(p + 1);
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BuzaiSanshouWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (!m_master && event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (m_frame) {
            m_frame->SetMdiMenuState(common::WindowId::Frm_部材参照, common::WindowEvent::Activated);
        }
    }
}

} // namespace qmz3::overview::ui
