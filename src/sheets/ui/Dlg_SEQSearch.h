#pragma once

#include <QDialog>

class QLineEdit;

namespace qmz3::sheets {

// "SEQ検索": asks for a SEQ number of up to five digits. Enter or the close box ends it; there is
// no cancel, closing searches for what was typed.
class Dlg_SEQSearch : public QDialog
{
    Q_OBJECT
public:
    explicit Dlg_SEQSearch(QWidget *parent = nullptr);

    // Shows the dialog modally and returns the trimmed text typed (possibly empty).
    static QString Display(QWidget *parent = nullptr);
    QString enteredText() const;

protected:
    [[nodiscard]] bool eventFilter(QObject *object, QEvent *event) override;

private:
    QLineEdit *m_text;
};

} // namespace qmz3::sheets
