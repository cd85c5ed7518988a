-- The error catalogue: one row per code the input checks report. エラーNO (text 6, the key) is
-- the code with its category prefix ("C90020"), レベル "E" or "F" stops the calculation and "W"
-- is a warning; カラム, メッセージ, 対処 and 項目名 are the texts the error list shows and prints.
-- The key column keeps the half-width "NO" of the start-up upgrade's INSERT statement.
CREATE TABLE "エラーＦ" (
    "エラーNO" TEXT COLLATE NOCASE NOT NULL,
    "レベル" TEXT COLLATE NOCASE,
    "カラム" TEXT COLLATE NOCASE,
    "メッセージ" TEXT COLLATE NOCASE,
    "対処" TEXT COLLATE NOCASE,
    "項目名" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "エラーＦ.PrimaryKey" ON "エラーＦ" ("エラーNO");
