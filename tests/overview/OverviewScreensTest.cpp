/*
 * Tests the three overview screens through their load and close or save functions, with no window
 * involved. Each test loads a form from the fixture project and edits its fields. It then closes
 * the form with a ScriptedDialogs that records every message box and gives scripted answers.
 * Finally it reads the tables back with scalar or floorRows. CloseResult says whether the screen
 * would close and, on refusal, names the control to focus. Checks run in a fixed order and stop at
 * the first failure with one critical 入力エラー box.
 */
#include "OverviewFixture.h"

#include "overview/Gaiyou1.h"
#include "overview/Gaiyou2.h"
#include "overview/Gaiyou3.h"
#include "support/ScriptedDialogs.h"

using namespace qmz3;
using namespace Qt::StringLiterals;
using Answer = common::Dialogs::Answer;

namespace {

class Overview : public test::OverviewFixture
{
protected:
    // A Gaiyou1 form that passes every check, with 0, 3 and 0 floors and areas inside their
    // limits. Tests change only the field they examine.
    overview::Gaiyou1Form validG1()
    {
        overview::Gaiyou1Form f = overview::gaiyou1Load(m_project, {}, {}, false, {});
        f.floorCounts = {u"0"_s, u"3"_s, u"0"_s};
        f.areas = {u"100.00"_s, u"300.00"_s, u"1200.00"_s};
        return f;
    }
    // A Gaiyou2 form that passes: index 1 (code A) is checked and serves as both defaults, and
    // part 1 is checked with class 1, because a checked part needs a class other than 0.
    overview::Gaiyou2Form validG2()
    {
        overview::Gaiyou2Form f = overview::gaiyou2Load(m_project);
        f.chkZai[1] = true;
        f.defaultSteel = 1;
        f.defaultBolt = 1;
        f.chkBui[1] = true;
        f.cmbBuiS[1] = 1;
        return f;
    }
};

// The cases follow the check order: counts (basement up to 9, general up to 80, penthouse up to
// 5), building area from 1 to 99999.99, floor area as a number, then volume up to 9999999.99. In
// the ten-basement case the area "x" is also invalid, yet only the basement message appears, so
// the counts are checked first. A count that is not a number is read as 0 and passes.
TEST_F(Overview, G1ChecksInOrderAndWritesNothingOnRefusal)
{
    const struct
    {
        const char *name;
        QString counts[3];
        QString areas[3];
        QString message; // empty: accepted
        QString focus;
    } cases[] = {
        {"limits are accepted",
         {u"9"_s, u"80"_s, u"5"_s},
         {u"99999.99"_s, u"999999.99"_s, u"9999999.99"_s},
         {},
         {}},
        {"ten basement floors, before any area",
         {u"10"_s, u"1"_s, u"0"_s},
         {u"x"_s, u"1"_s, u"1"_s},
         u"地下階は９以下を入力してください"_s,
         u"Text1(0)"_s},
        {"81 general floors",
         {u"0"_s, u"81"_s, u"0"_s},
         {u"1"_s, u"1"_s, u"1"_s},
         u"一般階は８０以下を入力してください"_s,
         u"Text1(1)"_s},
        {"six penthouse floors",
         {u"0"_s, u"1"_s, u"6"_s},
         {u"1"_s, u"1"_s, u"1"_s},
         u"ＰＨ階は５以下を入力してください"_s,
         u"Text1(2)"_s},
        {"building area above its limit",
         {u"0"_s, u"1"_s, u"0"_s},
         {u"100000"_s, u"1"_s, u"1"_s},
         u"建築面積は９９９９９．９９以下を入力してください"_s,
         u"K_MENSEKI"_s},
        {"building area below one",
         {u"0"_s, u"1"_s, u"0"_s},
         {u"0.5"_s, u"1"_s, u"1"_s},
         u"建築面積は１以上を入力してください"_s,
         u"K_MENSEKI"_s},
        {"floor area not a number",
         {u"0"_s, u"1"_s, u"0"_s},
         {u"1"_s, u"1.2.3"_s, u"1"_s},
         u"延床面積を正しく入力してください"_s,
         u"Y_MENSEKI"_s},
        {"volume above its limit",
         {u"0"_s, u"1"_s, u"0"_s},
         {u"1"_s, u"1"_s, u"10000000"_s},
         u"延容積は９９９９９９９．９９以下を入力してください"_s,
         u"N_YOUSEKI"_s},
        {"a non-numeric count counts as 0", {u"a"_s, u"1"_s, u"0"_s}, {u"1"_s, u"1"_s, u"1"_s}, {}, {}},
    };
    for (const auto &c : cases) {
        // Resetting 建築面積 to 7 before each case tells a stored form (no longer 7) from a refused
        // one (still 7).
        exec(u"UPDATE \"物件概要１\" SET \"建築面積\" = 7"_s);
        overview::Gaiyou1Form f = validG1();
        for (int i = 0; i < 3; ++i) {
            f.floorCounts[i] = c.counts[i];
            f.areas[i] = c.areas[i];
        }
        test::ScriptedDialogs dialogs;
        const overview::CloseResult r = overview::gaiyou1Close(f, m_project, false, dialogs);
        EXPECT_EQ(r.closed, c.message.isEmpty()) << c.name;
        EXPECT_EQ(r.focus, c.focus) << c.name;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.texts().isEmpty()) << c.name;
            EXPECT_NE(scalar(u"SELECT \"建築面積\" FROM \"物件概要１\""_s).toDouble(), 7.0) << c.name;
        } else {
            ASSERT_EQ(dialogs.messages().size(), 1) << c.name;
            EXPECT_EQ(dialogs.messages()[0].text, c.message) << c.name;
            EXPECT_EQ(dialogs.messages()[0].title, u"入力エラー"_s) << c.name;
            EXPECT_EQ(dialogs.messages()[0].icon, common::Dialogs::Icon::Critical) << c.name;
            EXPECT_EQ(scalar(u"SELECT \"建築面積\" FROM \"物件概要１\""_s).toDouble(), 7.0) << c.name;
        }
    }
}

