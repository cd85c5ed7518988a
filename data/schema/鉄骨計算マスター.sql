-- The calculation master: the settings new projects copy (options, automatic unit weights, bolt
-- and anchor-bolt set weights, decomposition of the built-up kinds).

-- Screen and calculation options; one row, キー 1.
CREATE TABLE "画面オプション" (
    "キー" INTEGER NOT NULL,
    "スタッド配置" INTEGER DEFAULT 0,
    "スタッド端数" INTEGER DEFAULT 0,
    "スタッドピッチ" INTEGER DEFAULT 0,
    "超音波小数" INTEGER DEFAULT 0,
    "スクラップ数量" INTEGER DEFAULT 0,
    "スクラップ数量割合" INTEGER DEFAULT 0,
    "ボルト所要数量" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "画面オプション.PrimaryKey" ON "画面オプション" ("キー");

-- Calculation information; one row, キー 1. The reference grades are one-letter codes A..X.
CREATE TABLE "計算情報" (
    "キー" INTEGER NOT NULL,
    "隅肉サイズ機能" INTEGER DEFAULT 0,
    "材質基準値鋼材" TEXT COLLATE NOCASE DEFAULT ' ',
    "材質基準値ボルト" TEXT COLLATE NOCASE DEFAULT ' ',
    "首下丸めＴＳ" INTEGER DEFAULT 1,
    "首下丸めＨＴ" INTEGER DEFAULT 1,
    "首下丸めＢＮ" INTEGER DEFAULT 1
);
CREATE UNIQUE INDEX "計算情報.PrimaryKey" ON "計算情報" ("キー");

-- Automatic unit weights: where each built-up kind takes its unit weight from, and the
-- specific gravities of the weight formulas; one row, キー 1. ＢＢ塗装計算式 defaults to 0 so
-- that a row written without it reads as formula 0.
CREATE TABLE "自動単重設定" (
    "キー" INTEGER NOT NULL,
    "ＢＨフラグ" INTEGER DEFAULT 0,
    "ＢＴフラグ" INTEGER DEFAULT 0,
    "ＴＨフラグ" INTEGER DEFAULT 0,
    "ＢＢフラグ" INTEGER DEFAULT 0,
    "ＢＸフラグ" INTEGER DEFAULT 0,
    "ＢＹフラグ" INTEGER DEFAULT 0,
    "ＰＬフラグ" INTEGER DEFAULT 0,
    "ＡＢフラグ" INTEGER DEFAULT 0,
    "ＡＬフラグ" INTEGER DEFAULT 0,
    "ＡＲフラグ" INTEGER DEFAULT 0,
    "ＢＨ比重" REAL DEFAULT 7.85,
    "ＢＴ比重" REAL DEFAULT 7.85,
    "ＴＨ比重" REAL DEFAULT 7.85,
    "ＴＨ余長" INTEGER DEFAULT 30,
    "ＢＢ比重" REAL DEFAULT 7.85,
    "ＢＸ比重" REAL DEFAULT 7.85,
    "ＢＹ比重" REAL DEFAULT 7.85,
    "ＰＬ比重" REAL DEFAULT 7.85,
    "ＢＢ塗装計算式" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "自動単重設定.PrimaryKey" ON "自動単重設定" ("キー");

-- Bolt set weights of ＴＳ: grams per set by diameter and under-head length (mm).
CREATE TABLE "自動単重ＴＳ" (
    "径" INTEGER NOT NULL,
    "首下長さ" INTEGER NOT NULL,
    "単重" REAL DEFAULT 0,
    "加える長さ" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "自動単重ＴＳ.PrimaryKey" ON "自動単重ＴＳ" ("径", "首下長さ");

-- Bolt set weights of ＨＴ: grams per set by diameter and under-head length (mm).
CREATE TABLE "自動単重ＨＴ" (
    "径" INTEGER NOT NULL,
    "首下長さ" INTEGER NOT NULL,
    "単重" REAL DEFAULT 0,
    "加える長さ" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "自動単重ＨＴ.PrimaryKey" ON "自動単重ＨＴ" ("径", "首下長さ");

-- Bolt set weights of ＢＮ: grams per set by diameter and under-head length (mm).
CREATE TABLE "自動単重ＢＮ" (
    "径" INTEGER NOT NULL,
    "首下長さ" INTEGER NOT NULL,
    "単重" REAL DEFAULT 0,
    "加える長さ" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "自動単重ＢＮ.PrimaryKey" ON "自動単重ＢＮ" ("径", "首下長さ");

-- Anchor-bolt set weights of ＡＢ: lengths in mm, weights in kg; 11 rows, キー 1..11.
CREATE TABLE "自動単重ＡＢ" (
    "キー" INTEGER NOT NULL,
    "径" INTEGER,
    "余長" REAL DEFAULT 0,
    "ナット" REAL DEFAULT 0,
    "ワッシャー" REAL DEFAULT 0,
    "ＰＬ" REAL DEFAULT 0,
    "モルタル" REAL DEFAULT 0,
    "フック" REAL DEFAULT 0,
    "計" REAL DEFAULT 0,
    "丸鋼単重" REAL DEFAULT 0,
    "ナット重量" REAL DEFAULT 0,
    "ワッシャー重量" REAL DEFAULT 0
);
CREATE UNIQUE INDEX "自動単重ＡＢ.PrimaryKey" ON "自動単重ＡＢ" ("キー");
CREATE INDEX "自動単重ＡＢ.径" ON "自動単重ＡＢ" ("径");

-- Anchor-bolt set weights of ＡＬ: lengths in mm, weights in kg; 11 rows, キー 1..11.
CREATE TABLE "自動単重ＡＬ" (
    "キー" INTEGER NOT NULL,
    "径" INTEGER,
    "余長" REAL DEFAULT 0,
    "ナット" REAL DEFAULT 0,
    "ワッシャー" REAL DEFAULT 0,
    "ＰＬ" REAL DEFAULT 0,
    "モルタル" REAL DEFAULT 0,
    "Ｌ部" REAL DEFAULT 0,
    "計" REAL DEFAULT 0,
    "丸鋼単重" REAL DEFAULT 0,
    "ナット重量" REAL DEFAULT 0,
    "ワッシャー重量" REAL DEFAULT 0
);
CREATE UNIQUE INDEX "自動単重ＡＬ.PrimaryKey" ON "自動単重ＡＬ" ("キー");
CREATE INDEX "自動単重ＡＬ.径" ON "自動単重ＡＬ" ("径");

-- Anchor-bolt set weights of ＡＲ: lengths in mm, weights in kg; 11 rows, キー 1..11.
CREATE TABLE "自動単重ＡＲ" (
    "キー" INTEGER NOT NULL,
    "径" INTEGER,
    "余長" REAL DEFAULT 0,
    "ナット" REAL DEFAULT 0,
    "ワッシャー" REAL DEFAULT 0,
    "ＰＬ" REAL DEFAULT 0,
    "モルタル" REAL DEFAULT 0,
    "計" REAL DEFAULT 0,
    "丸鋼単重" REAL DEFAULT 0,
    "ナット重量" REAL DEFAULT 0,
    "ワッシャー重量" REAL DEFAULT 0
);
CREATE UNIQUE INDEX "自動単重ＡＲ.PrimaryKey" ON "自動単重ＡＲ" ("キー");
CREATE INDEX "自動単重ＡＲ.径" ON "自動単重ＡＲ" ("径");

-- Decomposition of the built-up kinds into plates and welds; one row each, キー 1.
-- The 材質名称 columns hold one-letter grade codes of 物件概要２材質 (blank = none).
CREATE TABLE "分解ＢＨ" (
    "キー" INTEGER NOT NULL,
    "分解フラグ" INTEGER DEFAULT 1,
    "溶接フラグ" INTEGER DEFAULT 1,
    "溶接材種コード" TEXT COLLATE NOCASE,
    "溶接継手コード" INTEGER DEFAULT 0,
    "溶接個所" INTEGER DEFAULT 0,
    "メモフラグ" INTEGER DEFAULT 0,
    "材質名称１" TEXT COLLATE NOCASE DEFAULT ' ',
    "材質名称２" TEXT COLLATE NOCASE DEFAULT ' ',
    "材質名称３" TEXT COLLATE NOCASE DEFAULT ' '
);
CREATE UNIQUE INDEX "分解ＢＨ.PrimaryKey" ON "分解ＢＨ" ("キー");

CREATE TABLE "分解ＢＴ" (
    "キー" INTEGER NOT NULL,
    "分解フラグ" INTEGER DEFAULT 1,
    "溶接フラグ" INTEGER DEFAULT 1,
    "溶接材種コード" TEXT COLLATE NOCASE,
    "溶接継手コード" INTEGER DEFAULT 0,
    "溶接個所" INTEGER DEFAULT 0,
    "メモフラグ" INTEGER DEFAULT 0,
    "材質名称１" TEXT COLLATE NOCASE DEFAULT ' ',
    "材質名称２" TEXT COLLATE NOCASE DEFAULT ' '
);
CREATE UNIQUE INDEX "分解ＢＴ.PrimaryKey" ON "分解ＢＴ" ("キー");

CREATE TABLE "分解ＴＨ" (
    "キー" INTEGER NOT NULL,
    "分解フラグ" INTEGER DEFAULT 1,
    "溶接フラグ" INTEGER DEFAULT 1,
    "溶接材種コード" TEXT COLLATE NOCASE,
    "溶接継手コード" INTEGER DEFAULT 0,
    "溶接個所" INTEGER DEFAULT 0,
    "メモフラグ" INTEGER DEFAULT 0,
    "ＴＨ余長" INTEGER DEFAULT 30
);
CREATE UNIQUE INDEX "分解ＴＨ.PrimaryKey" ON "分解ＴＨ" ("キー");

CREATE TABLE "分解ＢＢ" (
    "キー" INTEGER NOT NULL,
    "分解フラグ" INTEGER DEFAULT 1,
    "溶接フラグ" INTEGER DEFAULT 1,
    "溶接材種コード" TEXT COLLATE NOCASE,
    "溶接継手コード" INTEGER DEFAULT 0,
    "溶接個所" INTEGER DEFAULT 0,
    "メモフラグ" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "分解ＢＢ.PrimaryKey" ON "分解ＢＢ" ("キー");

CREATE TABLE "分解ＢＸ" (
    "キー" INTEGER NOT NULL,
    "分解フラグ" INTEGER DEFAULT 1,
    "溶接フラグ" INTEGER DEFAULT 1,
    "溶接材種コード" TEXT COLLATE NOCASE,
    "溶接継手コード" INTEGER DEFAULT 0,
    "溶接個所鋼板" INTEGER DEFAULT 0,
    "溶接個所形鋼" INTEGER DEFAULT 0,
    "溶接個所形鋼鋼板" INTEGER DEFAULT 0,
    "メモフラグ" INTEGER DEFAULT 0,
    "鋼材分解パターン" INTEGER DEFAULT 0,
    "分解形鋼材種①" TEXT COLLATE NOCASE,
    "分解形鋼材種②" TEXT COLLATE NOCASE,
    "分解形鋼材種③" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "分解ＢＸ.PrimaryKey" ON "分解ＢＸ" ("キー");

CREATE TABLE "分解ＢＹ" (
    "キー" INTEGER NOT NULL,
    "分解フラグ" INTEGER DEFAULT 1,
    "溶接フラグ" INTEGER DEFAULT 1,
    "溶接材種コード" TEXT COLLATE NOCASE,
    "溶接継手コード" INTEGER DEFAULT 0,
    "溶接個所鋼板" INTEGER DEFAULT 0,
    "溶接個所形鋼" INTEGER DEFAULT 0,
    "溶接個所形鋼鋼板" INTEGER DEFAULT 0,
    "メモフラグ" INTEGER DEFAULT 0,
    "鋼材分解パターン" INTEGER DEFAULT 0,
    "分解形鋼材種①" TEXT COLLATE NOCASE,
    "分解形鋼材種②" TEXT COLLATE NOCASE,
    "分解形鋼材種③" TEXT COLLATE NOCASE,
    "材質名称１" TEXT COLLATE NOCASE DEFAULT ' ',
    "材質名称２" TEXT COLLATE NOCASE DEFAULT ' ',
    "材質名称３" TEXT COLLATE NOCASE DEFAULT ' ',
    "材質名称４" TEXT COLLATE NOCASE DEFAULT ' ',
    "材質名称５" TEXT COLLATE NOCASE DEFAULT ' '
);
CREATE UNIQUE INDEX "分解ＢＹ.PrimaryKey" ON "分解ＢＹ" ("キー");
