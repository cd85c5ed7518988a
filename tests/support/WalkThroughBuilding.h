#pragma once

// The small building the walk-throughs take off, as a user types it: SQL to run on a project made
// from the template.

namespace qmz3::test {

// Floors 1 to R, the part 柱, the material SS400, the member kinds the check requires and an H
// section.
inline constexpr const char *SmallBuilding = R"SQL(
INSERT INTO "物件概要１" ("キー", "延床面積", "延容積") VALUES (1, 100, 0);
INSERT INTO "物件概要２部位" VALUES (1, '柱', 2, 1);
INSERT INTO "物件概要２材質" VALUES ('A', 'SS400', 1);
INSERT INTO "節階基準" ("キー", "階", "節", "ＳＥＱ") VALUES
  (1, ' 1', ' 1', '    1'), (2, ' 2', '  ', '    2'), (3, 'R ', ' 2', '    3');
INSERT INTO "物件材種マスター" ("分類コード", "材種コード", "材種名称", "単位コード", "ロス率", "出力順") VALUES
  (1, 'BH', 'ビルトＨ', '1', 0, 10), (1, 'BT', 'ビルトＴ', '1', 0, 11), (1, 'TH', 'ＴＨ', '1', 0, 12),
  (1, 'BB', 'ＢＢ', '1', 0, 13), (1, 'BX', 'ＢＸ', '1', 0, 14), (1, 'BY', 'ＢＹ', '1', 0, 15),
  (1, 'PL', '鋼板', '2', 0, 16), (2, 'TS', 'ＴＳ', '0', 0, 20), (2, 'HT', 'ＨＴ', '0', 0, 21),
  (2, 'BN', 'ＢＮ', '0', 0, 22), (2, 'AB', 'ＡＢ', '0', 0, 23), (2, 'AL', 'ＡＬ', '0', 0, 24),
  (2, 'AR', 'ＡＲ', '0', 0, 25), (1, 'H', 'Ｈ形鋼', '1', 3, 1);
INSERT INTO "物件材料マスター" ("材種コード", "サイズＡ", "サイズＢ", "サイズＣ", "サイズＤ", "単位重量") VALUES
  ('H', 200, 100, 5.5, 8, 21.3);
INSERT INTO "計算情報" ("キー", "隅肉サイズ機能") VALUES (1, 0);
)SQL";

// One sheet of columns: C1 from floor 1 to 2, taken off with one H section.
inline constexpr const char *OneColumnSheet = R"SQL(
INSERT INTO "拾い（Ｃ１）" ("キー", "出力順キー", "部位", "節", "階（１）", "階（２）", "記号", "部分名称", "ＳＥＱ") VALUES
  (1, 1, ' 1', '  ', ' 1', ' 2', 'C1        ', '          ', '    1');
INSERT INTO "拾い（Ｃ９）" ("リンクキー", "明細キー", "材質継手コード", "材種コード", "サイズＡ", "サイズＢ",
  "サイズＣ", "サイズＤ", "寸法Ｌ", "個所", "ＳＥＱ") VALUES
  (1, 1, 'A', 'H', ' 2000', ' 1000', '  55', '  80', '  3000', '  2', '    2');
)SQL";

} // namespace qmz3::test
