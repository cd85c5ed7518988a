-- Material grades suggested on project overview 2: 30 rows, 8 bytes.

-- Keys run from 1 to the row count without gaps; a blank name is stored as one blank.
-- The editor writes 区分 as "0"; nothing reads it.
CREATE TABLE "材質" (
    "キー" INTEGER NOT NULL,
    "材質名称" TEXT COLLATE NOCASE,
    "区分" TEXT COLLATE NOCASE DEFAULT '0'
);
CREATE UNIQUE INDEX "材質.PrimaryKey" ON "材質" ("キー");
