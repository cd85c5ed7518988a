#include "common/Dialogs.h"

namespace qmz3::common {

namespace {
SilentDialogs g_silent;
Dialogs *g_dialogs = &g_silent;
} // namespace

QString applicationTitle()
{
    return QStringLiteral("QMZ/ST");
}

Dialogs &dialogs()
{
    return *g_dialogs;
}

void setDialogs(Dialogs *d)
{
    g_dialogs = d ? d : &g_silent;
}

void showMessage(const QString &text, Dialogs::Icon icon, const QString &title)
{
    dialogs().message(text, title, icon, Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
}

void Dialogs::info(const QString &text, const QString &title)
{
    message(text, title, Icon::Information, Buttons::Ok, Answer::Ok);
}

void Dialogs::warning(const QString &text, const QString &title)
{
    message(text, title, Icon::Warning, Buttons::Ok, Answer::Ok);
}

void Dialogs::error(const QString &text, const QString &title)
{
    message(text, title, Icon::Critical, Buttons::Ok, Answer::Ok);
}

bool Dialogs::yesNo(const QString &text, const QString &title, Icon icon, Answer defaultAnswer)
{
    return message(text, title, icon, Buttons::YesNo, defaultAnswer) == Answer::Yes;
}

Dialogs::Answer Dialogs::yesNoCancel(const QString &text, const QString &title, Icon icon,
                                     Answer defaultAnswer)
{
    return message(text, title, icon, Buttons::YesNoCancel, defaultAnswer);
}

void Dialogs::runtimeError(const QString &source, int number, const QString &description)
{
    message(QStringLiteral("エラー番号 ") + QString::number(number) + u' ' + source +
                QStringLiteral(" でエラーが発生しました。 ") + description,
            QStringLiteral("エラーメッセージ"), Icon::Critical, Buttons::Ok, Answer::Ok);
}

} // namespace qmz3::common
