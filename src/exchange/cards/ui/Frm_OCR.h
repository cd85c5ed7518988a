#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qmz3::exchange {

// The new project's file name of a card import: OCR入力 (mode 0, the box starts empty) or
// QMZPC入力 (mode 1, the box shows the launcher's proposal). The result, OcrBukkenName, is the
// name followed by ".SD3", or empty when the user cancelled; an existing file of that name in the
// project folder is replaced only when the user says so.
class Frm_OCR : public QDialog
{
    Q_OBJECT

public:
    Frm_OCR(int ocrMode, const QString &proposal, const QString &bukkenDir, QWidget *parent = nullptr);

    // Shows the dialog modally; OcrBukkenName.
    static QString Display(int ocrMode, const QString &proposal, const QString &bukkenDir, QWidget *parent = nullptr);

    void OK_Click();
    void CANCEL_Click();
    void cmdHelp_Click();

    QString OcrBukkenName() const { return m_name; }
    QLineEdit *nameBox() const { return File_Name; }

    // Closing the window otherwise (its frame, Esc) cancels too, without the question.
    void reject() override;

private:
    QLineEdit *File_Name = nullptr;
    QLineEdit *Text1 = nullptr;
    QString m_name;
};

// The characters the name box refuses as they are typed: they cannot stand in a file name.
[[nodiscard]] bool isRefusedInFileName(QChar c);

} // namespace qmz3::exchange
