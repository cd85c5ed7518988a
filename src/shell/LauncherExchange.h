#pragma once

#include "common/Hook.h"
#include "shell/ProjectCommands.h"

#include <QString>

namespace qmz3::shell {

// The conversions and exports the launcher starts. The work itself belongs to the data exchange,
// which connects its routines here; the launcher says so of an entry whose routine is not
// connected (installed()).
struct ExchangeServices
{
    // Ver.2 project file to a new Ver.3 project file; 0 on success.
    common::Hook<int(const QString &source, const QString &target)> Ver3Conv{"Ver3Conv"};
    // Ver.2 master (kind 1..10) into the existing Ver.3 master; 0 on success.
    common::Hook<int(const QString &source, const QString &target, int kind)> Ver3MstConv{"Ver3MstConv"};
    // Lists what a Ver.2 copy would lose and asks whether to go on.
    common::Hook<bool(const QString &path)> Ver2ConvChk{"Ver2ConvChk"};
    // Asks the name of the Ver.2 output; empty when cancelled.
    common::Hook<QString(const QString &stem)> BKCNV_DlgMain{"BKCNV_DlgMain"};
    // Writes the packed Ver.2 copy; 0 on success.
    common::Hook<int(const QString &path, const QString &target)> Ver2Conv{"Ver2Conv"};
    common::Hook<void(const QString &path, const QString &stem)> ZazuzidTxtOut{"ZazuzidTxtOut"};
    common::Hook<void(const QString &path)> CsvOut{"CsvOut"};
    // The compressed backup window of projects: the chosen project (backup) or the project folder
    // (restore).
    common::Hook<void(const QString &path, bool restore)> FddWrite{"FddWrite"};
    // The compressed backup window of the master files.
    common::Hook<void(bool restore)> MstWrite{"MstWrite"};
};
ExchangeServices &exchangeServices();

// The file dialogs of the entries: title, start folder and filter.
struct ExchangeDialog
{
    QString title;
    QString startFolder;
    QString filter;
};
ExchangeDialog ver2ProjectInDialog();
ExchangeDialog ver2MasterInDialog();
ExchangeDialog zazuzidDialog();
ExchangeDialog csvDialog();
ExchangeDialog ver2ProjectOutDialog();
ExchangeDialog projectBackupDialog();

// Checks made before each dialog of an entry; false (after the message) ends the entry.
[[nodiscard]] bool ver3TemplateReady();
[[nodiscard]] bool ver2TemplateReady();

// Each entry after its dialog. AskAgain: the dialog again.
CommandResult Ver2ProjectIn(const QString &chosen);
CommandResult Ver2MasterIn(const QString &chosen);
CommandResult ZazuzidTxtOut(const QString &chosen);
CommandResult CsvOut(const QString &chosen);
CommandResult Ver2ProjectOut(const QString &chosen);
// The compressed backup of a project: the file must lie in a DATA folder.
CommandResult ProjectBackup(const QString &chosen);

// The kind of a Ver.2 master by its file title (upper-cased), 0 when none; target gets the Ver.3
// master it converts into.
int ver2MasterKind(const QString &fileTitle, QString *targetName = nullptr);

} // namespace qmz3::shell
