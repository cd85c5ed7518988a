#include "shell/ui/Dlg_About.h"

#include "shell/ShellState.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qmz3::shell {

Dlg_About::Dlg_About(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Dlg_About"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(441, 127); // 6615 × 1905 twips

    auto *icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().isNull()
                        ? style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32)
                        : QApplication::windowIcon().pixmap(32, 32));
    auto *title = new QLabel(programTitle(), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    auto *version = new QLabel(
        QStringLiteral("製品ﾊﾞｰｼﾞｮﾝ  ") + versionText(ProgramMajor, ProgramMinor, ProgramRevision), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(version);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    layout->addWidget(ok, 0, Qt::AlignTop);
}

} // namespace qmz3::shell
