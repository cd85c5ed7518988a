#include "settings/ui/FilletWindow.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/ui/MdiFrame.h"
#include "common/ui/PlatformUi.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace qmz3::settings::ui {

QString FilletWindow::formName(Store store)
{
    return store == Store::Company ? QStringLiteral("Frm_Mst_SUMI")
                                   : common::windowName(common::WindowId::Frm_隅肉);
}

FilletWindow::FilletWindow(Store store, db::Connection *cn, QWidget *parent, common::MdiFrame *projectFrame)
    : SettingsDialog(formName(store),
                     store == Store::Company ? QStringLiteral("隅肉ﾏｽﾀｰﾒﾝﾃﾅﾝｽ")
                                             : QStringLiteral("隅肉溶接サイズ設定"),
                     parent),
      m_store(store), m_cn(cn), m_frame(projectFrame)
{
    if (m_frame && m_store == Store::Project) {
        m_frame->givesMenusBack(this, common::WindowId::Frm_隅肉);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(closeButton(), 0, Qt::AlignLeft);
    auto *title = new QLabel(QStringLiteral("隅肉溶接サイズ設定"), this);
    layout->addWidget(title);
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *options = new QHBoxLayout(frame);
    m_switch = optionButtons(frame, options, QStringLiteral("Option1"),
                             {QStringLiteral("使用しない"), QStringLiteral("使用する")});
    layout->addWidget(frame);

    auto *body = new QHBoxLayout;
    layout->addLayout(body);
    auto *gridSide = new QVBoxLayout;
    body->addLayout(gridSide);
    auto *heading = new QLabel(QStringLiteral("板 厚 (t)　｜　溶接サイズ(S) (拾いの隅肉指示ｺｰﾄﾞ)"), this);
    heading->setObjectName(QStringLiteral("SSPanel1"));
    gridSide->addWidget(heading);
    m_grid = new SettingsGrid(FilletSettings::Rows, 4, this);
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("板厚"), QStringLiteral("空白"), QStringLiteral("１"), QStringLiteral("２")});
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setDefaultSectionSize(70);
    m_grid->enterMove = [](GridCell from, bool shift) { return filletEnterMove(from, shift); };
    for (int c = 1; c <= 4; ++c) {
        m_grid->setColumnPattern(c, QStringLiteral("[0-9]{0,3}(\\.[0-9]?)?"));
    }
    gridSide->addWidget(m_grid);
    if (store == Store::Project) {
        auto *notes = new QVBoxLayout;
        body->addLayout(notes);
        for (const char16_t *line :
             {u"（使用時の注意事項）", u"・板厚に対する隅肉溶接が複数ある場合、",
              u"　隅肉指示コード別に溶接サイズを設定します。", u"・この場合の換算率は、溶接サイズ(S)に対する",
              u"　値を使用します。", u"　部材編集画面の換算率を修正してください。",
              u"・物件で使用するすべての板厚を設定します。", u"　(最大30種類)"}) {
            notes->addWidget(new QLabel(QString::fromUtf16(line), this));
        }
        notes->addStretch();
    }
    resize(store == Store::Company ? 315 : 587, store == Store::Company ? 592 : 604);

    QString error;
    if (store == Store::Company) {
        m_cn = &m_own;
        if (!m_own.open(common::mstFile(QStringLiteral("鉄骨隅肉マスター.SD3")))) {
            common::dialogs().error(
                db::failureText(QStringLiteral("鉄骨隅肉マスターを開けませんでした。"), m_own));
            return;
        }
    }
    FilletSettings f;
    m_loaded = LoadFillet(*m_cn, store, f, &error);
    if (!m_loaded) {
        common::dialogs().error(error);
    }
    m_keys = f.keys;
    checkIndex(m_switch, f.kinou);
    for (int r = 0; r < FilletSettings::Rows; ++r) {
        for (int c = 0; c < 4; ++c) {
            m_grid->setCellText(r + 1, c + 1, f.cells[r][c]);
        }
    }
    connect(m_switch, &QButtonGroup::idClicked, this, [this] { showGridState(); });
    showGridState();
}

FilletWindow::~FilletWindow()
{
    m_own.close();
}

void FilletWindow::showGridState()
{
    if (m_store == Store::Company) {
        return;
    }
    const bool on = checkedIndex(m_switch) == 1;
    const QColor back = on ? QColor(Qt::white) : QColor(0xE0, 0xE0, 0xE0);
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            m_grid->item(r, c)->setBackground(back);
        }
    }
    m_grid->setEnabled(on);
}

FilletSettings FilletWindow::current() const
{
    FilletSettings f;
    f.kinou = checkedIndex(m_switch) == 1 ? 1 : 0;
    f.keys = m_keys;
    for (int r = 0; r < FilletSettings::Rows; ++r) {
        for (int c = 0; c < 4; ++c) {
            f.cells[r][c] = m_grid->cellText(r + 1, c + 1);
        }
    }
    return f;
}

bool FilletWindow::queryClose()
{
    const FilletSettings f = current();
    const bool check = m_store == Store::Company || f.kinou == 1;
    if (check && hasDuplicateThickness(f)) {
        common::dialogs().message(QStringLiteral("同一板厚は入力できません。"), QString(),
                                  common::Dialogs::Icon::Critical, common::Dialogs::Buttons::Ok,
                                  common::Dialogs::Answer::Ok);
        return false;
    }
    if (!m_loaded) {
        return true;
    }
    if (m_store == Store::Company) {
        for (;;) {
            common::SetMousePos(0, 0);
            const auto answer =
                common::dialogs().yesNoCancel(QStringLiteral("すべて保存しますか"), QStringLiteral("確認"));
            if (answer == common::Dialogs::Answer::Cancel) {
                return false;
            }
            if (answer == common::Dialogs::Answer::Yes) {
                break;
            }
            if (common::dialogs().yesNo(QStringLiteral("保存しなくてもよろしいですか？"),
                                        QStringLiteral("再確認"), common::Dialogs::Icon::Critical)) {
                return true;
            }
        }
    }
    QString error;
    if (!SaveFillet(*m_cn, m_store, f, &error)) {
        common::dialogs().error(error);
        return false;
    }
    return true;
}

void FilletWindow::changeEvent(QEvent *event)
{
    SettingsDialog::changeEvent(event);
    if (m_store == Store::Project && event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (m_frame) {
            m_frame->SetMdiMenuState(common::WindowId::Frm_隅肉, common::WindowEvent::Activated);
        }
    }
}

} // namespace qmz3::settings::ui
