#pragma once

#include "overview/GussetCalc.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::overview::ui {

// What the calculator hands over to the sheet grid (Gusset_SetRows): the eight result labels and
// whether rows are to be inserted (Option1(1)) rather than overwritten.
struct GussetHandOver
{
    GussetResult result;
    bool insertRows = false;
};

// ガセット・スチフナーの寸法計算: plate sizes and weld lengths of the gusset (PL①) and the
// stiffener (PL②) of an H-section. Frm_ガセット reads the sections from the project it is given,
// Frm_参照ﾘｽﾄﾏｽﾀ_ガセット (given none) from the member master file.
class GussetWindow : public QDialog
{
    Q_OBJECT

public:
    GussetWindow(project::ProjectDb *project, const QString &kind, double a, double b, double c, double d,
                 QWidget *parent = nullptr);

    // Display: shows the calculator modally for the member passed; the hand-over when the user
    // set the results, nothing when the window was closed otherwise.
    static std::optional<GussetHandOver> Display(project::ProjectDb *project, const QString &kind, double a,
                                                 double b, double c, double d);

    // 計算実行
    void Command3_Click();
    // 計算結果をセット: false (with its message) when the results may not be handed over.
    [[nodiscard]] bool Command1_Click();
    GussetResult result() const;
    const std::optional<GussetHandOver> &handOver() const { return m_handOver; }

protected:
    void done(int r) override;
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Result_Clear();
    void showResult(const GussetResult &r);

    std::array<QCheckBox *, 4> Check1{};
    QComboBox *Combo1 = nullptr;
    std::array<QLineEdit *, 2> ImNumber1{};
    QCheckBox *SSCheck1 = nullptr;
    QCheckBox *SSCheck2 = nullptr;
    std::array<QLabel *, 5> LB1{};
    std::array<QLabel *, 3> LB2{};
    QList<QWidget *> m_cutPiece;
    std::array<QRadioButton *, 2> Option1{};
    QList<QWidget *> m_ring;
    std::optional<GussetHandOver> m_handOver;
};

} // namespace qmz3::overview::ui
