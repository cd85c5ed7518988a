#include "settings/ui/SettingsCommands.h"

#include "common/ui/ModalDialog.h"
#include "settings/ui/FilletWindow.h"
#include "settings/ui/KeisanWindows.h"

#include <QApplication>

namespace qmz3::settings::ui {

void showCompanyKeisan()
{
    common::ModalDialog<Frm_Mst_KEISAN> w(QApplication::activeWindow());
    if (w->panel()) {
        w.exec();
    }
}

void showCompanyFillet()
{
    common::execModal<FilletWindow>(Store::Company, nullptr, QApplication::activeWindow());
}

void showProjectKeisan(db::Connection &cn, common::MdiFrame &frame)
{
    Frm_KEISAN::Display(cn, &frame);
}

void showProjectFillet(db::Connection &cn, common::MdiFrame &frame)
{
    common::execModal<FilletWindow>(Store::Project, &cn, QApplication::activeWindow(), &frame);
}

} // namespace qmz3::settings::ui
