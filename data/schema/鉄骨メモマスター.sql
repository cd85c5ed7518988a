-- Memo lines offered on the sheets: 30 rows, 16 bytes each.

-- Keys run from 1 to the row count without gaps; a blank name is stored as one blank.
CREATE TABLE "メモ" (
    "キー" INTEGER NOT NULL,
    "メモ" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "メモ.PrimaryKey" ON "メモ" ("キー");
