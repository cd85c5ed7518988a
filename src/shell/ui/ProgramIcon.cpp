#include "shell/ui/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>

namespace qmz3::shell {

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(128, 255, 128));
        p.drawRoundedRect(QRectF(0, 0, size, size), size / 8.0, size / 8.0);
        p.setBrush(QColor(70, 90, 110));
        const double m = size * 0.18;
        const double flange = size * 0.16;
        const double web = size * 0.14;
        p.drawRect(QRectF(m, m, size - 2 * m, flange));
        p.drawRect(QRectF(m, size - m - flange, size - 2 * m, flange));
        p.drawRect(QRectF((size - web) / 2, m, web, size - 2 * m));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace qmz3::shell
