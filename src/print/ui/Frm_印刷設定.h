#pragma once

#include "print/PrintMainState.h"
#include "print/PrintSettingsForm.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qmz3::db {
class Connection;
}

namespace qmz3::common {
class MdiFrame;
}

namespace qmz3::print {
class PrintService;
}

namespace qmz3::print::ui {

// The steps the settings window hands on: its two sub-dialogs, the order of a run into one
// document and the run itself. These are the window's own; a test derives from them and passes its
// set in when it builds the window.
class PrintSettingsSteps
{
public:
    virtual ~PrintSettingsSteps() = default;
    virtual void unitDialog(int code, int &steel, int &bolt, QWidget *parent);
    virtual void paintDialog(int &flag, QWidget *parent);
    // 1 = cancelled.
    virtual int printOrderDialog(const std::array<bool, ReportCount> &checked, PrintChoices &choices,
                                 QWidget *parent);
    virtual int printRun(int outDev, const PrintChoices &choices, db::Connection &project, PrintService &service);
};

// 印刷設定: the window every print run of a project starts from. The reports, their ranges, units
// and first pages, the output device and the header date; Ｏ Ｋ prints report by report, 一式印刷
// into one document. The choices are checked and saved to 印刷情報 before the run starts; the
// window stays open for further runs until 終了.
//
// The window mirrors a PrintForm (PrintSettingsForm.h), where the rules live.
class Frm_印刷設定 : public QDialog
{
public:
    // A parent that is the project window's frame hears of the window's activation and closing.
    // The runs go through the given print service; steps (kept by the caller, outliving the
    // window) replaces the window's own.
    Frm_印刷設定(db::Connection &project, PrintService &service, QWidget *parent = nullptr,
               PrintSettingsSteps *steps = nullptr);

    // Builds the pick lists and shows the stored settings; false when the project cannot be read
    // (the user has been told).
    [[nodiscard]] bool Form_Load();
    void PRT_OK_Click(int index); // 0 Ｏ Ｋ, 1 一式印刷

    const PrintForm &form() const { return m_form; }

protected:
    [[nodiscard]] bool event(QEvent *event) override;

private:
    void build();
    QWidget *buildReports();
    QWidget *buildDevice();
    QWidget *buildDate();
    // The form shown on the controls, with their enabled states.
    void refresh();
    void fillCombo(QComboBox *combo, const QStringList &entries);
    void cmdTani_Click(int code);
    void cmdToso_Click();

    db::Connection &m_project;
    PrintService &m_service;
    common::MdiFrame *m_frame;
    PrintSettingsSteps m_ownSteps; // the window's own steps, used unless a test passes its set
    PrintSettingsSteps *m_steps;
    PrintForm m_form;
    PrintPickLists m_lists;
    bool m_refreshing = false;

    std::array<QCheckBox *, ReportCount> chkM{};
    std::array<QCheckBox *, ReportCount> chkS{};
    std::array<QCheckBox *, ReportCount> chkL{};
    std::array<QLineEdit *, 3> txtS{};
    std::array<QLineEdit *, 3> txtE{};
    QComboBox *cmbP1 = nullptr;
    std::array<QComboBox *, ReportCount> cmbS{};
    std::array<QComboBox *, ReportCount> cmbE{};
    std::array<QLineEdit *, ReportCount> txtPage{};
    std::array<QComboBox *, ReportCount> cmbS1{};
    std::array<QComboBox *, ReportCount> cmbS2{};
    QComboBox *cmbS1S = nullptr, *cmbS1E = nullptr, *cmbS2S = nullptr, *cmbS2E = nullptr;
    std::array<QPushButton *, ReportCount> cmdTani{};
    QPushButton *cmdToso = nullptr;
    // The labels and controls that follow each report's range box.
    std::array<QList<QWidget *>, ReportCount> m_rangeWidgets;
    QRadioButton *B_I2 = nullptr, *B_I1 = nullptr, *B_I3 = nullptr;
    QCheckBox *B_I4 = nullptr; // printer output to a PDF file
    QCheckBox *B_H1 = nullptr;
    QComboBox *B_H2 = nullptr;
    QLineEdit *B_H3 = nullptr, *B_H4 = nullptr, *B_H5 = nullptr;
    QList<QWidget *> m_dateWidgets;
};

} // namespace qmz3::print::ui
