#pragma once

#include "overview/Gaiyou1.h"
#include "overview/ui/OverviewScreen.h"

class QComboBox;
class QLineEdit;

namespace qmz3::overview::ui {

// 物件概要１: construction number, name, use, structure, floor counts and areas of the project.
class Frm_G1 : public OverviewScreen
{
    Q_OBJECT

public:
    explicit Frm_G1(const project::ui::Session &session, QWidget *parent = nullptr);

    // The fields as typed (the form the close checks and writes).
    Gaiyou1Form form() const;

protected:
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *edit(const QString &name, int maxLength, const QString &pattern);
    void showForm(const Gaiyou1Form &f);

    Gaiyou1Form m_loaded;
    QLineEdit *K_NO_Y, *K_NO_M, *K_NO_D, *K_NO_MUNE, *KMEI;
    QComboBox *YOUTO, *KOZO;
    QLineEdit *Text1[3];
    QLineEdit *m_areas[3];
};

} // namespace qmz3::overview::ui
