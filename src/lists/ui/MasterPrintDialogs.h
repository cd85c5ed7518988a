#pragma once

#include "common/Progress.h"
#include "lists/MasterPrint.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace qmz3::db {
class Connection;
}

namespace qmz3::print {
class PrintService;
}

namespace qmz3::lists::ui {

// The date frame both dialogs share: 日付印刷, the type and the year, month and day boxes (digits only).
class DateFrame
{
public:
    QWidget *build(QWidget *parent, const DateBoxes &initial);
    DateBoxes boxes() const;
    void B_H1_Click();
    void focus(const QString &name);

    QCheckBox *B_H1 = nullptr;
    QComboBox *B_H2 = nullptr;
    QLineEdit *B_H3 = nullptr, *B_H4 = nullptr, *B_H5 = nullptr;
    std::array<QLabel *, 4> L_H{};
};

// 部材ﾏｽﾀｰ印刷: prints the member master's lists (材種, 鋼材, ﾎﾞﾙﾄ, 溶接リスト) from the member-master
// editor, each to the preview or the printer; its own gauge shows the progress while it prints.
class Frm_Mst_Buzai_Print : public QDialog, public common::Progress
{
public:
    // master: the editor's open connection to the work copy of the member master; the lists go to
    // the service's preview or printer.
    Frm_Mst_Buzai_Print(db::Connection &master, print::PrintService &service, QWidget *parent = nullptr);

    void CMB_SET();
    void chkS_Set(int index);
    void chkM_Click(int index);
    void CmdALLSelect_Click(int index);
    void PRT_OK_Click();

    // The form as the controls hold it.
    MemberPrintForm form() const;

    // Progress of the running lists.
    void M_Start(const QString &title1, const QString &title2, std::int32_t max, std::uint8_t comType) override;
    void M_Dsp(const QString &title2, std::int32_t cnt) override;
    void M_End() override;
    void setTitleLine(const QString &) override {}
    void setPercentRun(const QString &) override {}
    void setValue(std::int32_t value) override;
    void show() override {}
    void hide() override {}
    void processEvents() override;
    std::int32_t gaugeMaximum() const override;

    std::array<QCheckBox *, 8> chkM{}, chkS{};
    std::array<QComboBox *, 8> cmbS{}, cmbE{};
    std::array<QLineEdit *, 8> txtPage{};
    std::array<QLabel *, 8> lblSE{}, lblPage{};
    QRadioButton *B_I2 = nullptr, *B_I1 = nullptr;
    DateFrame date;
    QProgressBar *Gauge1 = nullptr;
    QLabel *lblPrint = nullptr;

private:
    db::Connection &m_master;
    print::PrintService &m_service;
    MemberPrintForm m_form;
};

// 出力指示: prints the reference lists of the reference-list master's work copy.
class Frm_Mst_Sanshou_Print : public QDialog
{
public:
    explicit Frm_Mst_Sanshou_Print(print::PrintService &service, QWidget *parent = nullptr);

    void chkM_Click();
    void PRT_OK_Click();
    ReferencePrintForm form() const;

    QCheckBox *chkM = nullptr;
    QComboBox *cmbS = nullptr, *cmbE = nullptr;
    QRadioButton *B_I2 = nullptr, *B_I1 = nullptr;
    DateFrame date;

private:
    print::PrintService &m_service;
    QString m_path;
    ReferencePrintForm m_form;
};

// Shown modally by the member-master editor's print command and by the reference-list master
// editor's 印刷 menu.
void showMemberMasterPrint(db::Connection &master, print::PrintService &service, QWidget *parent);
void showReferenceMasterPrint(print::PrintService &service, QWidget *parent);

} // namespace qmz3::lists::ui
