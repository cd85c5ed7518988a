-- Building uses listed on project overview 1: 99 rows, 24 bytes.

-- Keys run from 1 to the row count without gaps; a blank name is stored as one blank.
CREATE TABLE "用途ﾏｽﾀｰ" (
    "用途ｺｰﾄﾞ" INTEGER NOT NULL,
    "用途名称" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "用途ﾏｽﾀｰ.PrimaryKey" ON "用途ﾏｽﾀｰ" ("用途ｺｰﾄﾞ");
