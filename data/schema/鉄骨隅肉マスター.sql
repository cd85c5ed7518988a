-- The fillet-weld master: sizes by plate thickness and the switch new projects take over.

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

-- One row, キー 1: 1 takes WQ/WP weld sizes from 隅肉サイズ by plate thickness.
CREATE TABLE "隅肉機能" (
    "キー" INTEGER NOT NULL,
    "隅肉サイズ機能" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "隅肉機能.PrimaryKey" ON "隅肉機能" ("キー");
