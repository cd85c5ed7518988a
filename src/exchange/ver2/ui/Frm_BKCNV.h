#pragma once

#include <QDialog>

class QLineEdit;

namespace qmz3::exchange {

// "物件データ変換　ファイル名入力": the name of the Ver.2 output of a project.
class Frm_BKCNV : public QDialog
{
    Q_OBJECT

public:
    explicit Frm_BKCNV(const QString &wFile, QWidget *parent = nullptr);

    // Shows the dialog modally for the source's name (without ".SD3"); the output name as typed,
    // or "" when cancelled.
    static QString DlgMain(const QString &wFile, QWidget *parent = nullptr);

    // ＯＫ: closes with the name unless it is too long or blank (after the message).
    void Close_Click();
    void Insert_Click();

    QLineEdit *nameBox() const { return m_text2; }
    QString result() const { return m_result; }

private:
    QLineEdit *m_text2;
    QString m_result;
};

} // namespace qmz3::exchange
