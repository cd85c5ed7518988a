#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qmz3::exchange {

// The CSV export dialog: layout, units of the two summary layouts, output file.
class Frm_CSV_OUT : public QDialog
{
    Q_OBJECT

public:
    // projectPath: the project file chosen in the launcher.
    explicit Frm_CSV_OUT(const QString &projectPath, QWidget *parent = nullptr);

    // The export of 実行; true when a file was written.
    [[nodiscard]] bool Command1_Click();
    void Option1_Click(int index);
    void cmdTani_Click(int index);
    void cmdRef_Click();

    // The box holds a file name in the folder chosen with 参照; a path typed into it is taken
    // from that folder (or as it stands when it begins with "/").
    QLineEdit *fileNameBox() const { return m_fileName; }
    QString folder() const { return m_folder; }
    QString outputPath() const;
    // The folder the file will go to, as 出力先ﾌｫﾙﾀﾞ shows it: the chosen folder, or the one a
    // path typed into the box names.
    QString outputFolder() const;
    QRadioButton *layoutOption(int index) const { return m_option[index]; }
    // Steel and bolt unit codes of 部位別集計形式 (index 0) and 加工別集計形式 (index 1).
    int unitCode(int layoutIndex, int bolt) const { return m_units[layoutIndex][bolt]; }
    void setUnitCode(int layoutIndex, int bolt, int code) { m_units[layoutIndex][bolt] = code; }

protected:
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showOutputFolder();

    QString m_project;
    QRadioButton *m_option[3];
    QPushButton *m_tani[2];
    QLineEdit *m_fileName;
    QLabel *m_folderLabel;
    QString m_folder;
    int m_units[2][2] = {{0, 0}, {0, 0}};
};

// The unit dialog: steel and bolt unit of one summary layout. Returns true (and the new codes)
// when confirmed; a cancel leaves the codes as they were.
class Frm_CSV_SUB : public QDialog
{
    Q_OBJECT

public:
    Frm_CSV_SUB(int wIndex, int wKozai, int wBolt, QWidget *parent = nullptr);
    [[nodiscard]] static bool Display(int wIndex, int &wKozai, int &wBolt, QWidget *parent = nullptr);
    int kozai() const { return m_kozai; }
    int bolt() const { return m_bolt; }
    void cmdOK_Click();

private:
    QRadioButton *m_optKozai[3];
    QRadioButton *m_optBolt[3];
    int m_kozai;
    int m_bolt;
};

} // namespace qmz3::exchange
