#include "sheets/ui/Frm_部材検索置換.h"

#include "common/Dialogs.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/PlatformUi.h"
#include "sheets/MemberSearch.h"
#include "sheets/SheetsState.h"
#include "sheets/ui/Frm_検索一致.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qmz3::sheets {

using namespace Qt::StringLiterals;

namespace {

// The item whose code equals the criterion, or the blank item.
template <typename List, typename Code>
int itemOf(const List &list, const Code &codeOf, const QString &criterion)
{
    if (criterion.trimmed().isEmpty()) {
        return 0;
    }
    for (int i = 1; i < list.size(); ++i) {
        if (codeOf(list[i]) == criterion) {
            return i;
        }
    }
    return 0;
}

QString codeOf(const CodeName &c)
{
    return c.code;
}

QString textOf(const QString &s)
{
    return s;
}

} // namespace

Frm_部材検索置換 *Frm_部材検索置換::Display(project::ProjectDb &project, SheetsState &state,
                                            const TakeOffWindowLink &link, QWidget *parent)
{
    auto *form = common::loadedWindow<Frm_部材検索置換>();
    if (!form) {
        form = new Frm_部材検索置換(project, state, link, parent);
    }
    common::SetTopMost(form, 0, 0, 1);
    form->raise();
    // A tool window is not given the keyboard by the desktop on its own.
    form->activateWindow();
    return form;
}

Frm_部材検索置換::Frm_部材検索置換(project::ProjectDb &project, SheetsState &state,
                                   const TakeOffWindowLink &link, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_project(project), m_state(state), m_lists(state.sheetLists), m_link(link)
{
    setObjectName(u"Frm_部材検索置換"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"部材検索置換"_s);

    auto *grid = new QGridLayout;
    auto add = [&](int row, const QString &label, const QString &name) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(name);
        combo->setEditable(false);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(combo, row, 1);
        return combo;
    };
    m_bui = add(0, u"部位"_s, u"cmbBui"_s);
    m_setsu = add(1, u"節"_s, u"cmbSetsu"_s);
    m_kai = add(2, u"階"_s, u"cmbKai"_s);
    m_kakou = add(3, u"加工分類"_s, u"cmbKakou"_s);
    m_zaisitu = add(4, u"材質"_s, u"cmdZaisitu"_s);
    grid->addWidget(new QLabel(u"Ａ　　　Ｂ　　　Ｃ　　Ｄ"_s, this), 5, 1);
    m_zaisyu = add(6, u"材種"_s, u"cmdZaishu"_s);
    m_zaisyu->setFont(QFont(u"Noto Sans Mono CJK JP"_s));

    auto *run = new QPushButton(u"実行"_s, this);
    run->setObjectName(u"Run"_s);
    auto *close = new QPushButton(u"閉じる"_s, this);
    close->setObjectName(u"cmdClose"_s);
    connect(run, &QPushButton::clicked, this, [this] { Run_Click(); });
    connect(close, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    common::dialogKeys(this, run);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    load();
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
}

QComboBox *Frm_部材検索置換::combo(const char *name) const
{
    return findChild<QComboBox *>(QString::fromLatin1(name));
}

void Frm_部材検索置換::load()
{
    SearchCodeLists &lists = m_state.searchCodeLists;
    searchCodeListsLoad(m_project, lists);
    if (!lists.error.isEmpty()) {
        common::dialogs().error(lists.error);
    }
    const SearchCriteria &c = m_state.searchCriteria;

    m_bui->clear();
    for (const CodeName &b : lists.bui) {
        m_bui->addItem(b.name);
    }
    m_bui->setCurrentIndex(itemOf(lists.bui, codeOf, c.SearchBui));
    m_setsu->clear();
    m_setsu->addItems(lists.setsu);
    m_setsu->setCurrentIndex(itemOf(lists.setsu, textOf, c.SearchSetsu));
    m_kai->clear();
    m_kai->addItems(lists.kai);
    m_kai->setCurrentIndex(itemOf(lists.kai, textOf, c.SearchKai));
    auto fillCoded = [](QComboBox *combo, const QVector<CodeName> &list, const QString &criterion) {
        combo->clear();
        combo->addItem(QString());
        for (int i = 1; i < list.size(); ++i) {
            combo->addItem(list[i].code + u':' + list[i].name);
        }
        combo->setCurrentIndex(itemOf(list, codeOf, criterion));
    };
    fillCoded(m_kakou, lists.kakou, c.SearchKakou);
    fillCoded(m_zaisitu, lists.zaisitu, c.SearchZaisitu);
    m_zaisyu->clear();
    m_zaisyu->addItem(QString());
    int member = 0;
    const MemberLine kept{c.SearchZaisyu, c.SearchSizeA, c.SearchSizeB, c.SearchSizeC, c.SearchSizeD};
    for (int i = 1; i < lists.members.size(); ++i) {
        m_zaisyu->addItem(lists.members[i].text());
        if (lists.members[i] == kept) {
            member = i;
        }
    }
    m_zaisyu->setCurrentIndex(member);
}

void Frm_部材検索置換::Run_Click()
{
    if (m_link.referenceWindowLoaded && m_link.referenceWindowLoaded()) {
        return;
    }
    const SearchCodeLists &lists = m_state.searchCodeLists;
    SearchCriteria &c = m_state.searchCriteria;
    auto pick = [](QComboBox *combo, auto codeAt) {
        return combo->currentIndex() < 1 ? QString() : codeAt(combo->currentIndex());
    };
    c.SearchBui = pick(m_bui, [&](int i) { return lists.bui.value(i).code; });
    c.SearchSetsu = pick(m_setsu, [&](int i) { return lists.setsu.value(i); });
    c.SearchKai = pick(m_kai, [&](int i) { return lists.kai.value(i); });
    c.SearchKakou = pick(m_kakou, [&](int i) { return lists.kakou.value(i).code; });
    c.SearchZaisitu = pick(m_zaisitu, [&](int i) { return lists.zaisitu.value(i).code; });
    const MemberLine m =
        m_zaisyu->currentIndex() < 1 ? MemberLine() : lists.members.value(m_zaisyu->currentIndex());
    c.SearchZaisyu = m.zaisyu;
    c.SearchSizeA = m.sizeA;
    c.SearchSizeB = m.sizeB;
    c.SearchSizeC = m.sizeC;
    c.SearchSizeD = m.sizeD;

    hide();
    Frm_検索一致::Display(m_project, m_state, m_link, this);
}

void Frm_部材検索置換::cmdClose_Click()
{
    close();
}

} // namespace qmz3::sheets
