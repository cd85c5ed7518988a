#include "common/WindowId.h"

namespace qmz3::common {

namespace {

struct Named
{
    WindowId id;
    const char16_t *name;
};

const Named names[] = {
    {WindowId::MDIFrm_STMENU, u"MDIFrm_STMENU"},
    {WindowId::Frm_G1, u"Frm_G1"},
    {WindowId::Frm_G2, u"Frm_G2"},
    {WindowId::Frm_G3, u"Frm_G3"},
    {WindowId::Frm_節階基準, u"Frm_節階基準"},
    {WindowId::Frm_C1B, u"Frm_C1B"},
    {WindowId::Frm_D1B, u"Frm_D1B"},
    {WindowId::Frm_部材参照, u"Frm_部材参照"},
    {WindowId::Frm_部材編集, u"Frm_部材編集"},
    {WindowId::Frm_ErrorList, u"Frm_ErrorList"},
    {WindowId::Frm_KEISAN, u"Frm_KEISAN"},
    {WindowId::Frm_隅肉, u"Frm_隅肉"},
    {WindowId::Frm_印刷設定, u"Frm_印刷設定"},
    {WindowId::Frm_Dokkingu, u"Frm_Dokkingu"},
    {WindowId::Frm_ErrorTan, u"Frm_ErrorTan"},
};

} // namespace

QString windowName(WindowId id)
{
    for (const Named &n : names) {
        if (n.id == id) {
            return QString::fromUtf16(n.name);
        }
    }
    return {};
}

WindowId windowIdOf(const QString &objectName)
{
    if (objectName.isEmpty()) {
        return WindowId::None;
    }
    for (const Named &n : names) {
        if (objectName == QStringView(n.name)) {
            return n.id;
        }
    }
    return WindowId::Other;
}

const QList<WindowId> &reportingWindows()
{
    static const QList<WindowId> windows{
        WindowId::Frm_G1,        WindowId::Frm_G2,       WindowId::Frm_G3,       WindowId::Frm_節階基準,
        WindowId::Frm_C1B,       WindowId::Frm_D1B,      WindowId::Frm_部材参照, WindowId::Frm_部材編集,
        WindowId::Frm_ErrorList, WindowId::Frm_KEISAN,   WindowId::Frm_隅肉,     WindowId::Frm_印刷設定,
        WindowId::Frm_Dokkingu,  WindowId::Frm_ErrorTan,
    };
    return windows;
}

} // namespace qmz3::common
