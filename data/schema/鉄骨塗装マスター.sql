-- Painting kinds suggested on project overview 3: 20 rows, 16 bytes.

-- Keys run from 1 to the row count without gaps; a blank name is stored as one blank.
-- The editor writes 区分 as "0"; nothing reads it.
CREATE TABLE "塗装" (
    "キー" INTEGER NOT NULL,
    "塗装名称" TEXT COLLATE NOCASE,
    "区分" TEXT COLLATE NOCASE DEFAULT '0'
);
CREATE UNIQUE INDEX "塗装.PrimaryKey" ON "塗装" ("キー");
