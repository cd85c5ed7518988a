-- The member master: material kinds, sizes with unit weights, weld sizes and joint names. New
-- projects copy every table into their 物件 tables.

-- Material kinds: class (1 steel, 2 bolt, 3 weld), unit ("0" 個, "1" ｍ, "2" ㎡, kept as text),
-- loss rate in percent, standard grade letter, print order and ultrasonic settings.
CREATE TABLE "材種マスター" (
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
CREATE UNIQUE INDEX "材種マスター.PrimaryKey" ON "材種マスター" ("分類コード", "材種コード");
CREATE INDEX "材種マスター.材種コード" ON "材種マスター" ("材種コード");

-- Sizes of the steel and bolt kinds (mm, one decimal), unit weight per unit of the kind
-- (kg), painting area per unit (㎡) and the abbreviation a sheet may use instead of sizes.
CREATE TABLE "材料マスター" (
    "材種コード" TEXT COLLATE NOCASE NOT NULL,
    "サイズＡ" CURRENCY NOT NULL DEFAULT 0,
    "サイズＢ" CURRENCY NOT NULL DEFAULT 0,
    "サイズＣ" CURRENCY NOT NULL DEFAULT 0,
    "サイズＤ" CURRENCY NOT NULL DEFAULT 0,
    "単位重量" REAL DEFAULT 0,
    "単位面積" REAL DEFAULT 0,
    "省略記号" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "材料マスター.PrimaryKey" ON "材料マスター" ("材種コード", "サイズＡ", "サイズＢ", "サイズＣ", "サイズＤ");
CREATE INDEX "材料マスター.省略キー" ON "材料マスター" ("材種コード", "省略記号");

-- Weld sizes of the weld kinds and their conversion rate to the 6 mm fillet length.
CREATE TABLE "溶接マスター" (
    "継手コード" INTEGER NOT NULL,
    "材種コード" TEXT COLLATE NOCASE NOT NULL,
    "溶接サイズ" CURRENCY NOT NULL,
    "換算率" CURRENCY DEFAULT 0
);
CREATE UNIQUE INDEX "溶接マスター.PrimaryKey" ON "溶接マスター" ("継手コード", "材種コード", "溶接サイズ");

-- Joint names 0..3 (0 none, 1 突合せ継手, 2 かど継手, 3 Ｔ継手).
CREATE TABLE "継手コード名称" (
    "継手コード" INTEGER NOT NULL,
    "継手名称" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "継手コード名称.PrimaryKey" ON "継手コード名称" ("継手コード");
