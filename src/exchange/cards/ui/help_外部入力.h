#pragma once

#include <QDialog>

namespace qmz3::exchange {

// 外部入力ヘルプ: what the OCR and QMZPC imports convert and what the user is to set again
// afterwards.
class help_外部入力 : public QDialog
{
public:
    explicit help_外部入力(QWidget *parent = nullptr);

    // The fixed text, section by section.
    static QString text();

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace qmz3::exchange
