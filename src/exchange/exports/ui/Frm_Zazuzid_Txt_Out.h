#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace qmz3::exchange {

struct ZazuzidOptions;

// The "ZAZUZID標準TXT" export dialog: output path, three quantity options, three rounding modes.
class Frm_Zazuzid_Txt_Out : public QDialog
{
    Q_OBJECT

public:
    Frm_Zazuzid_Txt_Out(const QString &V3FILE, const QString &filename, QWidget *parent = nullptr);

    // Shows the dialog modally; true when an export was completed.
    [[nodiscard]] static bool Display(const QString &V3FILE, const QString &filename, QWidget *parent = nullptr);

    // The export of OK; true when the file was written (the dialog then closes).
    [[nodiscard]] bool cmdOK_Click();
    void cmdRefSrc_Click();

    QLineEdit *outputBox() const { return m_text2; }
    ZazuzidOptions options() const;
    QComboBox *modeList(int index) const { return m_modes[index]; }
    QRadioButton *option(int group, int index) const { return m_opts[group][index]; }

    // The seven entries of the rounding lists.
    static QStringList roundingEntries();

protected:
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_project;
    QLineEdit *m_text2;
    QRadioButton *m_opts[3][2];
    QComboBox *m_modes[3];
};

} // namespace qmz3::exchange
