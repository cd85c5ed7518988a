-- Building structures listed on project overview 1: 9 rows, 24 bytes.

-- Keys run from 1 to the row count without gaps; a blank name is stored as one blank.
CREATE TABLE "構造ﾏｽﾀｰ" (
    "構造ｺｰﾄﾞ" INTEGER NOT NULL,
    "構造名称" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "構造ﾏｽﾀｰ.PrimaryKey" ON "構造ﾏｽﾀｰ" ("構造ｺｰﾄﾞ");
