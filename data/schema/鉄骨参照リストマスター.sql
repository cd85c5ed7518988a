-- The reference-list master: company reference lists that the reference-list master editor keeps
-- and the sheets can copy from.

-- One row per list: 登録リスト記号 upper case, padded to 16.
CREATE TABLE "鉄骨参照リストマスター（Ｄ１）" (
    "キー" INTEGER NOT NULL,
    "出力順キー" INTEGER,
    "登録リスト記号" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "鉄骨参照リストマスター（Ｄ１）.PrimaryKey" ON "鉄骨参照リストマスター（Ｄ１）" ("キー");
CREATE INDEX "鉄骨参照リストマスター（Ｄ１）.登録リスト記号" ON "鉄骨参照リストマスター（Ｄ１）" ("登録リスト記号");

-- Member rows of the lists (キー = the list's キー), fixed-width texts as in the project's
-- reference-list rows.
CREATE TABLE "鉄骨参照リストマスター（Ｄ９）" (
    "キー" INTEGER NOT NULL,
    "明細キー" INTEGER NOT NULL,
    "登録リスト記号" TEXT COLLATE NOCASE,
    "メモ" TEXT COLLATE NOCASE,
    "材質継手コード" TEXT COLLATE NOCASE,
    "材種コード" TEXT COLLATE NOCASE,
    "サイズＡ" TEXT COLLATE NOCASE,
    "サイズＢ" TEXT COLLATE NOCASE,
    "サイズＣ" TEXT COLLATE NOCASE,
    "サイズＤ" TEXT COLLATE NOCASE,
    "符号" TEXT COLLATE NOCASE,
    "寸法Ｗ" TEXT COLLATE NOCASE,
    "寸法Ｌ" TEXT COLLATE NOCASE,
    "個所" TEXT COLLATE NOCASE,
    "工現指示" TEXT COLLATE NOCASE,
    "超音波個所" TEXT COLLATE NOCASE,
    "隅肉指示" TEXT COLLATE NOCASE,
    "分解溶接有無" TEXT COLLATE NOCASE,
    "耐火コード" TEXT COLLATE NOCASE,
    "耐火厚" TEXT COLLATE NOCASE,
    "耐火形状コード" TEXT COLLATE NOCASE,
    "耐火糸尺長さ" TEXT COLLATE NOCASE,
    "耐火寸法" TEXT COLLATE NOCASE,
    "塗装指示" TEXT COLLATE NOCASE,
    "塗装コード" TEXT COLLATE NOCASE,
    "塗装形状コード" TEXT COLLATE NOCASE,
    "塗装長さ" TEXT COLLATE NOCASE,
    "省略記号" TEXT COLLATE NOCASE,
    "ＳＥＱ" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "鉄骨参照リストマスター（Ｄ９）.PrimaryKey" ON "鉄骨参照リストマスター（Ｄ９）" ("キー", "明細キー");

-- The printable lines of the stored lists for the master reference-list print: a view over the
-- two tables, so it is always in step with them. 条件FLD is the list symbol in upper case, padded
-- to 16, so that the print's symbol range and its MIN/MAX bounds compare alike; the lines of one
-- list follow in 明細キー order (0 = the list's own line).
CREATE VIEW "参照マスター" ("分類", "リスト記号", "明細キー", "ＳＥＱ", "条件FLD", "区分", "フィールド") AS
SELECT 1, h."登録リスト記号", 0, '', substr(upper(ifnull(h."登録リスト記号", '')) || '                ', 1, 16),
       ifnull(h."登録リスト記号", ''), substr(ifnull(h."登録リスト記号", '') || '                ', 1, 16)
  FROM "鉄骨参照リストマスター（Ｄ１）" h
UNION ALL
SELECT 1, h."登録リスト記号", d."明細キー", ifnull(d."ＳＥＱ", ''),
       substr(upper(ifnull(h."登録リスト記号", '')) || '                ', 1, 16), ifnull(h."登録リスト記号", ''), substr(ifnull(d."メモ", '') || '                ', 1, 16)
       || ' ' || substr(ifnull(d."材質継手コード", '') || ' ', 1, 1)
       || ' ' || substr(ifnull(d."材種コード", '') || '  ', 1, 2)
       || ' ' || substr(ifnull(d."サイズＡ", '') || '     ', 1, 5)
       || ' ' || substr(ifnull(d."サイズＢ", '') || '     ', 1, 5)
       || ' ' || substr(ifnull(d."サイズＣ", '') || '    ', 1, 4)
       || ' ' || substr(ifnull(d."サイズＤ", '') || '    ', 1, 4)
       || ' ' || substr(ifnull(d."符号", '') || ' ', 1, 1)
       || ' ' || substr(ifnull(d."寸法Ｗ", '') || '      ', 1, 6)
       || ' ' || substr(ifnull(d."寸法Ｌ", '') || '      ', 1, 6)
       || ' ' || substr(ifnull(d."個所", '') || '   ', 1, 3)
       || ' ' || substr(ifnull(d."工現指示", '') || ' ', 1, 1)
       || ' ' || substr(ifnull(d."超音波個所", '') || '   ', 1, 3)
       || ' ' || substr(ifnull(d."隅肉指示", '') || ' ', 1, 1)
       || ' ' || substr(ifnull(d."分解溶接有無", '') || ' ', 1, 1)
       || ' ' || substr(ifnull(d."耐火コード", '') || ' ', 1, 1)
       || ' ' || substr(ifnull(d."耐火厚", '') || '   ', 1, 3)
       || ' ' || substr(ifnull(d."耐火形状コード", '') || ' ', 1, 1)
       || ' ' || substr(ifnull(d."耐火糸尺長さ", '') || '    ', 1, 4)
       || ' ' || substr(ifnull(d."耐火寸法", '') || '      ', 1, 6)
       || ' ' || substr(ifnull(d."塗装指示", '') || ' ', 1, 1)
       || ' ' || substr(ifnull(d."塗装コード", '') || ' ', 1, 1)
       || ' ' || substr(ifnull(d."塗装形状コード", '') || ' ', 1, 1)
       || ' ' || substr(ifnull(d."塗装長さ", '') || '      ', 1, 6)
       || ' ' || substr(ifnull(d."省略記号", '') || '     ', 1, 5)
  FROM "鉄骨参照リストマスター（Ｄ９）" d JOIN "鉄骨参照リストマスター（Ｄ１）" h ON h."キー" = d."キー"
ORDER BY 5, 3;
