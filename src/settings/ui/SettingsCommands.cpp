#include "settings/ui/SettingsCommands.h"

#include "settings/ui/FilletWindow.h"
#include "settings/ui/KeisanWindows.h"

#include <QApplication>

namespace qmz3::settings::ui {

void showCompanyKeisan()
{
    Frm_Mst_KEISAN w(QApplication::activeWindow());
    if (w.panel()) {
        w.exec();
    }
}

void showCompanyFillet()
{
    FilletWindow w(Store::Company, nullptr, QApplication::activeWindow());
    w.exec();
}

void showProjectKeisan(db::Connection &cn, common::MdiFrame &frame)
{
    Frm_KEISAN::Display(cn, &frame);
}

void showProjectFillet(db::Connection &cn, common::MdiFrame &frame)
{
    FilletWindow w(Store::Project, &cn, QApplication::activeWindow(), &frame);
    w.exec();
}

} // namespace qmz3::settings::ui
