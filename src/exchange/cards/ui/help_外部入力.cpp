/*
 * A help dialog for the OCR and QMZPC imports. The constructor stacks a word-wrapped label holding
 * the fixed text() above a right-aligned close button that accepts the dialog. showEvent places
 * the window again each time it is shown.
 */
#include "exchange/cards/ui/help_外部入力.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qmz3::exchange {

using namespace Qt::StringLiterals;

help_外部入力::help_外部入力(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"help_外部入力"_s);
    setWindowTitle(u"外部入力ヘルプ"_s);
    auto *label = new QLabel(text(), this);
    label->setObjectName(u"Label1"_s);
    label->setWordWrap(true);
    auto *close = new QPushButton(u"閉じる"_s, this);
    close->setObjectName(u"Command1"_s);
    // The close button accepts the dialog, so exec() returns Accepted when the user closes it this
    // way.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(760, 520);
}

QString help_外部入力::text()
{
    return u"＜ＯＣＲ入力の注意事項＞\n"
           "１．拾いデータ（区分Ｃ１Ｃ９）のみ変換します。材料追加データなどは、変換後、画面で入力してください。\n"
           "\n"
           "＜ＱＭＺＰＣ入力の注意事項＞\n"
           "１．旧バージョンの計算処理を通したファイルとして変換します。Ａデータなどがないファイルでは、"
           "材質コードなどが正しく変換できない場合がありますので注意してください。\n"
           "２．材質コードの変換\n"
           "　　コード体系が変わったため、鋼材材質は無１２３４をＡＢＣＤＥに、ボルト材質は無１２３４をＩＪＫＬＭ\n"
           "　　に拾いデータも含めて自動変換します。また材質無しは９をＸに変換します。\n"
           "３．加工コードの変換\n"
           "　　コード体系が変わったため、プラス１したコードに自動変換します。\n"
           "４．標準材質機能\n"
           "　　旧バージョンの材種マスターに登録した標準材質は変換されません。標準材質機能を使用する材種は、"
           "変換後、部材編集画面で再設定してください。\n"
           "５．単位重量、単位面積、換算率\n"
           "　　旧バージョンの材料マスターに登録した値を使用している部材は、単位重量などが変換されません。"
           "変換後、部材編集画面で再設定してください。\n"
           "６．特殊材種\n"
           "　　Ｗｉｎｄｏｗｓ版では、ＢＨ・ＢＴ・ＴＨ・ＢＢ・ＢＸ・ＢＹ・ＰＬ・ＴＳ・ＨＴ・ＢＮ・ＡＢ・ＡＬ・\n"
           "　　ＡＲの１３種類の材種は特殊材種としているため、単位重量などを自動計算するようにしています。\n"
           "　　そのため旧バージョンと単位重量などが異なる場合があります。"
           "条件設定画面や部材編集画面で再設定するか、材種コードを変更して対応するなどの操作をしてください。\n"
           "７．マスターの変換\n"
           "　　ＱＭＺＰＣ変換では、物件ファイルのみＷｉｎｄｏｗｓ版に変換することができます。"
           "旧バージョンの材種・材料・溶接マスターの変換はありません。"_s;
}

// Runs on every show, so a window the user moved is placed again the next time it appears.
void help_外部入力::showEvent(QShowEvent *event)
{
    // Centred across the screen, its top 300 twips below the middle.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // 300 / 15 turns twips into pixels at 15 twips each, giving 20. For example, an available
        // area of 1920×1040 at the origin with the 760-pixel width gives x = (1920 − 760) / 2 =
        // 580 and y = 520 + 20 = 540.
        move(area.left() + (area.width() - width()) / 2, area.top() + area.height() / 2 + 300 / 15);
    }
    QDialog::showEvent(event);
}

} // namespace qmz3::exchange
