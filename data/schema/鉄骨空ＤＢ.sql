-- The empty project template: every project file starts as a copy of it. Tables are empty;
-- new-project creation writes the fixed rows and the copies of the masters.
--
-- Conventions (see data/README.md): texts TEXT COLLATE NOCASE (compared without case, as the
-- old database engine did), whole numbers INTEGER, Currency CURRENCY, Double REAL. The key of a
-- table is the unique index "<table>.PrimaryKey"; other named indexes are "<table>.<name>".

-- ---------------------------------------------------------------- version and status

-- Version of the program that made and last calculated the project, and the calculation status
-- (0 not calculated, 1 finished, 2 unit-weight mismatches, 3 input errors, 4 cancelled).
CREATE TABLE "バージョン" (
    "キー" INTEGER NOT NULL,
    "作成メジャー" INTEGER DEFAULT 0,
    "作成マイナ" INTEGER DEFAULT 0,
    "作成リビジョン" INTEGER DEFAULT 0,
    "運用メジャー" INTEGER DEFAULT 0,
    "運用マイナ" INTEGER DEFAULT 0,
    "運用リビジョン" INTEGER DEFAULT 0,
    "計算終了年" INTEGER DEFAULT 0,
    "計算終了月" INTEGER DEFAULT 0,
    "計算終了日" INTEGER DEFAULT 0,
    "計算終了時" INTEGER DEFAULT 0,
    "計算終了分" INTEGER DEFAULT 0,
    "チェック計算フラグ" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "バージョン.PrimaryKey" ON "バージョン" ("キー");

-- ---------------------------------------------------------------- sheets

-- Take-off sheet headers. Fixed-width texts padded with blanks (widths in CP932 bytes:
-- 部位 2, 節 2, 階 2, 記号 10, 部分名称 10, 資料長さ 6, 資料面積 5, 倍数 3, 塗装指示 1,
-- 加工指示 2, ＳＲＣ階 2, ＳＥＱ 5). 出力順キー orders the sheets and may briefly repeat while a
-- copied sheet is inserted, so its index is not unique.
CREATE TABLE "拾い（Ｃ１）" (
    "キー" INTEGER NOT NULL,
    "出力順キー" INTEGER,
    "部位" TEXT COLLATE NOCASE,
    "節" TEXT COLLATE NOCASE,
    "階（１）" TEXT COLLATE NOCASE,
    "階（２）" TEXT COLLATE NOCASE,
    "記号" TEXT COLLATE NOCASE,
    "部分名称" TEXT COLLATE NOCASE,
    "資料長さ" TEXT COLLATE NOCASE,
    "資料面積" TEXT COLLATE NOCASE,
    "倍数" TEXT COLLATE NOCASE,
    "塗装指示" TEXT COLLATE NOCASE,
    "加工指示" TEXT COLLATE NOCASE,
    "ＳＲＣ階" TEXT COLLATE NOCASE,
    "ＳＥＱ" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "拾い（Ｃ１）.PrimaryKey" ON "拾い（Ｃ１）" ("キー");
CREATE INDEX "拾い（Ｃ１）.出力順キー" ON "拾い（Ｃ１）" ("出力順キー");
CREATE INDEX "拾い（Ｃ１）.SEQ" ON "拾い（Ｃ１）" ("ＳＥＱ");

-- Take-off member rows of a sheet (リンクキー = the header's キー), all fixed-width texts: メモ 16,
-- 材質継手コード 1, 材種コード 2, サイズＡ/Ｂ 5 and サイズＣ/Ｄ 4 (one implied decimal), 符号 1,
-- 寸法Ｗ/Ｌ 6, 個所 3, 参照リスト記号 16, 加工コード 2, 倍数 3, 工現指示 1, ＳＲＣ階 2,
-- 超音波個所 3, 隅肉指示 1, 分解溶接有無 1, 耐火コード 1, 耐火厚 3, 耐火形状コード 1,
-- 耐火糸尺長さ 4, 耐火寸法 6, 耐火階 2, 塗装指示 1, 塗装コード 1, 塗装形状コード 1, 塗装長さ 6,
-- 省略記号 5, ＳＥＱ 5.
CREATE TABLE "拾い（Ｃ９）" (
    "リンクキー" INTEGER NOT NULL,
    "明細キー" INTEGER NOT NULL,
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
    "参照リスト記号" TEXT COLLATE NOCASE,
    "加工コード" TEXT COLLATE NOCASE,
    "倍数" TEXT COLLATE NOCASE,
    "工現指示" TEXT COLLATE NOCASE,
    "ＳＲＣ階" TEXT COLLATE NOCASE,
    "超音波個所" TEXT COLLATE NOCASE,
    "隅肉指示" TEXT COLLATE NOCASE,
    "分解溶接有無" TEXT COLLATE NOCASE,
    "耐火コード" TEXT COLLATE NOCASE,
    "耐火厚" TEXT COLLATE NOCASE,
    "耐火形状コード" TEXT COLLATE NOCASE,
    "耐火糸尺長さ" TEXT COLLATE NOCASE,
    "耐火寸法" TEXT COLLATE NOCASE,
    "耐火階" TEXT COLLATE NOCASE,
    "塗装指示" TEXT COLLATE NOCASE,
    "塗装コード" TEXT COLLATE NOCASE,
    "塗装形状コード" TEXT COLLATE NOCASE,
    "塗装長さ" TEXT COLLATE NOCASE,
    "省略記号" TEXT COLLATE NOCASE,
    "ＳＥＱ" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "拾い（Ｃ９）.PrimaryKey" ON "拾い（Ｃ９）" ("リンクキー", "明細キー");
CREATE INDEX "拾い（Ｃ９）.SEQ" ON "拾い（Ｃ９）" ("ＳＥＱ");

-- Reference-list headers: 登録リスト記号 16, 塗装指示 1, ＳＥＱ 5.
CREATE TABLE "登録リスト（Ｄ１）" (
    "キー" INTEGER NOT NULL,
    "出力順キー" INTEGER,
    "登録リスト記号" TEXT COLLATE NOCASE,
    "塗装指示" TEXT COLLATE NOCASE,
    "ＳＥＱ" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "登録リスト（Ｄ１）.PrimaryKey" ON "登録リスト（Ｄ１）" ("キー");
CREATE INDEX "登録リスト（Ｄ１）.出力順キー" ON "登録リスト（Ｄ１）" ("出力順キー");
CREATE INDEX "登録リスト（Ｄ１）.登録リスト記号" ON "登録リスト（Ｄ１）" ("登録リスト記号");
CREATE INDEX "登録リスト（Ｄ１）.SEQ" ON "登録リスト（Ｄ１）" ("ＳＥＱ");

-- Reference-list member rows: the columns of 拾い（Ｃ９）; 倍数, 参照リスト記号, 加工コード, ＳＲＣ階
-- and 耐火階 are stored blank, a list row takes them from the take-off row naming the list.
CREATE TABLE "登録リスト（Ｄ９）" (
    "リンクキー" INTEGER NOT NULL,
    "明細キー" INTEGER NOT NULL,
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
    "参照リスト記号" TEXT COLLATE NOCASE,
    "加工コード" TEXT COLLATE NOCASE,
    "倍数" TEXT COLLATE NOCASE,
    "工現指示" TEXT COLLATE NOCASE,
    "ＳＲＣ階" TEXT COLLATE NOCASE,
    "超音波個所" TEXT COLLATE NOCASE,
    "隅肉指示" TEXT COLLATE NOCASE,
    "分解溶接有無" TEXT COLLATE NOCASE,
    "耐火コード" TEXT COLLATE NOCASE,
    "耐火厚" TEXT COLLATE NOCASE,
    "耐火形状コード" TEXT COLLATE NOCASE,
    "耐火糸尺長さ" TEXT COLLATE NOCASE,
    "耐火寸法" TEXT COLLATE NOCASE,
    "耐火階" TEXT COLLATE NOCASE,
    "塗装指示" TEXT COLLATE NOCASE,
    "塗装コード" TEXT COLLATE NOCASE,
    "塗装形状コード" TEXT COLLATE NOCASE,
    "塗装長さ" TEXT COLLATE NOCASE,
    "省略記号" TEXT COLLATE NOCASE,
    "ＳＥＱ" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "登録リスト（Ｄ９）.PrimaryKey" ON "登録リスト（Ｄ９）" ("リンクキー", "明細キー");
CREATE INDEX "登録リスト（Ｄ９）.SEQ" ON "登録リスト（Ｄ９）" ("ＳＥＱ");

-- ---------------------------------------------------------------- overviews and floors

-- Project overview 1, one row (キー 1): construction number and name, use, structure, floor counts
-- and areas. Creation writes only キー; the rest starts from these defaults (no use or structure
-- chosen, no floors, areas 0).
CREATE TABLE "物件概要１" (
    "キー" INTEGER NOT NULL,
    "工事NO年" TEXT COLLATE NOCASE DEFAULT '',
    "工事NO月" TEXT COLLATE NOCASE DEFAULT '',
    "工事NO日" TEXT COLLATE NOCASE DEFAULT '',
    "工事NO棟" TEXT COLLATE NOCASE DEFAULT '',
    "工事名称" TEXT COLLATE NOCASE DEFAULT '',
    "用途コード" INTEGER DEFAULT -1,
    "用途名称" TEXT COLLATE NOCASE DEFAULT '',
    "構造コード" INTEGER DEFAULT -1,
    "構造名称" TEXT COLLATE NOCASE DEFAULT '',
    "階構成地下" INTEGER DEFAULT 0,
    "階構成一般" INTEGER DEFAULT 0,
    "階構成ペント" INTEGER DEFAULT 0,
    "建築面積" CURRENCY DEFAULT 0,
    "延床面積" CURRENCY DEFAULT 0,
    "延容積" CURRENCY DEFAULT 0
);
CREATE UNIQUE INDEX "物件概要１.PrimaryKey" ON "物件概要１" ("キー");

-- Material grades of the project: A..W, and X (no grade), 材質名称 8 bytes.
CREATE TABLE "物件概要２材質" (
    "材質コード" TEXT COLLATE NOCASE NOT NULL,
    "材質名称" TEXT COLLATE NOCASE,
    "使用区分" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "物件概要２材質.PrimaryKey" ON "物件概要２材質" ("材質コード");

-- Parts 1..16, 部位名称 16 bytes; 垂直水平区分 1 節拾い, 2 階拾い, 3 none.
CREATE TABLE "物件概要２部位" (
    "部位コード" INTEGER NOT NULL,
    "部位名称" TEXT COLLATE NOCASE,
    "垂直水平区分" INTEGER DEFAULT 0,
    "使用区分" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "物件概要２部位.PrimaryKey" ON "物件概要２部位" ("部位コード");

-- Process classes 1..16, 加工名称 16 bytes.
CREATE TABLE "物件概要２加工" (
    "加工コード" INTEGER NOT NULL,
    "加工名称" TEXT COLLATE NOCASE,
    "使用区分" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "物件概要２加工.PrimaryKey" ON "物件概要２加工" ("加工コード");

-- Painting kinds 1..9, 塗装名称 16 bytes.
CREATE TABLE "物件概要３塗装" (
    "塗装コード" INTEGER NOT NULL,
    "塗装名称" TEXT COLLATE NOCASE,
    "使用区分" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "物件概要３塗装.PrimaryKey" ON "物件概要３塗装" ("塗装コード");

-- Fireproofing kinds 1..9, 耐火名称 16 bytes.
CREATE TABLE "物件概要３耐火" (
    "耐火コード" INTEGER NOT NULL,
    "耐火名称" TEXT COLLATE NOCASE,
    "使用区分" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "物件概要３耐火.PrimaryKey" ON "物件概要３耐火" ("耐火コード");

-- Node/floor criteria, one row per floor from the lowest up: 階 2, 節 2 (blank = the node of the
-- floor below), 階高 5, 節高 5, ＳＥＱ 5. The index 階コード walks equal floor codes together.
CREATE TABLE "節階基準" (
    "キー" INTEGER NOT NULL,
    "階" TEXT COLLATE NOCASE,
    "節" TEXT COLLATE NOCASE,
    "階高" TEXT COLLATE NOCASE,
    "節高" TEXT COLLATE NOCASE,
    "ＳＥＱ" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "節階基準.PrimaryKey" ON "節階基準" ("キー");
CREATE INDEX "節階基準.階コード" ON "節階基準" ("階");

-- Floors numbered bottom to top with their node, rebuilt from 節階基準 by every calculation.
CREATE TABLE "節階変換" (
    "階コード" INTEGER NOT NULL,
    "階" TEXT COLLATE NOCASE,
    "節コード" INTEGER
);
CREATE UNIQUE INDEX "節階変換.PrimaryKey" ON "節階変換" ("階コード");

-- ---------------------------------------------------------------- project copies of the masters

-- Material kinds: class (1 steel, 2 bolt, 3 weld), unit ("0" 個, "1" ｍ, "2" ㎡, kept as text),
-- loss rate in percent, standard grade letter, print order and ultrasonic settings.
CREATE TABLE "物件材種マスター" (
    "分類コード" INTEGER NOT NULL,
    "材種コード" TEXT COLLATE NOCASE NOT NULL,
    "材種名称" TEXT COLLATE NOCASE,
    "単位コード" TEXT COLLATE NOCASE,
    "ロス率" REAL DEFAULT 0,
    "標準材質コード" TEXT COLLATE NOCASE DEFAULT ' ',
    "標準材質優先" INTEGER DEFAULT 0,
    "出力順" INTEGER DEFAULT 0,
    "超音波算出" INTEGER DEFAULT 0,
    "超音波範囲" REAL DEFAULT 0,
    "材種コンボ" INTEGER DEFAULT 0,
    "ガセット" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "物件材種マスター.PrimaryKey" ON "物件材種マスター" ("分類コード", "材種コード");
CREATE INDEX "物件材種マスター.材種コード" ON "物件材種マスター" ("材種コード");

-- Sizes of the steel and bolt kinds (mm, one decimal), unit weight per unit of the kind
-- (kg), painting area per unit (㎡) and the abbreviation a sheet may use instead of sizes.
CREATE TABLE "物件材料マスター" (
    "材種コード" TEXT COLLATE NOCASE NOT NULL,
    "サイズＡ" CURRENCY NOT NULL DEFAULT 0,
    "サイズＢ" CURRENCY NOT NULL DEFAULT 0,
    "サイズＣ" CURRENCY NOT NULL DEFAULT 0,
    "サイズＤ" CURRENCY NOT NULL DEFAULT 0,
    "単位重量" REAL DEFAULT 0,
    "単位面積" REAL DEFAULT 0,
    "省略記号" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "物件材料マスター.PrimaryKey" ON "物件材料マスター" ("材種コード", "サイズＡ", "サイズＢ", "サイズＣ", "サイズＤ");
CREATE INDEX "物件材料マスター.省略キー" ON "物件材料マスター" ("材種コード", "省略記号");

-- Weld sizes of the weld kinds and their conversion rate to the 6 mm fillet length.
CREATE TABLE "物件溶接マスター" (
    "継手コード" INTEGER NOT NULL,
    "材種コード" TEXT COLLATE NOCASE NOT NULL,
    "溶接サイズ" CURRENCY NOT NULL,
    "換算率" CURRENCY DEFAULT 0
);
CREATE UNIQUE INDEX "物件溶接マスター.PrimaryKey" ON "物件溶接マスター" ("継手コード", "材種コード", "溶接サイズ");

-- Joint names 0..3 (0 none, 1 突合せ継手, 2 かど継手, 3 Ｔ継手).
CREATE TABLE "継手コード名称" (
    "継手コード" INTEGER NOT NULL,
    "継手名称" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "継手コード名称.PrimaryKey" ON "継手コード名称" ("継手コード");

-- Memo lines (16 bytes) copied from the memo master.
CREATE TABLE "物件メモマスター" (
    "キー" INTEGER NOT NULL,
    "メモ" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "物件メモマスター.PrimaryKey" ON "物件メモマスター" ("キー");

-- ---------------------------------------------------------------- project copies of the calculation settings

-- Fillet-weld sizes by plate thickness (mm), one column per take-off 隅肉指示 (blank, 1, 2);
-- 30 rows, キー 1..30.
CREATE TABLE "隅肉サイズ" (
    "キー" INTEGER NOT NULL,
    "板厚" REAL DEFAULT 0,
    "隅肉０" REAL DEFAULT 0,
    "隅肉１" REAL DEFAULT 0,
    "隅肉２" REAL DEFAULT 0
);
CREATE UNIQUE INDEX "隅肉サイズ.PrimaryKey" ON "隅肉サイズ" ("キー");
CREATE INDEX "隅肉サイズ.板厚" ON "隅肉サイズ" ("板厚");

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
-- ---------------------------------------------------------------- calculated rows

-- The calculated rows of the last calculation run, 49 columns in writing order.
CREATE TABLE "計算" (
    "キー" INTEGER NOT NULL,
    "部位コード" INTEGER,
    "節コード" INTEGER,
    "階コード" INTEGER,
    "垂直水平コード" INTEGER,
    "Ｃ１記号" TEXT COLLATE NOCASE,
    "Ｃ１部分名称" TEXT COLLATE NOCASE,
    "Ｃ１倍数" INTEGER,
    "Ｃ１ＳＥＱＮＯ" INTEGER,
    "Ｃ９ＳＥＱＮＯ" INTEGER,
    "大分類コード" INTEGER,
    "加工コード" INTEGER,
    "工現指示" INTEGER,
    "ＳＲＣ階コード" INTEGER,
    "Ｄ１ＳＥＱＮＯ" INTEGER,
    "Ｄ９ＳＥＱＮＯ" INTEGER,
    "材種出力順ＮＯ" INTEGER,
    "メモ" TEXT COLLATE NOCASE,
    "材質継手コード" TEXT COLLATE NOCASE,
    "材種コード" TEXT COLLATE NOCASE,
    "サイズＡ" REAL,
    "サイズＢ" REAL,
    "サイズＣ" REAL,
    "サイズＤ" REAL,
    "符号" TEXT COLLATE NOCASE,
    "寸法Ｗ" REAL,
    "寸法Ｌ" REAL,
    "個所" INTEGER,
    "倍数" INTEGER,
    "個所倍数" INTEGER,
    "数量" REAL,
    "単位コード" INTEGER,
    "単重換算率" REAL,
    "重量溶接長" REAL,
    "塗装コード" INTEGER,
    "単位面積" REAL,
    "塗装面積" REAL,
    "耐火コード" INTEGER,
    "耐火厚" INTEGER,
    "耐火糸尺長さ" REAL,
    "耐火寸法" REAL,
    "耐火面積" REAL,
    "耐火階コード" INTEGER,
    "超音波数量" INTEGER,
    "超音波節階コード" INTEGER,
    "参照リスト記号" TEXT COLLATE NOCASE,
    "省略記号" TEXT COLLATE NOCASE,
    "分解前材種" TEXT COLLATE NOCASE,
    "塗装有重量" REAL
);
CREATE UNIQUE INDEX "計算.PrimaryKey" ON "計算" ("キー");

-- Unit-weight mismatches: members whose unit weight (0), weld conversion rate (1) or painting
-- factor (2) was missing, each key once.
CREATE TABLE "アンマッチ" (
    "識別コード" INTEGER NOT NULL,
    "継手コード" INTEGER NOT NULL,
    "材種コード" TEXT COLLATE NOCASE NOT NULL,
    "サイズＡ" REAL NOT NULL,
    "サイズＢ" REAL NOT NULL,
    "サイズＣ" REAL NOT NULL,
    "サイズＤ" REAL NOT NULL,
    "材種名称" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "アンマッチ.PrimaryKey" ON "アンマッチ" ("識別コード", "継手コード", "材種コード", "サイズＡ", "サイズＢ", "サイズＣ", "サイズＤ");

-- ---------------------------------------------------------------- summaries

-- Grand summary, one row per material item; weights in t (welds: converted length in m).
CREATE TABLE "大集計" (
    "キー" INTEGER NOT NULL,
    "大分類コード" INTEGER,
    "工現指示" INTEGER,
    "材種出力順ＮＯ" INTEGER,
    "材種コード" TEXT COLLATE NOCASE,
    "材種名称" TEXT COLLATE NOCASE,
    "材質継手コード" TEXT COLLATE NOCASE,
    "材質継手名称" TEXT COLLATE NOCASE,
    "サイズＡ" REAL,
    "サイズＢ" REAL,
    "サイズＣ" REAL,
    "サイズＤ" REAL,
    "単位コード" INTEGER,
    "数量" REAL,
    "単重換算率" REAL,
    "重量溶接長" CURRENCY,
    "ロス率" CURRENCY,
    "所要重量" CURRENCY,
    "塗装有所要重量" CURRENCY
);
CREATE UNIQUE INDEX "大集計.PrimaryKey" ON "大集計" ("キー");
CREATE INDEX "大集計.大分類コード" ON "大集計" ("大分類コード");

-- The grand summary of the decomposed members only.
CREATE TABLE "ＰＬ展開集計" (
    "キー" INTEGER NOT NULL,
    "大分類コード" INTEGER,
    "工現指示" INTEGER,
    "材種出力順ＮＯ" INTEGER,
    "材種コード" TEXT COLLATE NOCASE,
    "材種名称" TEXT COLLATE NOCASE,
    "材質継手コード" TEXT COLLATE NOCASE,
    "材質継手名称" TEXT COLLATE NOCASE,
    "サイズＡ" REAL,
    "サイズＢ" REAL,
    "サイズＣ" REAL,
    "サイズＤ" REAL,
    "単位コード" INTEGER,
    "数量" REAL,
    "単重換算率" REAL,
    "重量溶接長" CURRENCY,
    "ロス率" CURRENCY,
    "所要重量" CURRENCY
);
CREATE UNIQUE INDEX "ＰＬ展開集計.PrimaryKey" ON "ＰＬ展開集計" ("キー");

-- Summary by part: 19 leading columns, then for k = 1..16 the group of column k (the k-th
-- part in use). Reports read the groups by position, so the column order is binding (131 columns).
CREATE TABLE "部位別集計" (
    "キー" INTEGER NOT NULL,
    "大分類コード" INTEGER,
    "工現指示" INTEGER,
    "材種出力順ＮＯ" INTEGER,
    "材種コード" TEXT COLLATE NOCASE,
    "材種名称" TEXT COLLATE NOCASE,
    "材質継手コード" TEXT COLLATE NOCASE,
    "材質継手名称" TEXT COLLATE NOCASE,
    "サイズＡ" CURRENCY,
    "サイズＢ" CURRENCY,
    "サイズＣ" CURRENCY,
    "サイズＤ" CURRENCY,
    "設計数量" CURRENCY,
    "設計重量㎏" CURRENCY,
    "設計重量ｔ" CURRENCY,
    "ロス率" CURRENCY,
    "所要数量" CURRENCY,
    "所要重量ｔ" CURRENCY,
    "所要重量ｋｇ" CURRENCY,
    "部位加工コード1" INTEGER,
    "数量1" CURRENCY,
    "重量ｔ1" CURRENCY,
    "重量㎏1" CURRENCY,
    "所要数量1" CURRENCY,
    "所要重量ｔ1" CURRENCY,
    "所要重量ｋｇ1" CURRENCY,
    "部位加工コード2" INTEGER,
    "数量2" CURRENCY,
    "重量ｔ2" CURRENCY,
    "重量㎏2" CURRENCY,
    "所要数量2" CURRENCY,
    "所要重量ｔ2" CURRENCY,
    "所要重量ｋｇ2" CURRENCY,
    "部位加工コード3" INTEGER,
    "数量3" CURRENCY,
    "重量ｔ3" CURRENCY,
    "重量㎏3" CURRENCY,
    "所要数量3" CURRENCY,
    "所要重量ｔ3" CURRENCY,
    "所要重量ｋｇ3" CURRENCY,
    "部位加工コード4" INTEGER,
    "数量4" CURRENCY,
    "重量ｔ4" CURRENCY,
    "重量㎏4" CURRENCY,
    "所要数量4" CURRENCY,
    "所要重量ｔ4" CURRENCY,
    "所要重量ｋｇ4" CURRENCY,
    "部位加工コード5" INTEGER,
    "数量5" CURRENCY,
    "重量ｔ5" CURRENCY,
    "重量㎏5" CURRENCY,
    "所要数量5" CURRENCY,
    "所要重量ｔ5" CURRENCY,
    "所要重量ｋｇ5" CURRENCY,
    "部位加工コード6" INTEGER,
    "数量6" CURRENCY,
    "重量ｔ6" CURRENCY,
    "重量㎏6" CURRENCY,
    "所要数量6" CURRENCY,
    "所要重量ｔ6" CURRENCY,
    "所要重量ｋｇ6" CURRENCY,
    "部位加工コード7" INTEGER,
    "数量7" CURRENCY,
    "重量ｔ7" CURRENCY,
    "重量㎏7" CURRENCY,
    "所要数量7" CURRENCY,
    "所要重量ｔ7" CURRENCY,
    "所要重量ｋｇ7" CURRENCY,
    "部位加工コード8" INTEGER,
    "数量8" CURRENCY,
    "重量ｔ8" CURRENCY,
    "重量㎏8" CURRENCY,
    "所要数量8" CURRENCY,
    "所要重量ｔ8" CURRENCY,
    "所要重量ｋｇ8" CURRENCY,
    "部位加工コード9" INTEGER,
    "数量9" CURRENCY,
    "重量ｔ9" CURRENCY,
    "重量㎏9" CURRENCY,
    "所要数量9" CURRENCY,
    "所要重量ｔ9" CURRENCY,
    "所要重量ｋｇ9" CURRENCY,
    "部位加工コード10" INTEGER,
    "数量10" CURRENCY,
    "重量ｔ10" CURRENCY,
    "重量㎏10" CURRENCY,
    "所要数量10" CURRENCY,
    "所要重量ｔ10" CURRENCY,
    "所要重量ｋｇ10" CURRENCY,
    "部位加工コード11" INTEGER,
    "数量11" CURRENCY,
    "重量ｔ11" CURRENCY,
    "重量㎏11" CURRENCY,
    "所要数量11" CURRENCY,
    "所要重量ｔ11" CURRENCY,
    "所要重量ｋｇ11" CURRENCY,
    "部位加工コード12" INTEGER,
    "数量12" CURRENCY,
    "重量ｔ12" CURRENCY,
    "重量㎏12" CURRENCY,
    "所要数量12" CURRENCY,
    "所要重量ｔ12" CURRENCY,
    "所要重量ｋｇ12" CURRENCY,
    "部位加工コード13" INTEGER,
    "数量13" CURRENCY,
    "重量ｔ13" CURRENCY,
    "重量㎏13" CURRENCY,
    "所要数量13" CURRENCY,
    "所要重量ｔ13" CURRENCY,
    "所要重量ｋｇ13" CURRENCY,
    "部位加工コード14" INTEGER,
    "数量14" CURRENCY,
    "重量ｔ14" CURRENCY,
    "重量㎏14" CURRENCY,
    "所要数量14" CURRENCY,
    "所要重量ｔ14" CURRENCY,
    "所要重量ｋｇ14" CURRENCY,
    "部位加工コード15" INTEGER,
    "数量15" CURRENCY,
    "重量ｔ15" CURRENCY,
    "重量㎏15" CURRENCY,
    "所要数量15" CURRENCY,
    "所要重量ｔ15" CURRENCY,
    "所要重量ｋｇ15" CURRENCY,
    "部位加工コード16" INTEGER,
    "数量16" CURRENCY,
    "重量ｔ16" CURRENCY,
    "重量㎏16" CURRENCY,
    "所要数量16" CURRENCY,
    "所要重量ｔ16" CURRENCY,
    "所要重量ｋｇ16" CURRENCY
);
CREATE UNIQUE INDEX "部位別集計.PrimaryKey" ON "部位別集計" ("キー");
CREATE INDEX "部位別集計.大分類コード" ON "部位別集計" ("大分類コード");

-- Summary by process: 19 leading columns, then for k = 1..16 the group of column k (the k-th
-- process in use). Reports read the groups by position, so the column order is binding (131 columns).
CREATE TABLE "加工別集計" (
    "キー" INTEGER NOT NULL,
    "大分類コード" INTEGER,
    "工現指示" INTEGER,
    "材種出力順ＮＯ" INTEGER,
    "材種コード" TEXT COLLATE NOCASE,
    "材種名称" TEXT COLLATE NOCASE,
    "材質継手コード" TEXT COLLATE NOCASE,
    "材質継手名称" TEXT COLLATE NOCASE,
    "サイズＡ" CURRENCY,
    "サイズＢ" CURRENCY,
    "サイズＣ" CURRENCY,
    "サイズＤ" CURRENCY,
    "設計数量" CURRENCY,
    "設計重量㎏" CURRENCY,
    "設計重量ｔ" CURRENCY,
    "ロス率" CURRENCY,
    "所要数量" CURRENCY,
    "所要重量ｔ" CURRENCY,
    "所要重量ｋｇ" CURRENCY,
    "部位加工コード1" INTEGER,
    "数量1" CURRENCY,
    "重量ｔ1" CURRENCY,
    "重量㎏1" CURRENCY,
    "所要数量1" CURRENCY,
    "所要重量ｔ1" CURRENCY,
    "所要重量ｋｇ1" CURRENCY,
    "部位加工コード2" INTEGER,
    "数量2" CURRENCY,
    "重量ｔ2" CURRENCY,
    "重量㎏2" CURRENCY,
    "所要数量2" CURRENCY,
    "所要重量ｔ2" CURRENCY,
    "所要重量ｋｇ2" CURRENCY,
    "部位加工コード3" INTEGER,
    "数量3" CURRENCY,
    "重量ｔ3" CURRENCY,
    "重量㎏3" CURRENCY,
    "所要数量3" CURRENCY,
    "所要重量ｔ3" CURRENCY,
    "所要重量ｋｇ3" CURRENCY,
    "部位加工コード4" INTEGER,
    "数量4" CURRENCY,
    "重量ｔ4" CURRENCY,
    "重量㎏4" CURRENCY,
    "所要数量4" CURRENCY,
    "所要重量ｔ4" CURRENCY,
    "所要重量ｋｇ4" CURRENCY,
    "部位加工コード5" INTEGER,
    "数量5" CURRENCY,
    "重量ｔ5" CURRENCY,
    "重量㎏5" CURRENCY,
    "所要数量5" CURRENCY,
    "所要重量ｔ5" CURRENCY,
    "所要重量ｋｇ5" CURRENCY,
    "部位加工コード6" INTEGER,
    "数量6" CURRENCY,
    "重量ｔ6" CURRENCY,
    "重量㎏6" CURRENCY,
    "所要数量6" CURRENCY,
    "所要重量ｔ6" CURRENCY,
    "所要重量ｋｇ6" CURRENCY,
    "部位加工コード7" INTEGER,
    "数量7" CURRENCY,
    "重量ｔ7" CURRENCY,
    "重量㎏7" CURRENCY,
    "所要数量7" CURRENCY,
    "所要重量ｔ7" CURRENCY,
    "所要重量ｋｇ7" CURRENCY,
    "部位加工コード8" INTEGER,
    "数量8" CURRENCY,
    "重量ｔ8" CURRENCY,
    "重量㎏8" CURRENCY,
    "所要数量8" CURRENCY,
    "所要重量ｔ8" CURRENCY,
    "所要重量ｋｇ8" CURRENCY,
    "部位加工コード9" INTEGER,
    "数量9" CURRENCY,
    "重量ｔ9" CURRENCY,
    "重量㎏9" CURRENCY,
    "所要数量9" CURRENCY,
    "所要重量ｔ9" CURRENCY,
    "所要重量ｋｇ9" CURRENCY,
    "部位加工コード10" INTEGER,
    "数量10" CURRENCY,
    "重量ｔ10" CURRENCY,
    "重量㎏10" CURRENCY,
    "所要数量10" CURRENCY,
    "所要重量ｔ10" CURRENCY,
    "所要重量ｋｇ10" CURRENCY,
    "部位加工コード11" INTEGER,
    "数量11" CURRENCY,
    "重量ｔ11" CURRENCY,
    "重量㎏11" CURRENCY,
    "所要数量11" CURRENCY,
    "所要重量ｔ11" CURRENCY,
    "所要重量ｋｇ11" CURRENCY,
    "部位加工コード12" INTEGER,
    "数量12" CURRENCY,
    "重量ｔ12" CURRENCY,
    "重量㎏12" CURRENCY,
    "所要数量12" CURRENCY,
    "所要重量ｔ12" CURRENCY,
    "所要重量ｋｇ12" CURRENCY,
    "部位加工コード13" INTEGER,
    "数量13" CURRENCY,
    "重量ｔ13" CURRENCY,
    "重量㎏13" CURRENCY,
    "所要数量13" CURRENCY,
    "所要重量ｔ13" CURRENCY,
    "所要重量ｋｇ13" CURRENCY,
    "部位加工コード14" INTEGER,
    "数量14" CURRENCY,
    "重量ｔ14" CURRENCY,
    "重量㎏14" CURRENCY,
    "所要数量14" CURRENCY,
    "所要重量ｔ14" CURRENCY,
    "所要重量ｋｇ14" CURRENCY,
    "部位加工コード15" INTEGER,
    "数量15" CURRENCY,
    "重量ｔ15" CURRENCY,
    "重量㎏15" CURRENCY,
    "所要数量15" CURRENCY,
    "所要重量ｔ15" CURRENCY,
    "所要重量ｋｇ15" CURRENCY,
    "部位加工コード16" INTEGER,
    "数量16" CURRENCY,
    "重量ｔ16" CURRENCY,
    "重量㎏16" CURRENCY,
    "所要数量16" CURRENCY,
    "所要重量ｔ16" CURRENCY,
    "所要重量ｋｇ16" CURRENCY
);
CREATE UNIQUE INDEX "加工別集計.PrimaryKey" ON "加工別集計" ("キー");
CREATE INDEX "加工別集計.大分類コード" ON "加工別集計" ("大分類コード");

-- Steel pieces by cut dimension and part: 17 leading columns and 16 groups of five (97
-- columns, read by position).
CREATE TABLE "部位別鋼材寸法集計" (
    "キー" INTEGER NOT NULL,
    "材種出力順ＮＯ" INTEGER,
    "材種コード" TEXT COLLATE NOCASE,
    "材種名称" TEXT COLLATE NOCASE,
    "材質継手コード" TEXT COLLATE NOCASE,
    "材質継手名称" TEXT COLLATE NOCASE,
    "サイズＡ" CURRENCY,
    "サイズＢ" CURRENCY,
    "サイズＣ" CURRENCY,
    "サイズＤ" CURRENCY,
    "符号" TEXT COLLATE NOCASE,
    "寸法Ｗ" CURRENCY,
    "寸法Ｌ" CURRENCY,
    "設計数量" CURRENCY,
    "設計重量㎏" CURRENCY,
    "設計重量ｔ" CURRENCY,
    "個所計" CURRENCY,
    "部位加工コード1" INTEGER,
    "個所1" CURRENCY,
    "数量1" CURRENCY,
    "重量㎏1" CURRENCY,
    "重量ｔ1" CURRENCY,
    "部位加工コード2" INTEGER,
    "個所2" CURRENCY,
    "数量2" CURRENCY,
    "重量㎏2" CURRENCY,
    "重量ｔ2" CURRENCY,
    "部位加工コード3" INTEGER,
    "個所3" CURRENCY,
    "数量3" CURRENCY,
    "重量㎏3" CURRENCY,
    "重量ｔ3" CURRENCY,
    "部位加工コード4" INTEGER,
    "個所4" CURRENCY,
    "数量4" CURRENCY,
    "重量㎏4" CURRENCY,
    "重量ｔ4" CURRENCY,
    "部位加工コード5" INTEGER,
    "個所5" CURRENCY,
    "数量5" CURRENCY,
    "重量㎏5" CURRENCY,
    "重量ｔ5" CURRENCY,
    "部位加工コード6" INTEGER,
    "個所6" CURRENCY,
    "数量6" CURRENCY,
    "重量㎏6" CURRENCY,
    "重量ｔ6" CURRENCY,
    "部位加工コード7" INTEGER,
    "個所7" CURRENCY,
    "数量7" CURRENCY,
    "重量㎏7" CURRENCY,
    "重量ｔ7" CURRENCY,
    "部位加工コード8" INTEGER,
    "個所8" CURRENCY,
    "数量8" CURRENCY,
    "重量㎏8" CURRENCY,
    "重量ｔ8" CURRENCY,
    "部位加工コード9" INTEGER,
    "個所9" CURRENCY,
    "数量9" CURRENCY,
    "重量㎏9" CURRENCY,
    "重量ｔ9" CURRENCY,
    "部位加工コード10" INTEGER,
    "個所10" CURRENCY,
    "数量10" CURRENCY,
    "重量㎏10" CURRENCY,
    "重量ｔ10" CURRENCY,
    "部位加工コード11" INTEGER,
    "個所11" CURRENCY,
    "数量11" CURRENCY,
    "重量㎏11" CURRENCY,
    "重量ｔ11" CURRENCY,
    "部位加工コード12" INTEGER,
    "個所12" CURRENCY,
    "数量12" CURRENCY,
    "重量㎏12" CURRENCY,
    "重量ｔ12" CURRENCY,
    "部位加工コード13" INTEGER,
    "個所13" CURRENCY,
    "数量13" CURRENCY,
    "重量㎏13" CURRENCY,
    "重量ｔ13" CURRENCY,
    "部位加工コード14" INTEGER,
    "個所14" CURRENCY,
    "数量14" CURRENCY,
    "重量㎏14" CURRENCY,
    "重量ｔ14" CURRENCY,
    "部位加工コード15" INTEGER,
    "個所15" CURRENCY,
    "数量15" CURRENCY,
    "重量㎏15" CURRENCY,
    "重量ｔ15" CURRENCY,
    "部位加工コード16" INTEGER,
    "個所16" CURRENCY,
    "数量16" CURRENCY,
    "重量㎏16" CURRENCY,
    "重量ｔ16" CURRENCY
);
CREATE UNIQUE INDEX "部位別鋼材寸法集計.PrimaryKey" ON "部位別鋼材寸法集計" ("キー");

-- Steel pieces by cut dimension and process: 17 leading columns and 16 groups of five (97
-- columns, read by position).
CREATE TABLE "加工別鋼材寸法集計" (
    "キー" INTEGER NOT NULL,
    "材種出力順ＮＯ" INTEGER,
    "材種コード" TEXT COLLATE NOCASE,
    "材種名称" TEXT COLLATE NOCASE,
    "材質継手コード" TEXT COLLATE NOCASE,
    "材質継手名称" TEXT COLLATE NOCASE,
    "サイズＡ" CURRENCY,
    "サイズＢ" CURRENCY,
    "サイズＣ" CURRENCY,
    "サイズＤ" CURRENCY,
    "符号" TEXT COLLATE NOCASE,
    "寸法Ｗ" CURRENCY,
    "寸法Ｌ" CURRENCY,
    "設計数量" CURRENCY,
    "設計重量㎏" CURRENCY,
    "設計重量ｔ" CURRENCY,
    "個所計" CURRENCY,
    "部位加工コード1" INTEGER,
    "個所1" CURRENCY,
    "数量1" CURRENCY,
    "重量㎏1" CURRENCY,
    "重量ｔ1" CURRENCY,
    "部位加工コード2" INTEGER,
    "個所2" CURRENCY,
    "数量2" CURRENCY,
    "重量㎏2" CURRENCY,
    "重量ｔ2" CURRENCY,
    "部位加工コード3" INTEGER,
    "個所3" CURRENCY,
    "数量3" CURRENCY,
    "重量㎏3" CURRENCY,
    "重量ｔ3" CURRENCY,
    "部位加工コード4" INTEGER,
    "個所4" CURRENCY,
    "数量4" CURRENCY,
    "重量㎏4" CURRENCY,
    "重量ｔ4" CURRENCY,
    "部位加工コード5" INTEGER,
    "個所5" CURRENCY,
    "数量5" CURRENCY,
    "重量㎏5" CURRENCY,
    "重量ｔ5" CURRENCY,
    "部位加工コード6" INTEGER,
    "個所6" CURRENCY,
    "数量6" CURRENCY,
    "重量㎏6" CURRENCY,
    "重量ｔ6" CURRENCY,
    "部位加工コード7" INTEGER,
    "個所7" CURRENCY,
    "数量7" CURRENCY,
    "重量㎏7" CURRENCY,
    "重量ｔ7" CURRENCY,
    "部位加工コード8" INTEGER,
    "個所8" CURRENCY,
    "数量8" CURRENCY,
    "重量㎏8" CURRENCY,
    "重量ｔ8" CURRENCY,
    "部位加工コード9" INTEGER,
    "個所9" CURRENCY,
    "数量9" CURRENCY,
    "重量㎏9" CURRENCY,
    "重量ｔ9" CURRENCY,
    "部位加工コード10" INTEGER,
    "個所10" CURRENCY,
    "数量10" CURRENCY,
    "重量㎏10" CURRENCY,
    "重量ｔ10" CURRENCY,
    "部位加工コード11" INTEGER,
    "個所11" CURRENCY,
    "数量11" CURRENCY,
    "重量㎏11" CURRENCY,
    "重量ｔ11" CURRENCY,
    "部位加工コード12" INTEGER,
    "個所12" CURRENCY,
    "数量12" CURRENCY,
    "重量㎏12" CURRENCY,
    "重量ｔ12" CURRENCY,
    "部位加工コード13" INTEGER,
    "個所13" CURRENCY,
    "数量13" CURRENCY,
    "重量㎏13" CURRENCY,
    "重量ｔ13" CURRENCY,
    "部位加工コード14" INTEGER,
    "個所14" CURRENCY,
    "数量14" CURRENCY,
    "重量㎏14" CURRENCY,
    "重量ｔ14" CURRENCY,
    "部位加工コード15" INTEGER,
    "個所15" CURRENCY,
    "数量15" CURRENCY,
    "重量㎏15" CURRENCY,
    "重量ｔ15" CURRENCY,
    "部位加工コード16" INTEGER,
    "個所16" CURRENCY,
    "数量16" CURRENCY,
    "重量㎏16" CURRENCY,
    "重量ｔ16" CURRENCY
);
CREATE UNIQUE INDEX "加工別鋼材寸法集計.PrimaryKey" ON "加工別鋼材寸法集計" ("キー");

-- Painting areas by part: 12 leading columns and 16 pairs (44 columns, read by position).
CREATE TABLE "部位別塗装集計" (
    "キー" INTEGER NOT NULL,
    "塗装コード" INTEGER,
    "材種出力順ＮＯ" INTEGER,
    "材種コード" TEXT COLLATE NOCASE,
    "材種名称" TEXT COLLATE NOCASE,
    "材質継手コード" TEXT COLLATE NOCASE,
    "材質継手名称" TEXT COLLATE NOCASE,
    "サイズＡ" CURRENCY,
    "サイズＢ" CURRENCY,
    "サイズＣ" CURRENCY,
    "サイズＤ" CURRENCY,
    "面積" CURRENCY,
    "部位加工コード1" INTEGER,
    "塗装面積1" CURRENCY,
    "部位加工コード2" INTEGER,
    "塗装面積2" CURRENCY,
    "部位加工コード3" INTEGER,
    "塗装面積3" CURRENCY,
    "部位加工コード4" INTEGER,
    "塗装面積4" CURRENCY,
    "部位加工コード5" INTEGER,
    "塗装面積5" CURRENCY,
    "部位加工コード6" INTEGER,
    "塗装面積6" CURRENCY,
    "部位加工コード7" INTEGER,
    "塗装面積7" CURRENCY,
    "部位加工コード8" INTEGER,
    "塗装面積8" CURRENCY,
    "部位加工コード9" INTEGER,
    "塗装面積9" CURRENCY,
    "部位加工コード10" INTEGER,
    "塗装面積10" CURRENCY,
    "部位加工コード11" INTEGER,
    "塗装面積11" CURRENCY,
    "部位加工コード12" INTEGER,
    "塗装面積12" CURRENCY,
    "部位加工コード13" INTEGER,
    "塗装面積13" CURRENCY,
    "部位加工コード14" INTEGER,
    "塗装面積14" CURRENCY,
    "部位加工コード15" INTEGER,
    "塗装面積15" CURRENCY,
    "部位加工コード16" INTEGER,
    "塗装面積16" CURRENCY
);
CREATE UNIQUE INDEX "部位別塗装集計.PrimaryKey" ON "部位別塗装集計" ("キー");

-- Painting areas by process: 12 leading columns and 16 pairs (44 columns, read by position).
CREATE TABLE "加工別塗装集計" (
    "キー" INTEGER NOT NULL,
    "塗装コード" INTEGER,
    "材種出力順ＮＯ" INTEGER,
    "材種コード" TEXT COLLATE NOCASE,
    "材種名称" TEXT COLLATE NOCASE,
    "材質継手コード" TEXT COLLATE NOCASE,
    "材質継手名称" TEXT COLLATE NOCASE,
    "サイズＡ" CURRENCY,
    "サイズＢ" CURRENCY,
    "サイズＣ" CURRENCY,
    "サイズＤ" CURRENCY,
    "面積" CURRENCY,
    "部位加工コード1" INTEGER,
    "塗装面積1" CURRENCY,
    "部位加工コード2" INTEGER,
    "塗装面積2" CURRENCY,
    "部位加工コード3" INTEGER,
    "塗装面積3" CURRENCY,
    "部位加工コード4" INTEGER,
    "塗装面積4" CURRENCY,
    "部位加工コード5" INTEGER,
    "塗装面積5" CURRENCY,
    "部位加工コード6" INTEGER,
    "塗装面積6" CURRENCY,
    "部位加工コード7" INTEGER,
    "塗装面積7" CURRENCY,
    "部位加工コード8" INTEGER,
    "塗装面積8" CURRENCY,
    "部位加工コード9" INTEGER,
    "塗装面積9" CURRENCY,
    "部位加工コード10" INTEGER,
    "塗装面積10" CURRENCY,
    "部位加工コード11" INTEGER,
    "塗装面積11" CURRENCY,
    "部位加工コード12" INTEGER,
    "塗装面積12" CURRENCY,
    "部位加工コード13" INTEGER,
    "塗装面積13" CURRENCY,
    "部位加工コード14" INTEGER,
    "塗装面積14" CURRENCY,
    "部位加工コード15" INTEGER,
    "塗装面積15" CURRENCY,
    "部位加工コード16" INTEGER,
    "塗装面積16" CURRENCY
);
CREATE UNIQUE INDEX "加工別塗装集計.PrimaryKey" ON "加工別塗装集計" ("キー");

-- SRC weights per class and floor, one weight column (t) per part in use; read by position.
CREATE TABLE "ＳＲＣ階集計" (
    "大分類コード" INTEGER NOT NULL,
    "ＳＲＣ階コード" INTEGER NOT NULL,
    "ＳＲＣ階" TEXT COLLATE NOCASE,
    "設計重量" CURRENCY,
    "部位コード1" INTEGER,
    "重量1" CURRENCY,
    "部位コード2" INTEGER,
    "重量2" CURRENCY,
    "部位コード3" INTEGER,
    "重量3" CURRENCY,
    "部位コード4" INTEGER,
    "重量4" CURRENCY,
    "部位コード5" INTEGER,
    "重量5" CURRENCY,
    "部位コード6" INTEGER,
    "重量6" CURRENCY,
    "部位コード7" INTEGER,
    "重量7" CURRENCY,
    "部位コード8" INTEGER,
    "重量8" CURRENCY,
    "部位コード9" INTEGER,
    "重量9" CURRENCY,
    "部位コード10" INTEGER,
    "重量10" CURRENCY,
    "部位コード11" INTEGER,
    "重量11" CURRENCY,
    "部位コード12" INTEGER,
    "重量12" CURRENCY,
    "部位コード13" INTEGER,
    "重量13" CURRENCY,
    "部位コード14" INTEGER,
    "重量14" CURRENCY,
    "部位コード15" INTEGER,
    "重量15" CURRENCY,
    "部位コード16" INTEGER,
    "重量16" CURRENCY
);
CREATE UNIQUE INDEX "ＳＲＣ階集計.PrimaryKey" ON "ＳＲＣ階集計" ("大分類コード", "ＳＲＣ階コード");
CREATE INDEX "ＳＲＣ階集計.ＳＲＣ階コード" ON "ＳＲＣ階集計" ("ＳＲＣ階コード");

-- Steel, bolts and welds per part compared with floor area, volume and the building totals.
CREATE TABLE "部位別比較" (
    "部位コード" INTEGER NOT NULL,
    "部位名称" TEXT COLLATE NOCASE,
    "鋼材重量ｔ" CURRENCY DEFAULT 0,
    "ボルト重量ｔ" CURRENCY DEFAULT 0,
    "溶接長" CURRENCY DEFAULT 0,
    "面積比鋼" CURRENCY DEFAULT 0,
    "面積比鋼ボ" CURRENCY DEFAULT 0,
    "容積比鋼" CURRENCY DEFAULT 0,
    "容積比鋼ボ" CURRENCY DEFAULT 0,
    "ボルト重量比" CURRENCY DEFAULT 0,
    "ボルト本数比" CURRENCY DEFAULT 0,
    "溶接比鋼" CURRENCY DEFAULT 0,
    "溶接比鋼ボ" CURRENCY DEFAULT 0,
    "鋼材％" CURRENCY DEFAULT 0,
    "ボルト％" CURRENCY DEFAULT 0,
    "溶接％" CURRENCY DEFAULT 0
);
CREATE UNIQUE INDEX "部位別比較.PrimaryKey" ON "部位別比較" ("部位コード");

-- Per member symbol: weights against the reference length and area of the sheets
-- (データ区分 0 the symbol total, 1 one partial name).
CREATE TABLE "記号別比較" (
    "キー" INTEGER NOT NULL,
    "データ区分" INTEGER,
    "部位コード" INTEGER,
    "部位名称" TEXT COLLATE NOCASE,
    "節階区分" INTEGER,
    "節コード" INTEGER,
    "階コード" INTEGER,
    "節" TEXT COLLATE NOCASE,
    "階" TEXT COLLATE NOCASE,
    "Ｃ１記号" TEXT COLLATE NOCASE,
    "Ｃ１部分名称" TEXT COLLATE NOCASE,
    "Ｃ１倍数" INTEGER,
    "Ｃ１長さ" CURRENCY,
    "Ｃ１面積" CURRENCY,
    "鋼材重量ｔ" CURRENCY,
    "鋼材重量㎏" CURRENCY,
    "ボルト重量ｔ" CURRENCY,
    "ボルト重量㎏" CURRENCY,
    "鋼材ボルト重量ｔ" CURRENCY,
    "鋼材ボルト重量㎏" CURRENCY,
    "溶接長" CURRENCY,
    "鋼材ｍ当り" CURRENCY,
    "鋼材㎡当り" CURRENCY,
    "溶接ｔ当り" CURRENCY
);
CREATE UNIQUE INDEX "記号別比較.PrimaryKey" ON "記号別比較" ("キー");

-- Summary by member symbol; 横軸ＮＯ is the symbol's column in 記号別集計横軸.
CREATE TABLE "記号別集計" (
    "キー" INTEGER NOT NULL,
    "部位コード" INTEGER,
    "節階区分" INTEGER,
    "節階コード" INTEGER,
    "節階" TEXT COLLATE NOCASE,
    "大分類コード" INTEGER,
    "工現指示" INTEGER,
    "材種出力順ＮＯ" INTEGER,
    "材種コード" TEXT COLLATE NOCASE,
    "材種名称" TEXT COLLATE NOCASE,
    "材質継手コード" TEXT COLLATE NOCASE,
    "材質継手名称" TEXT COLLATE NOCASE,
    "サイズＡ" REAL,
    "サイズＢ" REAL,
    "サイズＣ" REAL,
    "サイズＤ" REAL,
    "Ｃ１記号" TEXT COLLATE NOCASE,
    "数量" REAL,
    "重量ｔ" CURRENCY,
    "重量㎏" REAL,
    "横軸ＮＯ" INTEGER
);
CREATE UNIQUE INDEX "記号別集計.PrimaryKey" ON "記号別集計" ("キー");

-- Column axis of the symbol summary. Index1 is not unique: parts without node or floor share
-- 節階コード 0 across their nodes and floors.
CREATE TABLE "記号別集計横軸" (
    "部位コード" INTEGER,
    "節階コード" INTEGER,
    "大分類コード" INTEGER,
    "工現指示" INTEGER,
    "Ｃ１記号" TEXT COLLATE NOCASE,
    "Ｃ１倍数" INTEGER,
    "横軸ＮＯ" INTEGER
);
CREATE INDEX "記号別集計横軸.Index1" ON "記号別集計横軸" ("部位コード", "節階コード", "大分類コード", "工現指示", "Ｃ１記号");

-- Fireproofing per part, floor, kind and thickness. 階集計 walks one floor's rows together.
CREATE TABLE "耐火部位階集計" (
    "キー" INTEGER NOT NULL,
    "部位コード" INTEGER,
    "部位名称" TEXT COLLATE NOCASE,
    "耐火階コード" INTEGER,
    "耐火階" TEXT COLLATE NOCASE,
    "耐火コード" INTEGER,
    "耐火厚" INTEGER,
    "耐火寸法" REAL,
    "耐火面積" REAL,
    "横軸ＮＯ" INTEGER
);
CREATE UNIQUE INDEX "耐火部位階集計.PrimaryKey" ON "耐火部位階集計" ("キー");
CREATE INDEX "耐火部位階集計.階集計" ON "耐火部位階集計" ("耐火階コード", "部位コード", "横軸ＮＯ");

-- Column axis of the fireproofing summary: one column per kind and thickness.
CREATE TABLE "耐火部位階集計横軸" (
    "耐火コード" INTEGER NOT NULL,
    "耐火厚" INTEGER NOT NULL,
    "横軸ＮＯ" INTEGER,
    "耐火名称" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "耐火部位階集計横軸.PrimaryKey" ON "耐火部位階集計横軸" ("耐火コード", "耐火厚");

-- Ultrasonic test counts per shop/site, part, node or floor and weld kind.
CREATE TABLE "超音波集計" (
    "キー" INTEGER NOT NULL,
    "部位コード" INTEGER,
    "部位名称" TEXT COLLATE NOCASE,
    "超音波節階コード" INTEGER,
    "超音波節階" TEXT COLLATE NOCASE,
    "材種出力順ＮＯ" INTEGER,
    "材種コード" TEXT COLLATE NOCASE,
    "超音波個所" INTEGER,
    "工現指示" INTEGER,
    "横軸ＮＯ" INTEGER
);
CREATE UNIQUE INDEX "超音波集計.PrimaryKey" ON "超音波集計" ("キー");

-- Column axis of the ultrasonic summary: one column per weld kind.
CREATE TABLE "超音波集計横軸" (
    "材種コード" TEXT COLLATE NOCASE NOT NULL,
    "横軸ＮＯ" INTEGER,
    "材種名称" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "超音波集計横軸.PrimaryKey" ON "超音波集計横軸" ("材種コード");

-- Summary by node, one row per material item and node.
CREATE TABLE "節別集計" (
    "キー" INTEGER NOT NULL,
    "大分類コード" INTEGER,
    "工現指示" INTEGER,
    "節" TEXT COLLATE NOCASE,
    "材種出力順ＮＯ" INTEGER,
    "材種コード" TEXT COLLATE NOCASE,
    "材種名称" TEXT COLLATE NOCASE,
    "材質継手コード" TEXT COLLATE NOCASE,
    "材質継手名称" TEXT COLLATE NOCASE,
    "サイズＡ" REAL,
    "サイズＢ" REAL,
    "サイズＣ" REAL,
    "サイズＤ" REAL,
    "設計数量" REAL,
    "設計重量㎏" REAL,
    "設計重量ｔ" CURRENCY,
    "ロス率" CURRENCY,
    "所要数量" CURRENCY,
    "所要重量ｔ" CURRENCY,
    "所要重量ｋｇ" CURRENCY
);
CREATE UNIQUE INDEX "節別集計.PrimaryKey" ON "節別集計" ("キー");
CREATE INDEX "節別集計.大分類コード" ON "節別集計" ("大分類コード");

-- Column axis of the node summary: the position of each node among all nodes calculated.
CREATE TABLE "節別集計横軸" (
    "大分類コード" INTEGER NOT NULL,
    "工現指示" INTEGER NOT NULL,
    "節" TEXT COLLATE NOCASE NOT NULL,
    "横軸ＮＯ" INTEGER
);
CREATE UNIQUE INDEX "節別集計横軸.PrimaryKey" ON "節別集計横軸" ("大分類コード", "工現指示", "節");

-- Material bill: steel, bolts, welding, ultrasonic testing, painting and fireproofing lines.
CREATE TABLE "部材別集計" (
    "キー" INTEGER NOT NULL,
    "部材コード" INTEGER,
    "材料名称" TEXT COLLATE NOCASE,
    "規格名称上段" TEXT COLLATE NOCASE,
    "規格名称下段" TEXT COLLATE NOCASE,
    "単位" TEXT COLLATE NOCASE,
    "設計数量" REAL,
    "単重換算率" REAL,
    "設計重量" REAL,
    "ロス率" REAL,
    "所要重量" REAL,
    "所要数量" CURRENCY
);
CREATE UNIQUE INDEX "部材別集計.PrimaryKey" ON "部材別集計" ("キー");

-- ---------------------------------------------------------------- checks

-- Findings of the last input check: 区分 2, ＳＥＱ 5, エラーＮＯ 6, チェック 1 (blank, "1", "0").
CREATE TABLE "エラーリスト" (
    "区分" TEXT COLLATE NOCASE,
    "ＳＥＱ" TEXT COLLATE NOCASE,
    "エラーＮＯ" TEXT COLLATE NOCASE,
    "チェック" TEXT COLLATE NOCASE DEFAULT ' '
);
CREATE INDEX "エラーリスト.ErrNo" ON "エラーリスト" ("区分", "ＳＥＱ", "エラーＮＯ");

-- Work table of the check: one row per reference-list header, to find repeated symbols.
CREATE TABLE "チェック用参照リスト" (
    "登録リスト記号" TEXT COLLATE NOCASE,
    "ＳＥＱ" TEXT COLLATE NOCASE
);
CREATE INDEX "チェック用参照リスト.登録リスト記号" ON "チェック用参照リスト" ("登録リスト記号");
-- ---------------------------------------------------------------- print settings

-- Print settings, one row (キー 1): one flag per report with its range, class, unit and first
-- page. The defaults are those of a new project, also for the columns creation leaves unwritten
-- (the node summary and the loss choices: off, first page 1). 日付年/月/日 hold the typed text
-- or 0.
CREATE TABLE "印刷情報" (
    "キー" INTEGER NOT NULL DEFAULT 1,
    "日付有無" INTEGER DEFAULT 0,
    "日付タイプ" INTEGER DEFAULT 1,
    "日付年" TEXT COLLATE NOCASE DEFAULT '0',
    "日付月" TEXT COLLATE NOCASE DEFAULT '0',
    "日付日" TEXT COLLATE NOCASE DEFAULT '0',
    "頁印刷場所" INTEGER DEFAULT 0,
    "頁タイプ" INTEGER DEFAULT 0,
    "物件概要" INTEGER DEFAULT 0,
    "プルーフリスト" INTEGER DEFAULT 0,
    "プルーフリスト範囲" INTEGER DEFAULT 0,
    "プルーフリスト区分" INTEGER DEFAULT 0,
    "プルーフリストＳ" INTEGER DEFAULT 1,
    "プルーフリストＥ" INTEGER DEFAULT 99999,
    "参照リスト" INTEGER DEFAULT 0,
    "参照リスト範囲" INTEGER DEFAULT 0,
    "参照リストＳ" INTEGER DEFAULT 1,
    "参照リストＥ" INTEGER DEFAULT 99999,
    "エラーリスト" INTEGER DEFAULT 0,
    "材種リスト" INTEGER DEFAULT 0,
    "鋼材リスト" INTEGER DEFAULT 0,
    "鋼材リスト範囲" INTEGER DEFAULT 0,
    "鋼材リストＳ" TEXT COLLATE NOCASE DEFAULT '  ',
    "鋼材リストＥ" TEXT COLLATE NOCASE DEFAULT '  ',
    "鋼材リストＰ初期値" INTEGER DEFAULT 1,
    "ボルトリスト" INTEGER DEFAULT 0,
    "ボルトリスト範囲" INTEGER DEFAULT 0,
    "ボルトリストＳ" TEXT COLLATE NOCASE DEFAULT '  ',
    "ボルトリストＥ" TEXT COLLATE NOCASE DEFAULT '  ',
    "ボルトリストＰ初期値" INTEGER DEFAULT 1,
    "溶接リスト" INTEGER DEFAULT 0,
    "溶接リスト範囲" INTEGER DEFAULT 0,
    "溶接リストＳ" TEXT COLLATE NOCASE DEFAULT '  ',
    "溶接リストＥ" TEXT COLLATE NOCASE DEFAULT '  ',
    "溶接リストＰ初期値" INTEGER DEFAULT 1,
    "大集計表" INTEGER DEFAULT 0,
    "大集計表範囲" INTEGER DEFAULT 0,
    "大集計表分類" INTEGER DEFAULT 0,
    "大集計表Ｐ初期値" INTEGER DEFAULT 1,
    "大集計表塗装有重量" INTEGER DEFAULT 0,
    "部位別集計表" INTEGER DEFAULT 0,
    "部位別集計表単位鋼材" INTEGER DEFAULT 0,
    "部位別集計表単位ボルト" INTEGER DEFAULT 0,
    "部位別集計表範囲" INTEGER DEFAULT 0,
    "部位別集計表分類" INTEGER DEFAULT 0,
    "部位別集計表Ｐ初期値" INTEGER DEFAULT 1,
    "加工別集計表" INTEGER DEFAULT 0,
    "加工別集計表単位鋼材" INTEGER DEFAULT 0,
    "加工別集計表単位ボルト" INTEGER DEFAULT 0,
    "加工別集計表範囲" INTEGER DEFAULT 0,
    "加工別集計表分類" INTEGER DEFAULT 0,
    "加工別集計表Ｐ初期値" INTEGER DEFAULT 1,
    "部位別集計表ロス込選択" INTEGER DEFAULT 0,
    "加工別集計表ロス込選択" INTEGER DEFAULT 0,
    "節別集計表ロス込選択" INTEGER DEFAULT 0,
    "節別集計表" INTEGER DEFAULT 0,
    "節別集計表単位鋼材" INTEGER DEFAULT 0,
    "節別集計表単位ボルト" INTEGER DEFAULT 0,
    "節別集計表範囲" INTEGER DEFAULT 0,
    "節別集計表分類" INTEGER DEFAULT 0,
    "節別集計表Ｐ初期値" INTEGER DEFAULT 1,
    "部位別鋼材寸法別集計表" INTEGER DEFAULT 0,
    "加工別鋼材寸法別集計表" INTEGER DEFAULT 0,
    "部位別比較表" INTEGER DEFAULT 0,
    "記号別集計表" INTEGER DEFAULT 0,
    "記号別集計表単位鋼材" INTEGER DEFAULT 0,
    "記号別集計表単位ボルト" INTEGER DEFAULT 0,
    "記号別集計表範囲" INTEGER DEFAULT 0,
    "記号別集計表１部位" INTEGER DEFAULT 0,
    "記号別集計表２部位" INTEGER DEFAULT 0,
    "記号別集計表Ｐ初期値" INTEGER DEFAULT 1,
    "記号別比較表" INTEGER DEFAULT 0,
    "記号別比較表単位" INTEGER DEFAULT 0,
    "計算書" INTEGER DEFAULT 0,
    "計算書範囲" INTEGER DEFAULT 0,
    "計算書１部位" INTEGER DEFAULT 0,
    "計算書２部位" INTEGER DEFAULT 0,
    "計算書１節階区分" INTEGER DEFAULT 0,
    "計算書１節階Ｓ" INTEGER DEFAULT 0,
    "計算書１節階Ｅ" INTEGER DEFAULT 0,
    "計算書２節階区分" INTEGER DEFAULT 0,
    "計算書２節階Ｓ" INTEGER DEFAULT 0,
    "計算書２節階Ｅ" INTEGER DEFAULT 0,
    "計算書Ｐ初期値" INTEGER DEFAULT 1,
    "部位別塗装集計表" INTEGER DEFAULT 0,
    "加工別塗装集計表" INTEGER DEFAULT 0,
    "耐火被覆集計表" INTEGER DEFAULT 0,
    "超音波集計表" INTEGER DEFAULT 0,
    "ＳＲＣ階別集計表" INTEGER DEFAULT 0,
    "ＰＬ展開集計表" INTEGER DEFAULT 0,
    "ＰＬ展開明細書" INTEGER DEFAULT 0,
    "部位別塗装集計表単位" INTEGER DEFAULT 0,
    "加工別塗装集計表単位" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "印刷情報.PrimaryKey" ON "印刷情報" ("キー");

-- ---------------------------------------------------------------- printable lines
-- The proof list and the reference list print the project's sheets as text lines. They are
-- views over the sheet tables, so they always show the sheets as stored. 条件FLD is a 16-digit
-- key in display order (class, sheet order, header before its rows, row key) on which the SEQ
-- ranges of the print settings are applied; 区分 labels the lines of one sheet.
CREATE VIEW "プルーフリスト" ("分類", "ＳＥＱ", "条件FLD", "区分", "フィールド") AS
SELECT 1, ifnull(k."ＳＥＱ", ''), '1' || printf('%015d', k."キー"), '節・階基準',
       substr(ifnull(k."階", '') || '  ', 1, 2) || ' ' || substr(ifnull(k."節", '') || '  ', 1, 2) || ' ' || substr(ifnull(k."階高", '') || '     ', 1, 5) || ' ' || substr(ifnull(k."節高", '') || '     ', 1, 5)
  FROM "節階基準" k
UNION ALL
SELECT 2, ifnull(h."ＳＥＱ", ''), '2' || printf('%05d', h."出力順キー") || '0' || printf('%09d', 0), ifnull(h."記号", ''),
       substr(ifnull(h."部位", '') || '  ', 1, 2)
       || ' ' || substr(ifnull(h."節", '') || '  ', 1, 2)
       || ' ' || substr(ifnull(h."階（１）", '') || '  ', 1, 2)
       || ' ' || substr(ifnull(h."階（２）", '') || '  ', 1, 2)
       || ' ' || substr(ifnull(h."記号", '') || '          ', 1, 10)
       || ' ' || substr(ifnull(h."部分名称", '') || '          ', 1, 10)
       || ' ' || substr(ifnull(h."資料長さ", '') || '      ', 1, 6)
       || ' ' || substr(ifnull(h."資料面積", '') || '     ', 1, 5)
       || ' ' || substr(ifnull(h."倍数", '') || '   ', 1, 3)
       || ' ' || substr(ifnull(h."塗装指示", '') || ' ', 1, 1)
       || ' ' || substr(ifnull(h."加工指示", '') || '  ', 1, 2)
       || ' ' || substr(ifnull(h."ＳＲＣ階", '') || '  ', 1, 2)
  FROM "拾い（Ｃ１）" h
UNION ALL
SELECT 2, ifnull(d."ＳＥＱ", ''), '2' || printf('%05d', h."出力順キー") || '1' || printf('%09d', d."明細キー"), ifnull(h."記号", ''),
       substr(ifnull(d."メモ", '') || '                ', 1, 16)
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
       || ' ' || substr(ifnull(d."倍数", '') || '   ', 1, 3)
       || ' ' || substr(ifnull(d."参照リスト記号", '') || '                ', 1, 16)
       || ' ' || substr(ifnull(d."加工コード", '') || '  ', 1, 2)
       || ' ' || substr(ifnull(d."ＳＲＣ階", '') || '  ', 1, 2)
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
       || ' ' || substr(ifnull(d."耐火階", '') || '  ', 1, 2)
  FROM "拾い（Ｃ９）" d JOIN "拾い（Ｃ１）" h ON h."キー" = d."リンクキー"
ORDER BY 3;

CREATE VIEW "参照リスト" ("分類", "ＳＥＱ", "条件FLD", "区分", "フィールド") AS
SELECT 1, ifnull(h."ＳＥＱ", ''), '1' || printf('%05d', h."出力順キー") || '0' || printf('%09d', 0),
       ifnull(h."登録リスト記号", ''), substr(ifnull(h."登録リスト記号", '') || '                ', 1, 16) || ' ' || substr(ifnull(h."塗装指示", '') || ' ', 1, 1)
  FROM "登録リスト（Ｄ１）" h
UNION ALL
SELECT 1, ifnull(d."ＳＥＱ", ''), '1' || printf('%05d', h."出力順キー") || '1' || printf('%09d', d."明細キー"),
       ifnull(h."登録リスト記号", ''), substr(ifnull(d."メモ", '') || '                ', 1, 16)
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
  FROM "登録リスト（Ｄ９）" d JOIN "登録リスト（Ｄ１）" h ON h."キー" = d."リンクキー"
ORDER BY 3;
