#pragma once

#include <QComboBox>

namespace qmz3::overview::ui {

// An editable name box with suggestions. While the user is typing, Up and Down are swallowed so
// that they do not replace the typed text by a list entry; a click in the list or leaving the box
// ends the typing.
class NameCombo : public QComboBox
{
    Q_OBJECT

public:
    // byteWidth: the stored name's width; typed or pasted text is cut there at a whole character.
    NameCombo(const QString &objectName, const QStringList &suggestions, int byteWidth,
              QWidget *parent = nullptr);

    [[nodiscard]] bool typing() const { return m_typing; }

Q_SIGNALS:
    // The box was left or an entry was clicked: its text is final for now.
    void nameCommitted();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_typing = false;
};

} // namespace qmz3::overview::ui