// A blank area brings one question. Answering No keeps the screen open and stores nothing, so 延床面積
// stays 0.
TEST_F(Overview, G1BlankAreasAreSetToOneOnlyWhenTheUserAgrees)
{
    overview::Gaiyou1Form f = validG1();
    f.areas[0] = u"  "_s;
    {
        test::ScriptedDialogs dialogs{Answer::No};
        EXPECT_FALSE(overview::gaiyou1Close(f, m_project, false, dialogs).closed);
        EXPECT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(scalar(u"SELECT \"延床面積\" FROM \"物件概要１\""_s).toDouble(), 0.0);
    }
    // Yes writes "1.00" into the blank field of the passed form itself and stores 1.
    test::ScriptedDialogs dialogs{Answer::Yes};
    EXPECT_TRUE(overview::gaiyou1Close(f, m_project, false, dialogs).closed);
    EXPECT_EQ(dialogs.texts(), QStringList{u"建築面積から延容積に入力されていない項目があります\n"
                                           "入力されていない項目には 1をｾｯﾄしますがよろしいですか？"_s});
    EXPECT_EQ(f.areas[0], u"1.00"_s);
    EXPECT_EQ(scalar(u"SELECT \"建築面積\" FROM \"物件概要１\""_s).toDouble(), 1.0);
}

// Texts are stored as typed, quotes included. Blank text fields are stored as one space, and no
// structure selection as -1.
TEST_F(Overview, G1StoresTextsAsTypedAndLoadsThemBack)
{
    const QStringList uses{QString(10, u' '), u"事務所"_s, u"倉庫"_s};
    overview::Gaiyou1Form f = validG1();
    f.kojiMeisho = uR"(“A" 棟 "新築")"_s;
    f.kojiNoYear = u"2026"_s;
    f.youto = 2;
    f.youtoText = uses[2];
    test::ScriptedDialogs dialogs;
    ASSERT_TRUE(overview::gaiyou1Close(f, m_project, false, dialogs).closed);
    EXPECT_EQ(scalar(u"SELECT \"工事名称\" FROM \"物件概要１\""_s).toString(), f.kojiMeisho);
    EXPECT_EQ(
        scalar(u"SELECT \"工事NO月\" || '|' || \"構造コード\" || '|' || \"構造名称\" FROM \"物件概要１\""_s)
            .toString(),
        u" |-1| "_s); // blank texts and no selection
    EXPECT_EQ(scalar(u"SELECT \"階構成一般\" FROM \"物件概要１\""_s).toInt(), 3);

    // Loading with the use list brings back the use as index 2, and counts and areas as they were
    // typed.
    const overview::Gaiyou1Form back = overview::gaiyou1Load(m_project, uses, {}, false, {});
    EXPECT_EQ(back.kojiMeisho, f.kojiMeisho);
    EXPECT_EQ(back.youto, 2);
    EXPECT_EQ(back.kozo, -1);
    EXPECT_EQ(back.areas[2], u"1200.00"_s);
    EXPECT_EQ(back.floorCounts[1], u"3"_s);
}

