#pragma once

#include "masters/BuzaiChecks.h"
#include "masters/BuzaiCommands.h"
#include "masters/BuzaiStore.h"

#include <QDialog>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qmz3::db {
class Connection;
}

namespace qmz3::common {
class MdiFrame;
}
namespace qmz3::print {
class PrintService;
}

namespace qmz3::masters::ui {

class BuzaiGrid;

// The member master editor, built twice on one design: Frm_Mst_Buzai on the company master's work
// copy in TEMP (modal, its close question decides whether the work copy replaces the master
// file) and Frm_部材編集 on the open project's copies (shown without waiting, saved silently on
// closing).
class BuzaiEditor : public QDialog
{
    Q_OBJECT

public:
    enum class Variant { Company, Project };

    // The company editor opens its own connection on the work copy; the project editor works on
    // the project connection given. The master lists print through the print service.
    BuzaiEditor(Variant variant, db::Connection *project, print::PrintService &print,
                QWidget *parent = nullptr);
    ~BuzaiEditor() override;

    // False when the store could not be opened (the reason was shown).
    [[nodiscard]] bool isUsable() const { return m_cn != nullptr; }
    Variant variant() const { return m_variant; }

    // The project window's frame (project), told of every activation of the editor, so that going
    // back to it from a tool window switches the MDI menus off again.
    void setFrame(common::MdiFrame *frame) { m_frame = frame; }

    // The grids and controls by their names, for tests.
    BuzaiGrid *ssSyu(int i) const { return m_ssSyu[i]; }
    BuzaiGrid *ssRyoT(int i) const { return m_ssRyoT[i]; }
    BuzaiGrid *ssRyo(int i) const { return m_ssRyo[i]; }
    QTabWidget *tabSyuRyo() const { return m_tabSyuRyo; }
    QTabWidget *tabSel(int i) const { return m_tabSel[i]; }
    QRadioButton *optTsugite(int i) const { return m_optTsugite[i]; }
    QString CurKind(int sheet) const { return m_curKind[sheet]; }
    int CurTsugite() const { return m_curTsugite; }
    QString shownPicture() const { return m_picture; }

    // The user's actions, as the controls raise them.
    void ssRyoT_Click(int list, int row);
    void optTsugite_Click(int index);
    void changeOuterTab(int index);
    void changeInnerTab(int control, int index);
    // A popup item (0..9) on the sheet on view, with the grid's current selection.
    void popupCommand(int item);
    void cmdClose_Click();
    void CmdPrint_Click();
    void SSCommand1_Click();
    void ShowShapePicture(const QString &code);
    void SetTsugiteCaptions();

    // Checks and saves everything, as closing and printing do; false when a check failed or the
    // save did (the reason was shown).
    [[nodiscard]] bool checkAndSaveAll();

    // Escape closes as the close box does, through the close question.
    void reject() override { close(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildUi();
    void InitBuzaiCombos();
    // Shows its own failure; ignoring the result is right where a sheet is only shown.
    bool load(BuzaiMode mode, const QString &kind = {}, int joint = 0);
    [[nodiscard]] bool save(BuzaiMode mode);
    [[nodiscard]] bool saveMaterialSheet(int sheet);
    QString GetListKind(int list) const;
    int GetTsugiteCode(int list) const;
    [[nodiscard]] bool showCheck(const CheckResult &result);
    void showError(const QString &text);
    void setGridStates();
    void keepEditKeys(BuzaiGrid *grid);
    // Marks the editor edited when a cell of the grid changes outside a load.
    void noteEdits(BuzaiGrid *grid);
    void showPopup(BuzaiGrid *grid, bool materials, const QPoint &globalPos);
    BuzaiGrid *sheetOnView() const;
    [[nodiscard]] bool closeCompany();
    void releaseStore();

    Variant m_variant;
    print::PrintService &m_print;
    common::MdiFrame *m_frame = nullptr;
    db::Connection *m_cn = nullptr;
    db::Connection *m_own = nullptr;
    BuzaiTables m_tables;
    QStringList m_gradeItems;

    QTabWidget *m_tabSyuRyo = nullptr;
    std::array<QTabWidget *, 2> m_tabSel{};
    std::array<BuzaiGrid *, 3> m_ssSyu{};
    std::array<BuzaiGrid *, 3> m_ssRyoT{};
    std::array<BuzaiGrid *, 3> m_ssRyo{};
    std::array<QLabel *, 3> m_lblRyoName{};
    std::array<QLabel *, 3> m_lblRyoTani{};
    QGroupBox *m_frameT = nullptr;
    std::array<QRadioButton *, 4> m_optTsugite{};
    QPushButton *m_SSCommand1 = nullptr;
    QLabel *m_Img1 = nullptr;
    QMenu *m_pop = nullptr;

    std::array<QString, 3> m_curKind;
    // By mode: the sheet could not be read whole, and is not saved.
    std::array<bool, 10> m_unread{};
    int m_curTsugite = 0;
    int m_outerTab = 0;
    std::array<int, 2> m_innerTab{0, 0};
    bool m_turningBack = false;
    bool m_closed = false;
    // Whether anything was changed since the window opened: only then does the company editor
    // ask whether to keep it.
    bool m_edited = false;
    bool m_loading = false;
    bool m_built = false;
    QString m_picture;
};

// The help window of the editors ("部材編集ヘルプ"); onTop keeps it above every window.
void showBuzaiHelp(QWidget *parent, bool onTop);

// Opens the company editor on the work copy that the launcher made, modally; the master file is
// replaced or the work copy dropped as the close question decides.
void showCompanyBuzaiEditor(print::PrintService &print, QWidget *parent);
// Opens the project editor on the open project without waiting, modal over the project window's
// frame, which hears of its activation and closing.
BuzaiEditor *showProjectBuzaiEditor(db::Connection &project, print::PrintService &print,
                                    common::MdiFrame &frame);

} // namespace qmz3::masters::ui
