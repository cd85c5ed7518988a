-- Part names suggested on project overview 2: 20 rows, 16 bytes.

-- Keys run from 1 to the row count without gaps; a blank name is stored as one blank.
-- The editor writes 区分 as "0"; nothing reads it.
CREATE TABLE "部位" (
    "キー" INTEGER NOT NULL,
    "部位名称" TEXT COLLATE NOCASE,
    "区分" TEXT COLLATE NOCASE DEFAULT '0'
);
CREATE UNIQUE INDEX "部位.PrimaryKey" ON "部位" ("キー");