// The existing M1 row shows whether the list was rebuilt. A new project takes its 工事名称 from the
// work file's base name, ABC.
TEST_F(Overview, G1RebuildsTheFloorListOnlyForANewProjectWhoseCountsChanged)
{
    exec(
        u"INSERT INTO \"節階基準\" (\"キー\", \"階\", \"節\", \"ＳＥＱ\") VALUES (1, 'M1', ' 1', '    1')"_s);
    const QString work = m_root.path(u"QMZ3/ST/TEMP/ABC.SD3"_s);
    {
        overview::Gaiyou1Form f = overview::gaiyou1Load(m_project, {}, {}, true, work);
        EXPECT_EQ(f.kojiMeisho, u"ABC"_s);
        f.areas = {u"1"_s, u"1"_s, u"1"_s};
        test::ScriptedDialogs dialogs;
        ASSERT_TRUE(overview::gaiyou1Close(f, m_project, true, dialogs).closed);
        EXPECT_EQ(floorRows(), QStringList{u"1|M1| 1|    1"_s}); // counts as loaded
    }
    {
        // Changed counts on an existing project are stored, but they do not touch the floor list.
        overview::Gaiyou1Form f = overview::gaiyou1Load(m_project, {}, {}, false, work);
        f.floorCounts[1] = u"2"_s;
        test::ScriptedDialogs dialogs;
        ASSERT_TRUE(overview::gaiyou1Close(f, m_project, false, dialogs).closed);
        EXPECT_EQ(floorRows(), QStringList{u"1|M1| 1|    1"_s}); // an existing project keeps its list
    }
    // Only a new project whose counts differ from those loaded (penthouse raised to 1) rebuilds
    // the list, from counts 0, 2 and 1.
    overview::Gaiyou1Form f = overview::gaiyou1Load(m_project, {}, {}, true, work);
    f.floorCounts[2] = u"1"_s;
    test::ScriptedDialogs dialogs;
    ASSERT_TRUE(overview::gaiyou1Close(f, m_project, true, dialogs).closed);
    EXPECT_EQ(floorRows(),
              (QStringList{u"1| 1| 1|    1"_s, u"2| 2| 1|    2"_s, u"3|P1| 1|    3"_s, u"4|PR| 1|    4"_s}));
}

