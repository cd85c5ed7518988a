#pragma once

#include <QString>
#include <QStringView>

namespace qmz3::menu {

// A command of the project window's frame or of the launcher, by the name of its control: a menu,
// a menu item or a toolbar button, or a window or step that the frame opens after its own steps.
// The name is the control's object name and the key under which a handler is connected. Every
// name is written once, below, so that a misspelt command does not compile and every user of a
// command can be found.
class Id
{
public:
    constexpr explicit Id(const char16_t *name) : m_name(name) {}
    constexpr QStringView view() const { return QStringView(m_name); }
    QString name() const { return view().toString(); }
    friend bool operator==(Id a, Id b) { return a.view() == b.view(); }

private:
    const char16_t *m_name;
};

// The frame's top menus, in menu-bar order.
inline constexpr Id mnu_file{u"mnu_file"};
inline constexpr Id mnu_HENSYUU{u"mnu_HENSYUU"};
inline constexpr Id mnu_GAIYOU{u"mnu_GAIYOU"};
inline constexpr Id mnu_HIROI{u"mnu_HIROI"};
inline constexpr Id mnu_MASTER{u"mnu_MASTER"};
inline constexpr Id mnu_KEISAN{u"mnu_KEISAN"};
inline constexpr Id mnu_INSATU{u"mnu_INSATU"};
inline constexpr Id mnu_Option{u"mnu_Option"};
inline constexpr Id mnu_WINDOW{u"mnu_WINDOW"};

// The frame's menu items.
inline constexpr Id mnu_UPDATE{u"mnu_UPDATE"};
inline constexpr Id mnu_SAVE{u"mnu_SAVE"};
inline constexpr Id mnu_CLOSE{u"mnu_CLOSE"};
inline constexpr Id mnu_END{u"mnu_END"};
inline constexpr Id mnu_CUT{u"mnu_CUT"};
inline constexpr Id mnu_COPY{u"mnu_COPY"};
inline constexpr Id mnu_PASTE{u"mnu_PASTE"};
inline constexpr Id mnu_G1{u"mnu_G1"};
inline constexpr Id mnu_G2{u"mnu_G2"};
inline constexpr Id mnu_G3{u"mnu_G3"};
inline constexpr Id mnu_KKIJYUN{u"mnu_KKIJYUN"};
inline constexpr Id mnu_C1{u"mnu_C1"};
inline constexpr Id mnu_D1{u"mnu_D1"};
inline constexpr Id mnu_MST_SANSYOU{u"mnu_MST_SANSYOU"};
inline constexpr Id mnu_MST_HENSYUU{u"mnu_MST_HENSYUU"};
inline constexpr Id mnu_MST_SANSYOLIST{u"mnu_MST_SANSYOLIST"};
inline constexpr Id mnu_KKEISAN{u"mnu_KKEISAN"};
inline constexpr Id mnu_KEISANJYOUKEN{u"mnu_KEISANJYOUKEN"};
inline constexpr Id mnu_SUMINIKU{u"mnu_SUMINIKU"};
inline constexpr Id mnu_IINSATU{u"mnu_IINSATU"};
inline constexpr Id mnu_Dokkingu{u"mnu_Dokkingu"};
inline constexpr Id mnu_ErrList{u"mnu_ErrList"};
inline constexpr Id mnu_ErrTanjyuu{u"mnu_ErrTanjyuu"};
inline constexpr Id mnu_filejyouhou{u"mnu_filejyouhou"};
inline constexpr Id mnu_UDTILE{u"mnu_UDTILE"};
inline constexpr Id mnu_LRTILE{u"mnu_LRTILE"};
inline constexpr Id mnu_CASCADE{u"mnu_CASCADE"};

// The frame's toolbar buttons; Command13 (部材検索置換) is a command of its own.
inline constexpr Id Command1{u"Command1"};
inline constexpr Id Command2{u"Command2"};
inline constexpr Id Command3{u"Command3"};
inline constexpr Id Command4{u"Command4"};
inline constexpr Id Command5{u"Command5"};
inline constexpr Id Command6{u"Command6"};
inline constexpr Id Command7{u"Command7"};
inline constexpr Id Command8{u"Command8"};
inline constexpr Id Command9{u"Command9"};
inline constexpr Id Command10{u"Command10"};
inline constexpr Id Command11{u"Command11"};
inline constexpr Id Command12{u"Command12"};
inline constexpr Id Command13{u"Command13"};

// Windows and steps the frame runs after its own steps (a provider connects them).
inline constexpr Id Frm_D1B_MST{u"Frm_D1B_MST"};
inline constexpr Id Frm_Dokkingu{u"Frm_Dokkingu"};
inline constexpr Id Frm_部材検索置換{u"Frm_部材検索置換"};
inline constexpr Id Gusset_Init{u"Gusset_Init"};
inline constexpr Id ResetSearch{u"ResetSearch"};

// The launcher's entries (mnu_END and mnu_COPY above serve both windows), its recent files and
// separators.
inline constexpr Id mnu_NEW{u"mnu_NEW"};
inline constexpr Id mnu_OPEN{u"mnu_OPEN"};
inline constexpr Id mnu_FileRecent1{u"mnu_FileRecent1"};
inline constexpr Id mnu_FileRecent2{u"mnu_FileRecent2"};
inline constexpr Id mnu_FileRecent3{u"mnu_FileRecent3"};
inline constexpr Id mnu_FileRecent4{u"mnu_FileRecent4"};
inline constexpr Id mnu_Sprit2{u"mnu_Sprit2"};
inline constexpr Id mnu_DEL{u"mnu_DEL"};
inline constexpr Id mnu_FDDS{u"mnu_FDDS"};
inline constexpr Id mnu_FDDR{u"mnu_FDDR"};
inline constexpr Id mnu_REN{u"mnu_REN"};
inline constexpr Id mnu_REP{u"mnu_REP"};
inline constexpr Id mnu_MST_M{u"mnu_MST_M"};
inline constexpr Id mnu_MST_BUZAI{u"mnu_MST_BUZAI"};
inline constexpr Id mnu_MST_ZAISITU{u"mnu_MST_ZAISITU"};
inline constexpr Id mnu_MST_BUI{u"mnu_MST_BUI"};
inline constexpr Id mnu_MST_TOSOU{u"mnu_MST_TOSOU"};
inline constexpr Id mnu_MST_TAIKA{u"mnu_MST_TAIKA"};
inline constexpr Id mnu_MST_KEISAN{u"mnu_MST_KEISAN"};
inline constexpr Id mnu_MST_SUMI{u"mnu_MST_SUMI"};
inline constexpr Id mnu_MST_MEMO{u"mnu_MST_MEMO"};
inline constexpr Id mnu_MST_YOTO{u"mnu_MST_YOTO"};
inline constexpr Id mnu_MST_KOZO{u"mnu_MST_KOZO"};
inline constexpr Id mnu_MST_FDDS{u"mnu_MST_FDDS"};
inline constexpr Id mnu_MST_FDDR{u"mnu_MST_FDDR"};
inline constexpr Id mnu_MST_REP{u"mnu_MST_REP"};
inline constexpr Id mnu_ver2BKN_henkanIn{u"mnu_ver2BKN_henkanIn"};
inline constexpr Id mnu_ver2MST_henkanIn{u"mnu_ver2MST_henkanIn"};
inline constexpr Id mnu_Sprit3{u"mnu_Sprit3"};
inline constexpr Id mnu_COMTXT_out{u"mnu_COMTXT_out"};
inline constexpr Id mnu_CSV{u"mnu_CSV"};
inline constexpr Id mnu_ver2BKN_henkanOut{u"mnu_ver2BKN_henkanOut"};
inline constexpr Id mnu_KIHON{u"mnu_KIHON"};
inline constexpr Id mnu_VER{u"mnu_VER"};
inline constexpr Id mnu_FileRecent[] = {mnu_FileRecent1, mnu_FileRecent2, mnu_FileRecent3, mnu_FileRecent4};

// The own menus of the sheet, list and node/floor windows. The items of mnu_Edit_Sub and
// mnu_Window_Sub are a control array: the name followed by the item's index.
inline constexpr Id mnu_Edit{u"mnu_Edit"};
inline constexpr Id mnu_Edit_Sub{u"mnu_Edit_Sub"};
inline constexpr Id mnu_Window_Sub{u"mnu_Window_Sub"};
inline constexpr Id mnu_Copy{u"mnu_Copy"};
inline constexpr Id mnu_Insert_Copy{u"mnu_Insert_Copy"};
inline constexpr Id mnu_Delete{u"mnu_Delete"};
inline constexpr Id mnu_Gaiyo_1{u"mnu_Gaiyo_1"};
inline constexpr Id mnu_Gaiyo_2{u"mnu_Gaiyo_2"};
inline constexpr Id mnu_Gaiyo_3{u"mnu_Gaiyo_3"};
inline constexpr Id mnu_Gaiyo_4{u"mnu_Gaiyo_4"};
inline constexpr Id mnu_Hiroi_C1{u"mnu_Hiroi_C1"};
inline constexpr Id mnu_Hiroi_D1{u"mnu_Hiroi_D1"};

} // namespace qmz3::menu
