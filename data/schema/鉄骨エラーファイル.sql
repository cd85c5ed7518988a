-- The error catalogue: one row per code the input checks report.
CREATE TABLE "エラーＦ" (
    "エラーNO" TEXT COLLATE NOCASE NOT NULL,
    "レベル" TEXT COLLATE NOCASE,
    "カラム" TEXT COLLATE NOCASE,
    "メッセージ" TEXT COLLATE NOCASE,
    "対処" TEXT COLLATE NOCASE,
    "項目名" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "エラーＦ.PrimaryKey" ON "エラーＦ" ("エラーNO");