// The trigger refuses the PR row, so the rebuild fails on its last code. 階構成一般 still 0 shows that
// the 物件概要１ update from the same close was undone as well.
TEST_F(Overview, G1WritesTheRowAndTheFloorListTogetherOrNotAtAll)
{
    exec(u"CREATE TRIGGER refuse BEFORE INSERT ON \"節階基準\" WHEN NEW.\"階\" = 'PR' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    overview::Gaiyou1Form f = overview::gaiyou1Load(m_project, {}, {}, true, u"X.SD3"_s);
    f.floorCounts = {u"0"_s, u"2"_s, u"1"_s};
    f.areas = {u"5"_s, u"5"_s, u"5"_s};
    test::ScriptedDialogs dialogs;
    EXPECT_FALSE(overview::gaiyou1Close(f, m_project, true, dialogs).closed);
    EXPECT_EQ(dialogs.messages().size(), 1); // the error box, the screen stays open
    EXPECT_EQ(scalar(u"SELECT \"階構成一般\" FROM \"物件概要１\""_s).toInt(), 0);
    EXPECT_TRUE(floorRows().isEmpty());
}

// Each case breaks one part of the valid form, in check order. Steel default 0 and bolt default -1
// both count as no choice.
TEST_F(Overview, G2Checks)
{
    const struct
    {
        const char *name;
        void (*edit)(overview::Gaiyou2Form &);
        QString message;
        QString focus;
    } cases[] = {
        {"no material used", [](overview::Gaiyou2Form &f) { f.chkZai[1] = false; },
         u"材質コードを１つ以上チェックしてください。"_s, u"chkZai(1)"_s},
        {"no steel default", [](overview::Gaiyou2Form &f) { f.defaultSteel = 0; },
         u"材質基準値（鋼材）を選択してください。"_s, u"Combo1"_s},
        {"no bolt default", [](overview::Gaiyou2Form &f) { f.defaultBolt = -1; },
         u"材質基準値（ボルト）を選択してください。"_s, u"Combo2"_s},
        {"no part used", [](overview::Gaiyou2Form &f) { f.chkBui[1] = false; },
         u"部位コードを１つ以上チェックしてください。"_s, u"chkBui(1)"_s},
        {"used part with the blank class",
         [](overview::Gaiyou2Form &f) { f.chkBui[5] = true, f.cmbBuiS[5] = 0; },
         u"部位を選択した場合は、節階区分も選択してください。"_s, u"cmbBuiS(5)"_s},
        {"all well", [](overview::Gaiyou2Form &) {}, {}, {}},
    };
    for (const auto &c : cases) {
        overview::Gaiyou2Form f = validG2();
        c.edit(f);
        test::ScriptedDialogs dialogs;
        const overview::CloseResult r = overview::gaiyou2Close(f, m_project, dialogs);
        EXPECT_EQ(r.closed, c.message.isEmpty()) << c.name;
        EXPECT_EQ(r.focus, c.focus) << c.name;
        EXPECT_EQ(dialogs.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.name;
    }
}

// Material names are cut to 8 bytes, with a full-width character counting as two. "SN490B1234"
// keeps its first 8 characters, and "ＳＳ４００" (10 bytes) keeps four. A blank part name is stored as
// 16 spaces, and class 2 goes to 垂直水平区分.
TEST_F(Overview, G2WritesNamesCutToWidthAndMarksTheDefaultsUsed)
{
    overview::Gaiyou2Form f = validG2();
    f.defaultSteel = 3;                    // C as steel default, its box unchecked
    f.cmbZai[2] = u"SN490B12"_s + u"34"_s; // 10 bytes
    f.cmbZai[4] = u"ＳＳ４００"_s;         // 10 bytes
    f.cmbBuiM[2] = u"   "_s;
    f.imKRui[16] = u"工場溶接"_s;
    f.cmbBuiS[2] = 2;
    test::ScriptedDialogs dialogs;
    ASSERT_TRUE(overview::gaiyou2Close(f, m_project, dialogs).closed);
    // C is marked used because it is the steel default, even with its box unchecked. X keeps its 0
    // because it is never written.
    EXPECT_EQ(scalar(u"SELECT \"使用区分\" FROM \"物件概要２材質\" WHERE \"材質コード\" = 'C'"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT \"材質名称\" FROM \"物件概要２材質\" WHERE \"材質コード\" = 'B'"_s).toString(),
              u"SN490B12"_s);
    EXPECT_EQ(scalar(u"SELECT \"材質名称\" FROM \"物件概要２材質\" WHERE \"材質コード\" = 'D'"_s).toString(),
              u"ＳＳ４０"_s);
    EXPECT_EQ(scalar(u"SELECT \"材質名称\" FROM \"物件概要２材質\" WHERE \"材質コード\" = 'E'"_s).toString(),
              QString(8, u' '));
    EXPECT_EQ(
        scalar(
            u"SELECT \"部位名称\" || '|' || \"垂直水平区分\" FROM \"物件概要２部位\" WHERE \"部位コード\" = 2"_s)
            .toString(),
        QString(16, u' ') + u"|2"_s);
    EXPECT_EQ(scalar(u"SELECT \"加工名称\" FROM \"物件概要２加工\" WHERE \"加工コード\" = 16"_s).toString(),
              u"工場溶接"_s);
    EXPECT_EQ(scalar(u"SELECT \"材質基準値鋼材\" || \"材質基準値ボルト\" FROM \"計算情報\""_s).toString(),
              u"CA"_s);
    EXPECT_EQ(scalar(u"SELECT \"使用区分\" FROM \"物件概要２材質\" WHERE \"材質コード\" = 'X'"_s).toInt(),
              0); // never written

    // Changing the stored bolt default behind the screen tests how load reads an unexpected
    // letter.
    exec(u"UPDATE \"計算情報\" SET \"材質基準値ボルト\" = 'X'"_s);
    const overview::Gaiyou2Form back = overview::gaiyou2Load(m_project);
    EXPECT_EQ(back.defaultSteel, 3);
    EXPECT_EQ(back.defaultBolt, -1); // a letter outside A..W shows no default
    // The default list's entry at index 4 is code D, a colon and its stored cut name.
    EXPECT_EQ(overview::gaiyou2DefaultList(back).value(4), u"D:ＳＳ４０"_s);
}

// Widths are 8 bytes for materials, 16 for parts, processes and fire-proofing, and 40 for 工事名称. A
// double-byte character that would cross the edge is dropped whole. "SS400構造" is 5 + 2 + 2 = 9
// bytes, so 造 goes and 7 bytes remain. 39 ASCII bytes plus 棟 would make 41, so the name stops at
// 39.
TEST_F(Overview, NamesAreCutToTheirByteWidthAtWholeCharacters)
{
    const QString ascii39 = QString(39, u'A');
    struct Case
    {
        const char *what;
        QString typed;
        QString stored;
    };
    const Case material[] = {
        {"a double-byte character across the edge is left out", u"SS400構造"_s, u"SS400構"_s},
        {"a name of exactly the width is kept", u"SS400構A"_s, u"SS400構A"_s},
    };
    const Case code[] = {
        {"a double-byte character across the edge is left out", u"ABCDEFGHIJKLMNO柱"_s, u"ABCDEFGHIJKLMNO"_s},
        {"double-byte characters that fit are kept", u"錆止め塗装（工場）"_s, u"錆止め塗装（工場"_s},
    };
    const Case koujiName[] = {
        {"a double-byte character across the edge is left out", ascii39 + u"棟"_s, ascii39},
        {"a longer name is cut at 40 bytes", ascii39 + u"AB"_s, ascii39 + u"A"_s},
        {"a shorter name is kept", u"新築工事"_s, u"新築工事"_s},
    };
    for (const Case &c : material) {
        overview::Gaiyou2Form f = validG2();
        f.cmbZai[2] = c.typed;
        test::ScriptedDialogs dialogs;
        ASSERT_TRUE(overview::gaiyou2Close(f, m_project, dialogs).closed);
        EXPECT_EQ(
            scalar(u"SELECT \"材質名称\" FROM \"物件概要２材質\" WHERE \"材質コード\" = 'B'"_s).toString(),
            c.stored)
            << "material: " << c.what;
    }
    for (const Case &c : code) {
        overview::Gaiyou2Form f = validG2();
        f.cmbBuiM[2] = c.typed;
        f.imKRui[3] = c.typed;
        test::ScriptedDialogs dialogs;
        ASSERT_TRUE(overview::gaiyou2Close(f, m_project, dialogs).closed);
        EXPECT_EQ(
            scalar(u"SELECT \"部位名称\" FROM \"物件概要２部位\" WHERE \"部位コード\" = 2"_s).toString(),
            c.stored)
            << "part: " << c.what;
        EXPECT_EQ(
            scalar(u"SELECT \"加工名称\" FROM \"物件概要２加工\" WHERE \"加工コード\" = 3"_s).toString(),
            c.stored)
            << "process: " << c.what;
        // gaiyou3Save takes no dialogs and returns only whether it succeeded.
        overview::Gaiyou3Form g = overview::gaiyou3Load(m_project, false);
        g.cmbTai[4] = c.typed;
        ASSERT_TRUE(overview::gaiyou3Save(g, m_project));
        EXPECT_EQ(
            scalar(u"SELECT \"耐火名称\" FROM \"物件概要３耐火\" WHERE \"耐火コード\" = 4"_s).toString(),
            c.stored)
            << "fire-proofing: " << c.what;
    }
    for (const Case &c : koujiName) {
        overview::Gaiyou1Form f = validG1();
        f.kojiMeisho = c.typed;
        test::ScriptedDialogs dialogs;
        ASSERT_TRUE(overview::gaiyou1Close(f, m_project, false, dialogs).closed);
        EXPECT_EQ(scalar(u"SELECT \"工事名称\" FROM \"物件概要１\""_s).toString(), c.stored) << c.what;
    }
    // A new project named after a long file name starts with the name cut alike.
    const overview::Gaiyou1Form named =
        overview::gaiyou1Load(m_project, {}, {}, true, u"/x/TEMP/"_s + ascii39 + u"棟.SD3"_s);
    EXPECT_EQ(named.kojiMeisho, ascii39);
}

// Code 1 of 塗装 is checked by default only when a new project is loaded. Paint names are cut to 16
// bytes, so the 22-byte name loses ）二回, six bytes. Fire-proofing code 1 is never edited and keeps
// its 16 spaces.
TEST_F(Overview, G3PresetsCodeOneForANewProjectOnly)
{
    EXPECT_TRUE(overview::gaiyou3Load(m_project, true).chkTos[1]);
    overview::Gaiyou3Form f = overview::gaiyou3Load(m_project, false);
    EXPECT_FALSE(f.chkTos[1]);
    EXPECT_FALSE(f.chkTai[1]);
    f.chkTai[9] = true;
    f.cmbTos[2] = u"錆止め塗装（工場）二回"_s; // 22 bytes
    ASSERT_TRUE(overview::gaiyou3Save(f, m_project));
    EXPECT_EQ(scalar(u"SELECT \"塗装名称\" FROM \"物件概要３塗装\" WHERE \"塗装コード\" = 2"_s).toString(),
              u"錆止め塗装（工場"_s);
    EXPECT_EQ(scalar(u"SELECT \"使用区分\" FROM \"物件概要３耐火\" WHERE \"耐火コード\" = 9"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT \"耐火名称\" FROM \"物件概要３耐火\" WHERE \"耐火コード\" = 1"_s).toString(),
              QString(16, u' '));
}

} // namespace
