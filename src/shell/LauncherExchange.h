#pragma once

#include "shell/ProjectCommands.h"

#include <QString>

#include <functional>

namespace qmz3::shell {

// The routines of the Ver.2 entries: the data exchange's own (ver2Routines()); a test passes
// stand-ins.
struct Ver2Routines
{
    // Ver.2 project file to a new Ver.3 project file; 0 on success.
    std::function<int(const QString &source, const QString &target)> Ver3Conv;
    // Ver.2 master (kind 1..10) into the existing Ver.3 master; 0 on success.
    std::function<int(const QString &source, const QString &target, int kind)> Ver3MstConv;
    // Lists what a Ver.2 copy would lose and asks whether to go on.
    std::function<bool(const QString &path)> Ver2ConvChk;
    // Writes the packed Ver.2 copy; 0 on success.
    std::function<int(const QString &path, const QString &target)> Ver2Conv;
};
Ver2Routines ver2Routines();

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

// Each entry after its dialog. AskAgain: the dialog again. The windows an entry opens on the
// checked file are the launcher's, passed in.
CommandResult Ver2ProjectIn(const QString &chosen, const Ver2Routines &routines = ver2Routines());
CommandResult Ver2MasterIn(const QString &chosen, const Ver2Routines &routines = ver2Routines());
// exportWindow: the export's dialog on the project file and its file title.
CommandResult
ZazuzidTxtOut(const QString &chosen,
              const std::function<void(const QString &path, const QString &stem)> &exportWindow);
CommandResult CsvOut(const QString &chosen, const std::function<void(const QString &path)> &exportWindow);
// askName (BKCNV_DlgMain): the name of the Ver.2 output; empty when cancelled.
CommandResult Ver2ProjectOut(const QString &chosen,
                             const std::function<QString(const QString &stem)> &askName,
                             const Ver2Routines &routines = ver2Routines());
// The compressed backup of a project: the file must lie in a DATA folder; backupWindow (FddWrite)
// then backs it up.
CommandResult ProjectBackup(const QString &chosen,
                            const std::function<void(const QString &path)> &backupWindow);

// The kind of a Ver.2 master by its file title (upper-cased), 0 when none; target gets the Ver.3
// master it converts into.
int ver2MasterKind(const QString &fileTitle, QString *targetName = nullptr);

} // namespace qmz3::shell
