#include "checks/CheckTypes.h"

namespace qmz3::checks {

QString memberFieldName(MemberField field)
{
    switch (field) {
    case MemberField::ZaisyuCode:
        return QStringLiteral("材種コード");
    case MemberField::SizeA:
        return QStringLiteral("サイズＡ");
    case MemberField::SizeB:
        return QStringLiteral("サイズＢ");
    case MemberField::SizeC:
        return QStringLiteral("サイズＣ");
    case MemberField::SizeD:
        return QStringLiteral("サイズＤ");
    case MemberField::Fugou:
        return QStringLiteral("符号");
    case MemberField::SunpouW:
        return QStringLiteral("寸法Ｗ");
    case MemberField::SunpouL:
        return QStringLiteral("寸法Ｌ");
    case MemberField::Kasho:
        return QStringLiteral("個所");
    case MemberField::Baisu:
        return QStringLiteral("倍数");
    case MemberField::SanshouKigou:
        return QStringLiteral("参照リスト記号");
    case MemberField::KakouCode:
        return QStringLiteral("加工コード");
    case MemberField::TosouShiji:
        return QStringLiteral("塗装指示");
    case MemberField::TosouCode:
        return QStringLiteral("塗装コード");
    case MemberField::TosouNagasa:
        return QStringLiteral("塗装長さ");
    case MemberField::TaikaCode:
        return QStringLiteral("耐火コード");
    case MemberField::TaikaAtsu:
        return QStringLiteral("耐火厚");
    case MemberField::TaikaKeijou:
        return QStringLiteral("耐火形状コード");
    case MemberField::TaikaItojaku:
        return QStringLiteral("耐火糸尺長さ");
    case MemberField::TaikaSunpou:
        return QStringLiteral("耐火寸法");
    case MemberField::TaikaKai:
        return QStringLiteral("耐火階");
    case MemberField::KougenShiji:
        return QStringLiteral("工現指示");
    case MemberField::SrcKai:
        return QStringLiteral("ＳＲＣ階");
    case MemberField::Chouonpa:
        return QStringLiteral("超音波個所");
    case MemberField::SumiShiji:
        return QStringLiteral("隅肉指示");
    case MemberField::BunkaiYousetsu:
        return QStringLiteral("分解溶接有無");
    case MemberField::Ryakukigou:
        return QStringLiteral("省略記号");
    case MemberField::TosouKeijou:
        return QStringLiteral("塗装形状コード");
    case MemberField::ZaisituTugite:
        return QStringLiteral("材質継手コード");
    case MemberField::Count:
        break;
    }
    return {};
}

bool isTakeOffOnly(MemberField field)
{
    switch (field) {
    case MemberField::Baisu:
    case MemberField::SanshouKigou:
    case MemberField::KakouCode:
    case MemberField::TaikaKai:
    case MemberField::SrcKai:
        return true;
    default:
        return false;
    }
}

} // namespace qmz3::checks
